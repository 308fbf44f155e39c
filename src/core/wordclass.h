#pragma once

#include <QChar>
#include <QString>

// What counts as a word character in searching and highlighting: a letter, a mark
// or a digit of any script, or "_". PCRE2's own "\w" leaves the marks out even in
// Unicode mode, so a stress mark («Бо́г») or a decomposed «ѝ» (и and a combining
// grave) would split a word; search patterns keep the short "\w" and "\W" and
// are compiled through spelledOut().
namespace WordClass {

// "[\p{L}\p{M}\p{N}_]" and its negation.
QString characters();
QString nonCharacters();
bool contains(QChar c);
// The expression with every "\w" and "\W" written as the classes above. An escaped
// backslash stays as it is, so "\\W" is still a backslash followed by "W".
QString spelledOut(const QString &expression);

// Steps the expression engine may take on one line (PCRE2's match limit). The
// slowest real wildcard queries on whole Bibles need at most about 2,000 (see
// README); a query that needs more is refused as too complex instead of freezing
// the window.
constexpr int MatchLimit = 20000;
// The expression spelled out and prefixed with the match limit.
QString limited(const QString &expression);

} // namespace WordClass
