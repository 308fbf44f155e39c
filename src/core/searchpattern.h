#pragma once

#include "exactmatcher.h"
#include "foldedmatcher.h"

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>

// One search pattern, compiled once per search and matched against many verse lines.
//
// Plain patterns are found as text, with or without case. Other patterns are
// regular expressions whose "\w" and "\W" mean the word class of core/wordclass.h
// (letters, marks and digits of any script, "_"), run under MatchLimit and,
// without case, Unicode case folding; an invalid expression matches nothing.
//
// The results are those of the plain definitions (QString::indexOf and
// QRegularExpression::match from each offset); the shortcuts below only skip work
// that cannot change them:
// - an expression that begins with "\W" (as every word-root, exact-word and
//   wildcard pattern does) is matched as "(?<=\W)..." so the expression engine can
//   look for its first letter instead of trying every position; matches then start
//   one character later, and the start of an occurrence is reported for the "\W";
// - a literal run that every match must contain (the "бл" of "\Wбл\wг\w*\W") is
//   looked for first, as plain text, before the expression is run;
// - a caseless literal is looked for through one table of case folds;
// - with case, that literal or the plain text is looked for in the raw UTF-8 bytes
//   of a line, so most lines need not be decoded at all.
class SearchPattern
{
public:
    SearchPattern(const QString &pattern, bool plain, Qt::CaseSensitivity cs);

    // Start of the first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView line, qsizetype from) const;
    // Occurrences in the line, which may overlap: each search starts one character
    // after the start of the previous occurrence (a whole surrogate pair counts as
    // one character). `first` is the first occurrence when known (from indexIn), or
    // -1 to search for it.
    qint32 count(QStringView line, qsizetype first = -1) const;

    // Letters of the scripts for which the expression engine's caseless matching
    // pairs exactly the characters that QString's case folding makes equal (Latin,
    // Greek, Cyrillic), so that a caseless literal may be looked for by folding.
    static bool foldsAlike(QChar c);

    // True once a match ran into the match limit (WordClass::MatchLimit); the line
    // then counts as not matched and the search is to be refused as too complex.
    bool tooComplex() const { return exhausted; }

    // Position of the character after the one at i.
    static qsizetype nextCharacter(QStringView line, qsizetype i);

    // Whether mayOccurIn can rule lines out.
    bool hasByteFilter() const { return byteFilter; }
    // False when the decoded text of a verse line certainly holds no occurrence.
    // `utf8` is the raw line, which must hold no markup ("<"): stripping tags can
    // join text.
    bool mayOccurIn(QByteArrayView utf8) const;

private:
    qsizetype literalIndexIn(QStringView line, qsizetype from) const;
    qsizetype expressionIndexIn(QStringView line, qsizetype from) const;

    bool plain = true;
    bool valid = true;
    // The literal that every occurrence contains: the plain text itself, or a
    // literal run of the expression; empty when there is none to look for.
    QString literal;
    // With case: exactMatcher. Without: foldedMatcher, or QStringMatcher for a
    // literal with surrogates.
    ExactMatcher<char16_t> exactMatcher;
    FoldedMatcher foldedMatcher;
    QStringMatcher caselessMatcher;
    enum class LiteralSearch { Exact, Folded, Caseless } literalSearch = LiteralSearch::Exact;
    bool byteFilter = false;
    ExactMatcher<char> byteMatcher;
    QRegularExpression expression;
    // The expression starts with a "\W" that is matched as a look-behind: an
    // occurrence found at i really starts at i - 1.
    bool lookBehind = false;
    mutable bool exhausted = false;
};
