#pragma once

#include <QString>
#include <QStringList>

// Turns the text of a search box into search patterns and the description the
// statistics show, for the window's search and the command-line search alike.
//
// Mode 1 (any part of a word) splits at white space and searches each word as plain
// text; mode 2 (word root) and mode 3 (exact word) split at every non-word
// character and wrap each word in "\W%1" or "\W%1\W"; mode 4 (wildcards) splits at
// white space, turns a run of "*" into one "\w*" and "?" into "\w", escapes every
// other sign and wraps the word in "\W%1\W". In modes 1 and 4 punctuation stays
// part of a word. Word characters are letters, marks and digits of any script and
// "_" (core/wordclass.h); SearchPattern reads "\w" and "\W" that way.
class SearchQuery
{
public:
    // False, with patterns empty and description untouched, when the text holds no
    // word, or is only stars in mode 4.
    static bool parse(const QString &text, quint8 mode, quint8 logic, int caseSensitivity, QStringList &patterns,
                      QString &description);

    static QStringList words(const QString &text, quint8 mode);
    static QString pattern(const QString &word, quint8 mode);
    // The words appear as typed, escaped for the rich text of the statistics.
    static QString description(const QStringList &words, quint8 mode, quint8 logic, int caseSensitivity);
};
