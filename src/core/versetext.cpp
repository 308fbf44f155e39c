/*
 * Turns a translation's verse lines, as a chapter page shows them, into text for copying and
 * references. body and number pull the text and the leading number out of a line, and verseRange
 * and reference format book, chapter and verse. copyWithReference combines these into the copied
 * text. selectedSpan works apart from them on a page's plain text, using verseStart to find where
 * each verse cell begins.
 */
#include "versetext.h"

#include <QRegularExpression>

namespace {

// A verse cell's line: optional spaces (the page indents with a no-break space),
// the number and a dot.
const QRegularExpression &verseStart()
{
    // Group 1 is the verse number. A match after a line break begins at the break itself, which
    // selectedSpan steps over.
    static const QRegularExpression pattern(QStringLiteral(R"((?:^|\n)[ \t\x{00A0}]*(\d{1,3})\.)"));
    return pattern;
}

} // namespace

QString VerseText::body(const QString &line)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*\d+\s*\.?)"));
    QString text = line;
    // Tags go first, so angle brackets that come from decoding &lt; and &gt; stay as text. &amp;
    // is decoded last, so "&amp;lt;" ends as "&lt;" rather than "<".
    text.remove(markup);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // The dot is optional here, unlike in number(): "16.Защото Бог" and "16 Защото Бог" both lose
    // their "16". simplified() then collapses inner runs of space.
    text.remove(leadingNumber);
    return text.simplified();
}

int VerseText::number(const QString &line)
{
    // Only a number followed by a dot counts, so "16 text" gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*(\d+)\s*\.)"));
    const QRegularExpressionMatch match = leadingNumber.match(line);
    return match.hasMatch() ? match.capturedView(1).toInt() : 0;
}

QString VerseText::reference(const CanonTables &canon, quint8 book, quint8 chapter, int firstVerse, int lastVerse)
{
    // An invalid book gives an empty name, leaving only the space before the chapter.
    const QString name = CanonTables::isValidBook(book) ? canon.bookShortNames[book - 1] : QString();
    // A whole chapter (no verse) is named without one: «Йоан 3», never «Йоан 3:0».
    if (firstVerse <= 0)
        return QStringLiteral("%1 %2").arg(name).arg(chapter);
    return name + QLatin1Char(' ') + verseRange(chapter, firstVerse, chapter, lastVerse);
}

QString VerseText::verseRange(int firstChapter, int firstVerse, int lastChapter, int lastVerse)
{
    QString text = QStringLiteral("%1:%2").arg(firstChapter).arg(firstVerse);
    // Across chapters both ends are written in full. Within one chapter, a last verse not after
    // the first leaves a single verse: (3, 16, 0, 18) gives "3:16–18", and (3, 16, 0, 16) gives
    // "3:16".
    if (lastChapter > 0 && lastChapter != firstChapter)
        text += QStringLiteral("–%1:%2").arg(lastChapter).arg(lastVerse);
    else if (lastVerse > firstVerse)
        text += QStringLiteral("–%1").arg(lastVerse);
    return text;
}

QString VerseText::copyWithReference(const CanonTables &canon, const SelectedVerses &verses,
                                     const QString &translationName, bool keepVerseNumbers)
{
    QStringList parts;
    int expected = verses.firstVerse;
    for (const QString &line : verses.texts) {
        const QString text = body(line);
        const int own = number(line);
        // With numbers, every line keeps its place; without them, lines whose body is empty are
        // left out.
        if (keepVerseNumbers)
            parts.append(QStringLiteral("%1. %2").arg(own > 0 ? own : expected).arg(text));
        else if (!text.isEmpty())
            parts.append(text);
        // A line without its own number takes the one after the previous line's: with firstVerse
        // 16 and lines "16.a", "b", the second is numbered 17.
        expected = (own > 0 ? own : expected) + 1;
    }
    QString reference = CanonTables::isValidBook(verses.book) ? canon.bookShortNames[verses.book - 1] : QString();
    reference += QLatin1Char(' ') + verseRange(verses.chapter, verses.firstVerse, verses.lastChapter, verses.lastVerse);
    if (!verses.note.isEmpty())
        reference += QStringLiteral(" (") + verses.note + QLatin1Char(')');
    if (!translationName.isEmpty())
        reference += QStringLiteral(", ") + translationName;
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" (") + reference + QLatin1Char(')');
}

VerseSpan VerseText::selectedSpan(const QString &pagePlainText, int start, int end)
{
    if (start > end)
        std::swap(start, end);
    // Where each verse cell begins, with its number; a cell reaches to the next one.
    QList<QPair<int, int>> cells;
    QRegularExpressionMatchIterator it = verseStart().globalMatch(pagePlainText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Steps past the line break a match may begin with, so the cell starts at its first
        // character.
        const int at = int(match.capturedStart()) + (pagePlainText.at(match.capturedStart()) == u'\n' ? 1 : 0);
        cells.append({at, match.capturedView(1).toInt()});
    }
    VerseSpan span;
    for (int i = 0; i < cells.size(); ++i) {
        const int cellStart = cells.at(i).first;
        // The last cell runs one past the text, so a caret at the very end, at position size(),
        // still lands in it.
        const int cellEnd = i + 1 < cells.size() ? cells.at(i + 1).first : int(pagePlainText.size()) + 1;
        // A caret touches the cell it sits in, and a range touches the cells it overlaps, ends
        // excluded. With cells at 0 and 10, the selection [10, 15) touches only the second, since
        // the first ends at 10.
        const bool touched =
            start == end ? (start >= cellStart && start < cellEnd) : (cellStart < end && cellEnd > start);
        if (!touched)
            continue;
        const int verse = cells.at(i).second;
        // A first of 0 means no verse yet. Taking the min and the max keeps the span right even
        // when the numbers on the page do not ascend.
        span.first = span.first == 0 ? verse : std::min(span.first, verse);
        span.last = std::max(span.last, verse);
    }
    return span;
}
