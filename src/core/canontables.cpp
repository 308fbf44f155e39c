/*
 * Builds the canon's lookup tables once from the engine's canon and answers queries from them. The
 * constructor copies the translated book names, the book and chapter of every line in both
 * numberings, the chapter sequence and each book's first line. The queries then work by indexing
 * into these arrays or by linear scans of them. The stepping methods move codes along the books or
 * along the chapter sequence, wrapping at both ends.
 */
#include "canontables.h"

#include "engine/canon.h"

#include <QCoreApplication>

QStringList CanonTables::verseCountRows(bool orthodox)
{
    QStringList rows;
    rows.reserve(BookCount);
    const auto numbering = orthodox ? engine::Numbering::Orthodox : engine::Numbering::Protestant;
    // The engine hands each row over as Latin-1 bytes, and only the Psalms row depends on the
    // numbering.
    for (int book = 1; book <= BookCount; ++book)
        rows << QString::fromLatin1(engine::verseCountRow(book, numbering));
    return rows;
}

CanonTables::CanonTables()
{
    for (int i = 0; i < BookCount; ++i) {
        // The names live in the engine's plain table, which the command-line search shares.
        bookNames[i] = QCoreApplication::translate("CanonTables", engine::bookName(i + 1).fullName);
        bookShortNames[i] = QCoreApplication::translate("CanonTables", engine::bookName(i + 1).shortName);
    }
    // The line map is the engine's, which the search builds from the same rows: taken
    // over, not parsed a second time. Every chapter has verses, so the chapter
    // sequence starts a new entry wherever a line's book or chapter changes (the
    // sequence is the same in both numberings).
    const engine::Canon &canon = engine::Canon::instance();
    // n is the index of the last chapter-sequence entry written; it stays -1 until the first line
    // opens entry 0.
    int n = -1;
    for (int line = 0; line < LineCount; ++line) {
        lineBook[line] = quint8(canon.bookOfLine(line));
        lineChapterProt[line] = quint8(canon.chapterOfLine(line, Numbering::Protestant));
        lineChapterPrav[line] = quint8(canon.chapterOfLine(line, Numbering::Orthodox));
        if (n < 0 || lineBook[line] != chapterBook[n] || lineChapterProt[line] != chapterNumber[n]) {
            ++n;
            chapterBook[n] = lineBook[line];
            chapterNumber[n] = lineChapterProt[line];
        }
    }
    // In debug builds, the engine's lines must yield exactly 1361 chapters.
    Q_ASSERT(n + 1 == ChapterCount);
    for (int book = 1; book <= BookCount; ++book)
        bookFirstLine[book - 1] = canon.firstLineOf(book);
    // This sentinel past the last book lets endLineOfBook(77) read 37056, the same way every other
    // book reads the next book's first line.
    bookFirstLine[BookCount] = LineCount;
}

int CanonTables::firstLineOfBook(int book) const
{
    return isValidBook(book) ? bookFirstLine[book - 1] : -1;
}

int CanonTables::endLineOfBook(int book) const
{
    return isValidBook(book) ? bookFirstLine[book] : -1;
}

int CanonTables::chapterCountOfBook(int book) const
{
    if (!isValidBook(book))
        return 0;
    // The Protestant chapter of the book's last line is taken as the book's chapter count.
    const int last = endLineOfBook(book) - 1;
    return lineChapterProt[last];
}

int CanonTables::verseCount(int book, int chapter, bool orthodox) const
{
    if (!isValidBook(book) || chapter < 1)
        return 0;
    const quint8 *table = chapterTable(orthodox);
    int count = 0;
    // Scans only this book's lines, counting those whose chapter in the chosen numbering matches;
    // this is how a Psalms chapter can have different counts in the two numberings.
    for (int line = firstLineOfBook(book), end = endLineOfBook(book); line < end; ++line) {
        if (table[line] == chapter)
            ++count;
    }
    return count;
}

CanonTables::LineRange CanonTables::chapterLines(const quint8 *display, int book, int chapter) const
{
    LineRange lines;
    if (!isValidBook(book) || !display)
        return lines;
    const int endOfBook = endLineOfBook(book);
    lines.first = firstLineOfBook(book);
    // When no line of the book has the chapter, first runs to the book's end, and end starts there
    // too, so the range comes back empty.
    while (lines.first < endOfBook && display[lines.first] != chapter)
        ++lines.first;
    lines.end = lines.first;
    while (lines.end < endOfBook && display[lines.end] == chapter)
        ++lines.end;
    return lines;
}

int CanonTables::chapterIndex(int book, int chapter) const
{
    // A linear search over all 1361 entries; a pair the sequence lacks gives -1.
    for (int n = 0; n < ChapterCount; ++n) {
        if (chapterBook[n] == book && chapterNumber[n] == chapter)
            return n;
    }
    return -1;
}

void CanonTables::nextBook(quint8 &testament, quint8 &book) const
{
    // Book 77 wraps to 1, and a book of 0 also steps to 1.
    book = book >= BookCount ? 1 : static_cast<quint8>(book + 1);
    testament = testamentOf(book);
}

void CanonTables::previousBook(quint8 &testament, quint8 &book) const
{
    // Book 1 and a book of 0 both wrap to 77.
    book = book <= 1 ? BookCount : static_cast<quint8>(book - 1);
    testament = testamentOf(book);
}

void CanonTables::nextChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
{
    // A pair outside the sequence steps to Genesis 1, like a step past the end.
    const int n = chapterIndex(book, chapter);
    const int next = (n < 0 || n + 1 >= ChapterCount) ? 0 : n + 1;
    book = chapterBook[next];
    chapter = chapterNumber[next];
    testament = testamentOf(book);
}

void CanonTables::previousChapter(quint8 &testament, quint8 &book, quint8 &chapter) const
{
    const int n = chapterIndex(book, chapter);
    // Unlike nextChapter(), a pair outside the sequence steps to its last entry, just as the first
    // entry does.
    const int previous = n <= 0 ? ChapterCount - 1 : n - 1;
    book = chapterBook[previous];
    chapter = chapterNumber[previous];
    testament = testamentOf(book);
}
