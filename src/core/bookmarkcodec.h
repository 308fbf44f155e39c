#pragma once

#include "canontables.h"

#include <QString>

#include <array>

struct Bookmark {
    quint8 book = 0; // 0: the slot is empty
    quint8 chapter = 0;
    quint8 verse = 0;
    QString label; // tool tip of the slot's label
};

using BookmarkSlots = std::array<Bookmark, 9>;

// The stored form of the nine bookmark slots: "b.c.v" per slot, joined by "^",
// "0.0.0" for an empty slot.
class BookmarkCodec
{
public:
    static constexpr int SlotCount = 9;

    static QString defaultValue();
    static QString emptyLabel();
    static QString filledLabel(const CanonTables &canon, const Bookmark &bookmark);

    // A value that does not hold nine entries leaves every slot empty. An entry that
    // is not three numbers, or names no place of the canon (book outside 1..77, a
    // chapter the book lacks, a number above 255), starts empty; verse 0 reads as 1.
    static BookmarkSlots parse(const QString &value, const CanonTables &canon);
    static QString format(const BookmarkSlots &bookmarks);
};
