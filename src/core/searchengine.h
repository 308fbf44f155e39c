#pragma once

#include "core/canontables.h"
#include "core/translationcatalogue.h"

#include <QString>
#include <QStringList>

#include <array>

// Per-book tally of one search.
struct BookHits {
    QString fullName;
    QString shortName;
    // Verses found in the book.
    qint32 hits = 0;
};

using BookTallies = std::array<BookHits, CanonTables::BookCount>;
// Index = book code - 1; 1 = the book is in scope.
using ScopeFlags = std::array<quint8, CanonTables::BookCount>;

// Searches one translation file in one sequential pass, from the first verse line
// of the first book in scope up to the first book after it. Lines of 5 characters
// or fewer (verses the translation lacks) are neither searched nor counted; markup
// is stripped before matching and before a line is written to the results.
//
// Mode 1 treats the patterns as plain text, every other mode as regular
// expressions (Unicode word classes, Cyrillic case folding); a pattern that is not
// a valid expression matches nothing. Logic 1 needs every pattern in a verse, any
// other logic at least one.
//
// Needs nothing but an opened TranslationEntry, so tools and benchmarks call it on
// a file without the reader's window:
//
//   SearchEngine(canon).searchTranslation({QStringLiteral("бог")}, description, scope, entry,
//                                         QStringLiteral("цялата Библия"), 0, 1, 1, tallies, found, results, stats);
class SearchEngine
{
public:
    explicit SearchEngine(const CanonTables &canon);

    // Appends one result line "<short name> <chapter>:<verse line>" per found verse
    // to resultText (chapters in the translation's own numbering; the verse line
    // keeps its own line break) and the statistics block to statistics; adds to
    // bookHits (names and counts) and found, which the caller clears first.
    //
    // Returns false when the file cannot be read (it is not open, or the seek or a
    // read fails before the end of the file), when it was changed on disk since it
    // was indexed, or when the query proves too complex for the match limit; in the
    // last two cases statistics holds the notice for the results page instead. A
    // file that simply ends early is searched as far as it goes.
    bool searchTranslation(const QStringList &patterns, const QString &description, const ScopeFlags &scopeBooks,
                           const TranslationEntry &translation, const QString &scopeName, int caseSensitivity,
                           quint8 logic, quint8 mode, BookTallies &bookHits, qint32 &found, QString &resultText,
                           QString &statistics) const;

    // Removes markup in place: the text from the first "<" to the first ">", as
    // long as both exist and the ">" follows the "<". A stray ">" before the first
    // tag stops the stripping and leaves the rest of the line as it is.
    static void stripTags(QString &line);

    // How the statistics name a pattern: "\W" removed, "\w*" shown as "*" and
    // "\w" as "?", so "\Wбл\wг\w*\W" reads "бл?г*".
    static QString displayForm(const QString &pattern);

    // The grey hint under the notices of a results page, which points at the
    // options of the "Търси" menu and at the way back to the text.
    static QString optionsHint();

private:
    const CanonTables &canon;
};
