/*
 * Scans one translation's verse file for lines that match the search patterns, and builds a plain
 * list of result lines plus an HTML statistics block. searchTranslation compiles each pattern
 * once, seeks to the first book flagged in the scope, and reads verse lines in canon order until
 * it leaves the scope or reaches the end of the file. Each line that is not a placeholder has its
 * tags stripped, is tested by the chosen logic, and has its occurrences counted. Tallies, the
 * found count, the result lines and the statistics go into the caller's out-parameters, which are
 * added to, not reset.
 */
#include "searchengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringMatcher>

#include <algorithm>
#include <vector>

namespace {

// The "MainObject" context lets these texts share their translations with that context.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainObject", text);
}

const char kNoVerses[] =
    "<span style=\"color: rgb(0, 128, 255);\"><b>Няма стихове с това съдържание!</b></span><br><br>";
const char kOptionsHint[] =
    "<span style=\"color: rgb(160, 160, 160);\">От менюто на бутон \"Търси\" можете да изберете друг превод или опция "
    "за търсене.<br>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на текст.</span><br><br>";
const char kStatistics[] = "<hr><b>Статистика:</b><br>";
const char kTranslation[] = "Превод: <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kSearchIn[] = "Търсене в <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kTheBook[] = "книгата %1";
const char kFound[] = ": <span style=\"color: rgb(255, 0, 0);\">%1</span> <span style=\"color: rgb(160, 160, 160);\">(от "
                      "общо %2)</span>";
const char kOccurrences[] =
    "<br>Брой срещания на '<b>%1</b>' в откритите стихове: <span style=\"color: rgb(255, 0, 0);\">%2</span>";
const char kClosingRule[] = "<hr>";

// Verse lines this short (line break included) stand for verses the translation lacks.
constexpr qsizetype kMissingVerseLength = 5;

// One search pattern, compiled once per search: a Boyer-Moore matcher for plain
// text, a JIT-compiled expression otherwise.
class Pattern
{
public:
    // Mode 1 (part of a word) matches the pattern as literal text. Every other mode treats it as a
    // regular expression. An invalid expression is kept but finds nothing; optimize() compiles a
    // valid one now rather than on its first match.
    Pattern(const QString &text, bool plain, Qt::CaseSensitivity cs)
        : plain(plain)
    {
        if (plain) {
            matcher.setCaseSensitivity(cs);
            matcher.setPattern(text);
            return;
        }
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (cs == Qt::CaseInsensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        expression.setPattern(text);
        expression.setPatternOptions(options);
        valid = expression.isValid();
        if (valid)
            expression.optimize();
    }

    // Start of the first occurrence at or after `from`, or -1.
    qsizetype indexIn(QStringView line, qsizetype from) const
    {
        if (plain)
            return matcher.indexIn(line, from);
        // An invalid expression finds nothing, so under logic 1 it rejects every line.
        if (!valid)
            return -1;
        const QRegularExpressionMatch match = expression.match(line, from);
        return match.hasMatch() ? match.capturedStart() : -1;
    }

    // Occurrences may overlap: each search starts one character after the start of
    // the previous occurrence, which also moves past an empty match.
    qint32 count(QStringView line) const
    {
        // For example, "aa" in "aaa" is found at 0 and then at 1, giving 2. An expression that can
        // match empty, tried on "ab", counts positions 0, 1 and 2. The size check stops the loop
        // searching past the end.
        qint32 occurrences = 0;
        qsizetype position = indexIn(line, 0);
        while (position >= 0) {
            ++occurrences;
            if (position >= line.size())
                break;
            position = indexIn(line, position + 1);
        }
        return occurrences;
    }

private:
    bool plain = true;
    bool valid = true;
    QStringMatcher matcher;
    QRegularExpression expression;
};

// Logic 1: every pattern, tried in order until one fails. Any other logic: the
// first pattern found is enough. No patterns: every line matches.
bool lineMatches(const std::vector<Pattern> &patterns, quint8 logic, QStringView line)
{
    // all_of on no patterns is true, so logic 1 with no patterns also matches every line.
    if (logic == 1) {
        return std::all_of(patterns.begin(), patterns.end(),
                           [line](const Pattern &pattern) { return pattern.indexIn(line, 0) >= 0; });
    }
    return patterns.empty() || std::any_of(patterns.begin(), patterns.end(), [line](const Pattern &pattern) {
               return pattern.indexIn(line, 0) >= 0;
           });
}

} // namespace

SearchEngine::SearchEngine(const CanonTables &canon)
    : canon(canon)
{
}

QString SearchEngine::optionsHint()
{
    return tr(kOptionsHint);
}

void SearchEngine::stripTags(QString &line)
{
    // Works on the string's own storage, so a reused line buffer keeps its capacity.
    // Nothing before a removed tag can hold "<" or ">", so each round searches on
    // from where the last tag began.
    qsizetype from = 0;
    for (;;) {
        // The close bracket is searched from `from`, not from `open`. A ">" before the next "<"
        // ends stripping, and so does a "<" with no ">" after it. Example: "a<b>c<i>d" becomes
        // "ac<i>d" and then "acd".
        const qsizetype open = line.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            return;
        const qsizetype close = line.indexOf(QLatin1Char('>'), from);
        if (close < open)
            return;
        QChar *text = line.data();
        std::copy(text + close + 1, text + line.size(), text + open);
        line.resize(line.size() - (close + 1 - open));
        from = open;
    }
}

QString SearchEngine::displayForm(const QString &pattern)
{
    QString shown = pattern;
    // This turns a regular-expression pattern back into the wildcard form the reader typed, e.g.
    // "\Wот\w*" becomes "от*". "\w*" is replaced before "\w", otherwise it would read "?*".
    shown.remove(QStringLiteral("\\W"), Qt::CaseSensitive);
    shown.replace(QStringLiteral("\\w*"), QStringLiteral("*"), Qt::CaseSensitive);
    shown.replace(QStringLiteral("\\w"), QStringLiteral("?"), Qt::CaseSensitive);
    return shown;
}

bool SearchEngine::searchTranslation(const QStringList &patterns, const QString &description,
                                     const ScopeFlags &scopeBooks, const TranslationEntry &translation,
                                     const QString &scopeName, int caseSensitivity, quint8 logic, quint8 mode,
                                     BookTallies &bookHits, qint32 &found, QString &resultText,
                                     QString &statistics) const
{
    // Without an open file, nothing is written and the outputs are untouched.
    QFile *file = translation.file.get();
    if (!file || !file->isOpen())
        return false;

    const Qt::CaseSensitivity cs = caseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<Pattern> compiled;
    compiled.reserve(patterns.size());
    for (const QString &pattern : patterns)
        compiled.emplace_back(pattern, mode == 1, cs);
    // One running count per pattern, all starting at zero.
    std::vector<qint32> occurrences(compiled.size(), 0);
    int searched = 0;

    const auto firstFlagged = std::find(scopeBooks.begin(), scopeBooks.end(), quint8(1));
    // Books are numbered from 1, and 0 means no book is flagged. In that case nothing is read, but
    // the statistics are still built and the call returns true.
    const int firstBook = firstFlagged == scopeBooks.end() ? 0 : int(firstFlagged - scopeBooks.begin()) + 1;

    if (firstBook > 0) {
        // The read starts at the byte offset of the first flagged book, and lines are then taken
        // in canon line order from that book's first line. The scan stops at the first book not
        // flagged, so a scope must be a run of consecutive books.
        if (!file->seek(translation.bookStart[firstBook - 1]))
            return false;
        // The translation's own chapter table is used when it has one; otherwise the canon table
        // for its numbering is used.
        const quint8 *chapters =
            translation.lineChapter ? translation.lineChapter : canon.chapterTable(translation.orthodox);

        // One line buffer and one decoded line for the whole scan: no allocation per line.
        char buffer[TranslationCatalogue::LineBufferSize];
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // This is the worst-case decoded size of a full buffer. The line is grown to it before
        // each decode so that appendToBuffer writes into the existing storage, and then shrunk to
        // the decoded length.
        const qsizetype lineCapacity = decoder.requiredSpace(TranslationCatalogue::LineBufferSize);
        QString line(lineCapacity, Qt::Uninitialized);
        QString chapterText;
        int currentBook = 0;

        for (int k = canon.firstLineOfBook(firstBook); k < CanonTables::LineCount; ++k) {
            const int book = canon.lineBook[k];
            // The names are filled when a new book is reached, before the scope check, so the
            // first book past the scope also gets its names.
            if (book != currentBook) {
                currentBook = book;
                bookHits[book - 1].fullName = canon.bookNames[book - 1];
                bookHits[book - 1].shortName = canon.bookShortNames[book - 1];
            }
            if (scopeBooks[book - 1] != 1)
                break;

            const qint64 length = TranslationCatalogue::readVerseLine(*file, buffer);
            // A failed read is an error unless the file is at its end. The end of the file ends
            // the scan normally.
            if (length < 0) {
                if (!file->atEnd())
                    return false;
                break;
            }
            line.resize(lineCapacity);
            QChar *start = line.data();
            line.resize(decoder.appendToBuffer(start, QByteArrayView(buffer, length)) - start);
            // Placeholder lines are neither searched nor counted in `searched`.
            if (line.size() <= kMissingVerseLength)
                continue;

            stripTags(line);
            ++searched;
            if (!lineMatches(compiled, logic, line))
                continue;

            ++found;
            for (size_t i = 0; i < compiled.size(); ++i)
                occurrences[i] += compiled[i].count(line);
            // The text view parses this form back into a reference, so it is fixed, not translatable.
            resultText += bookHits[book - 1].shortName;
            resultText += QLatin1Char(' ');
            // The chapter comes from the table for line k, giving lines such as "<short name>
            // 3:<verse text>".
            chapterText.setNum(chapters[k]);
            resultText += chapterText;
            resultText += QLatin1Char(':');
            resultText += line;
            resultText += QLatin1Char('\n');
            ++bookHits[book - 1].hits;
        }
    }

    // `found` includes whatever the caller passed in, so the notice appears only while it is still
    // zero.
    if (found == 0)
        statistics += tr(kNoVerses) + optionsHint();
    statistics += tr(kStatistics);
    statistics += tr(kTranslation).arg(translation.name);
    const QString firstBookName = firstBook > 0 ? canon.bookNames[firstBook - 1] : QString();
    // An empty scope name means a single book, named after the first flagged book. That name is
    // empty when no book is flagged.
    statistics += tr(kSearchIn).arg(scopeName.isEmpty() ? tr(kTheBook).arg(firstBookName) : scopeName);
    statistics += description;
    // This shows matches against the lines actually searched, placeholders excluded.
    statistics += tr(kFound).arg(QString::number(found), QString::number(searched));
    if (found > 0) {
        const QString occurrenceLine = tr(kOccurrences);
        // One line is added per pattern, with its wildcard form HTML-escaped and its count over
        // all matching verses.
        for (int i = 0; i < patterns.size(); ++i)
            statistics += occurrenceLine.arg(displayForm(patterns.at(i)).toHtmlEscaped(), QString::number(occurrences[i]));
    }
    statistics += tr(kClosingRule);
    return true;
}
