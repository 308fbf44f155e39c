/*
 * Maps verses between a window's numbering and canonical keys through the canon's shared verse
 * lines. lineIn turns book, chapter and verse into a line using a numbering's chapter table, and
 * keyIn turns a line back by counting the lines before it that share its chapter. The public
 * conversions pair the two, using the shown numbering's table on one side and the Protestant table
 * for keys on the other.
 */
#include "versekeys.h"

#include "core/versetext.h"

int VerseKeys::lineIn(const quint8 *chapters, int book, int chapter, int verse) const
{
    if (verse < 1)
        return -1;
    const CanonTables::LineRange lines = canon.chapterLines(chapters, book, chapter);
    if (lines.isEmpty() || verse > lines.end - lines.first)
        return -1;
    return lines.first + verse - 1;
}

VerseKey VerseKeys::keyIn(const quint8 *chapters, int line) const
{
    if (line < 0 || line >= CanonTables::LineCount)
        return {};
    const int book = canon.lineBook[size_t(line)];
    const int bookStart = canon.firstLineOfBook(book);
    // Walks back over earlier lines of the same book that carry the same chapter number, and the
    // lines passed plus one give the verse. Stopping at the book's first line keeps a chapter of
    // the previous book from being counted.
    int first = line;
    while (first > bookStart && chapters[first - 1] == chapters[line])
        --first;
    return {quint8(book), chapters[line], quint8(line - first + 1)};
}

VerseKey VerseKeys::toCanonical(Numbering numbering, int book, int chapter, int verse) const
{
    // An unknown verse makes lineIn return -1, which keyIn turns into a null key.
    return keyOfLine(lineIn(canon.chapterTable(numbering), book, chapter, verse));
}

VerseKey VerseKeys::fromCanonical(Numbering numbering, const VerseKey &key) const
{
    return keyIn(canon.chapterTable(numbering), lineOf(key));
}

VerseRange VerseKeys::rangeToCanonical(Numbering numbering, int book, int chapter, int firstVerse, int lastVerse) const
{
    if (lastVerse < firstVerse)
        return {};
    // Each end is mapped on its own, so the canonical last verse may fall in a different chapter
    // from the first.
    const VerseRange range{toCanonical(numbering, book, chapter, firstVerse),
                           toCanonical(numbering, book, chapter, lastVerse)};
    return range.first.isNull() || range.last.isNull() ? VerseRange{} : range;
}

int VerseKeys::lineOf(const VerseKey &key) const
{
    return lineIn(canon.chapterTable(Numbering::Protestant), key.book, key.chapter, key.verse);
}

VerseKey VerseKeys::keyOfLine(int line) const
{
    return keyIn(canon.chapterTable(Numbering::Protestant), line);
}

bool VerseKeys::isValid(const VerseRange &range) const
{
    return isValid(range.first) && isValid(range.last) && range.first.book == range.last.book &&
           !(range.last < range.first);
}

QList<VerseKey> VerseKeys::versesOf(const VerseRange &range) const
{
    QList<VerseKey> keys;
    if (!isValid(range))
        return keys;
    for (int line = lineOf(range.first), last = lineOf(range.last); line <= last; ++line)
        keys.append(keyOfLine(line));
    return keys;
}

QString VerseKeys::reference(const VerseRange &range) const
{
    // Only the book is checked; chapter and verse numbers are formatted as they stand.
    if (!CanonTables::isValidBook(range.first.book))
        return {};
    return canon.bookShortNames[range.first.book - 1] + QLatin1Char(' ') +
           VerseText::verseRange(range.first.chapter, range.first.verse, range.last.chapter, range.last.verse);
}
