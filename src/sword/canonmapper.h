#pragma once

#include "core/canontables.h"

#include <QHash>
#include <QString>

#include <array>

// Places a verse of a SWORD module, named by its OSIS book, chapter and verse, on
// a verse line of the canon (Protestant chapters). The canon reserves room for
// the longer of the common chapter lengths, so most modules fit verse for verse.
//
// Some texts that are separate books in SWORD versifications are chapters of the
// canon: Baruch 6 is the Epistle of Jeremiah, Susanna and Bel are Daniel 13 and
// 14, and the additional psalm (AddPs) is Psalm 151.
class CanonMapper
{
public:
    explicit CanonMapper(const CanonTables &canon);

    // Verse line 0..37055, or -1 when the canon has no place for the verse.
    int lineOf(const QString &osisBook, int chapter, int verse) const;

private:
    static constexpr int MaxChapters = 151;

    QHash<QString, int> bookCodes;
    // First verse line and verse count of chapter c of book b at [b][c].
    std::array<std::array<int, MaxChapters + 1>, CanonTables::BookCount + 1> chapterStart{};
    std::array<std::array<int, MaxChapters + 1>, CanonTables::BookCount + 1> chapterLength{};
};
