#pragma once

#include "chapterrenderer.h"

#include <QString>

// A rectangle of a chapter table's cells, in the table's own rows and columns
// (the header rows counted). A selection inside one cell is that cell alone.
struct TableCells {
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;
};

// What "copy with reference" puts on the clipboard for selected cells.
struct CopiedVerses {
    // One paragraph per column that holds selected verses, left to right; empty
    // when the cells hold none.
    QString text;
    // The first paragraph's reference («Йоан 3:16–17»), for the status bar.
    QString reference;
};

// Reads a selection of the chapter table back as verses: each column's own
// text under its own translation's name, referenced as that translation
// numbers its chapters, with the window's numbering in brackets where it
// differs («Псалми 23:1–2 (22:1–2 по православната номерация), WEB»).
class SelectionCopy
{
public:
    static CopiedVerses copy(const CanonTables &canon, const ChapterPage &page, const TableCells &cells,
                             bool keepVerseNumbers);

    // Verse number of `line` within its chapter in a numbering's chapter table.
    static int positionInChapter(const CanonTables &canon, const quint8 *chapters, int line);
};
