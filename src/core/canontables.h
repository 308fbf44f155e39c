#pragma once

#include "engine/canon.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The chapter and verse numbering of the Psalms (the engine's). The values are those
// of a window's stored numbering setting and of the numbering field of a translation
// file header.
using Numbering = engine::Numbering;

struct VerseRef {
    quint8 testament = 0;
    quint8 book = 0;
    quint8 chapter = 0;
    quint8 verse = 0;
};

struct ChapterRef {
    quint8 testament = 0;
    quint8 book = 0;
    quint8 chapter = 0;
};

// The fixed 77-book canon: book names, the line map (book and chapter of each of
// the 37056 verse lines, in both numberings) and the chapter sequence (the 1361
// chapters in reading order). Built once; read-only afterwards.
class CanonTables
{
public:
    static constexpr int BookCount = 77;
    static constexpr int LineCount = 37056;
    static constexpr int ChapterCount = 1361;
    static constexpr quint8 FirstNewTestamentBook = 51;
    static constexpr int PsalmsBook = 22;

    CanonTables();

    // The 77 verse-count rows ("book count count ..."), with the Orthodox or the
    // Protestant Psalms row.
    static QStringList verseCountRows(bool orthodox);

    static quint8 testamentOf(int book) { return book < FirstNewTestamentBook ? 1 : 2; }
    static bool isValidBook(int book) { return book >= 1 && book <= BookCount; }

    const quint8 *chapterTable(bool orthodox) const
    {
        return orthodox ? lineChapterPrav.data() : lineChapterProt.data();
    }
    const quint8 *chapterTable(Numbering numbering) const { return chapterTable(numbering == Numbering::Orthodox); }

    // First verse line of a book (0..37055), or -1 for a code outside 1..77.
    int firstLineOfBook(int book) const;
    // One past the last verse line of a book, or -1 for a code outside 1..77.
    int endLineOfBook(int book) const;
    // Number of chapters of a book (0 for a code outside 1..77); the same in both numberings.
    int chapterCountOfBook(int book) const;
    // True when the canon has this chapter: book 1..77, chapter 1..its chapter count.
    bool hasChapter(int book, int chapter) const { return chapter >= 1 && chapter <= chapterCountOfBook(book); }
    // Number of verses of a chapter in a numbering; 0 when the book lacks that chapter.
    int verseCount(int book, int chapter, bool orthodox) const;
    // Position of (book, chapter) in the chapter sequence, or -1.
    int chapterIndex(int book, int chapter) const;

    // Verse lines first..end - 1: a chapter's lines, consecutive within its book.
    struct LineRange {
        int first = 0;
        int end = 0;
        bool isEmpty() const { return first >= end; }
    };
    // The lines a page numbered by `display` (a chapter table) shows as the
    // chapter; empty when the book (1..77) lacks it in that numbering.
    LineRange chapterLines(const quint8 *display, int book, int chapter) const;

    // Stepping through the canon: each changes the codes in place and derives the
    // testament from the resulting book. The chapter steps wrap Revelation 22 <-> Genesis 1.
    void nextBook(quint8 &testament, quint8 &book) const;
    void previousBook(quint8 &testament, quint8 &book) const;
    void nextChapter(quint8 &testament, quint8 &book, quint8 &chapter) const;
    void previousChapter(quint8 &testament, quint8 &book, quint8 &chapter) const;

    std::array<QString, BookCount> bookNames;
    std::array<QString, BookCount> bookShortNames;
    std::array<quint8, LineCount> lineBook{};
    std::array<quint8, LineCount> lineChapterProt{};
    std::array<quint8, LineCount> lineChapterPrav{};
    std::array<quint8, ChapterCount> chapterBook{};
    std::array<quint8, ChapterCount> chapterNumber{};

private:
    std::array<int, BookCount + 1> bookFirstLine{};
};
