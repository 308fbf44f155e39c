/*
 * Copies a rectangle of chapter-table cells as referenced verse text. copy clamps the rectangle to
 * the page's body rows and columns, then walks each column top to bottom. It gathers the non-empty
 * cells into a SelectedVerses and turns them into one paragraph through
 * VerseText::copyWithReference. positionInChapter supplies a verse number when a cell carries
 * none. The first column that holds verses also gives the short reference.
 */
#include "selectioncopy.h"

#include "versetext.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SelectionCopy", text);
}

const char kOrthodoxNote[] = "%1 по православната номерация";
const char kProtestantNote[] = "%1 по протестантската номерация";

} // namespace

int SelectionCopy::positionInChapter(const CanonTables &canon, const quint8 *chapters, int line)
{
    const int bookStart = canon.firstLineOfBook(canon.lineBook[std::size_t(line)]);
    int first = line;
    while (first > bookStart && chapters[first - 1] == chapters[line])
        --first;
    return line - first + 1;
}

CopiedVerses SelectionCopy::copy(const CanonTables &canon, const ChapterPage &page, const TableCells &cells,
                                 bool keepVerseNumbers)
{
    CopiedVerses copied;
    // Table rows count the header rows, so they are shifted onto rowLines indices. A selection of
    // header cells alone clamps to an empty range and copies nothing.
    const int firstRow = std::max(cells.firstRow - page.headerRows, 0);
    const int lastRow = std::min(cells.lastRow - page.headerRows, int(page.rowLines.size()) - 1);
    const int firstColumn = std::max(cells.firstColumn, 0);
    const int lastColumn = std::min(cells.lastColumn, int(page.columns.size()) - 1);
    QStringList paragraphs;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const ChapterPage::Column &translation = page.columns.at(column);
        SelectedVerses verses;
        verses.book = page.book;
        int firstLine = -1;
        int lastLine = -1;
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString &cell = page.cells.at(row).at(column);
            // An empty cell is a verse the file lacks (it ended, or it changed).
            if (cell.isEmpty())
                continue;
            const int line = page.rowLines.at(row);
            const int own = VerseText::number(cell);
            // A number printed in the cell wins over the position in the translation's own chapter
            // table.
            const int verse = own > 0 ? own : positionInChapter(canon, translation.chapters, line);
            // The first non-empty cell fixes the start; each later one moves the end.
            if (firstLine < 0) {
                firstLine = line;
                verses.chapter = translation.chapters[line];
                verses.firstVerse = verse;
            }
            lastLine = line;
            verses.lastChapter = translation.chapters[line];
            verses.lastVerse = verse;
            verses.texts.append(cell.trimmed());
        }
        if (firstLine < 0)
            continue;
        // The window's numbering is named only where the page's rows are numbered
        // by it and say something else than the translation does.
        if (translation.chapters != page.display) {
            const int pageFirstChapter = page.display[firstLine];
            const int pageLastChapter = page.display[lastLine];
            const QString pageRange =
                VerseText::verseRange(pageFirstChapter, positionInChapter(canon, page.display, firstLine),
                                      pageLastChapter, positionInChapter(canon, page.display, lastLine));
            const QString ownRange =
                VerseText::verseRange(verses.chapter, verses.firstVerse, verses.lastChapter, verses.lastVerse);
            if (pageRange != ownRange)
                verses.note =
                    tr(page.numbering == Numbering::Orthodox ? kOrthodoxNote : kProtestantNote).arg(pageRange);
        }
        paragraphs.append(VerseText::copyWithReference(canon, verses, translation.name, keepVerseNumbers));
        // Only the first column with verses names the reference; bookShortNames is indexed from
        // book 1.
        if (copied.reference.isEmpty())
            copied.reference =
                canon.bookShortNames[page.book - 1] + QLatin1Char(' ') +
                VerseText::verseRange(verses.chapter, verses.firstVerse, verses.lastChapter, verses.lastVerse);
    }
    // With no column holding verses, both text and reference stay empty.
    copied.text = paragraphs.join(QLatin1Char('\n'));
    return copied;
}
