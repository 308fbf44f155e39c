#pragma once

#include "core/canontables.h"

#include <QtGlobal>

// A verse of the canon as the study store keys it: book 1..77 as the canon tables
// number them, then chapter and verse in the Protestant numbering. Never a line of
// a translation file: files differ, the canon does not.
struct VerseKey {
    quint8 book = 0;
    quint8 chapter = 0;
    quint8 verse = 0;

    bool isNull() const { return book == 0; }
    friend bool operator==(const VerseKey &a, const VerseKey &b)
    {
        return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse;
    }
    friend bool operator!=(const VerseKey &a, const VerseKey &b) { return !(a == b); }
    friend bool operator<(const VerseKey &a, const VerseKey &b)
    {
        if (a.book != b.book)
            return a.book < b.book;
        if (a.chapter != b.chapter)
            return a.chapter < b.chapter;
        return a.verse < b.verse;
    }
};

// First and last verse of a passage in one book, both canonical keys. A range that
// one numbering shows inside a chapter may cross a chapter in the other (the
// Psalms), so the last verse carries its own chapter.
struct VerseRange {
    VerseKey first;
    VerseKey last;

    bool isNull() const { return first.isNull(); }
    friend bool operator==(const VerseRange &a, const VerseRange &b) { return a.first == b.first && a.last == b.last; }
    friend bool operator!=(const VerseRange &a, const VerseRange &b) { return !(a == b); }
};

// Between the verses a window shows (in its numbering) and the canonical keys. The
// canon's 37056 verse lines are the same in both numberings; only the chapter each
// line belongs to differs, so a verse maps through its line.
class VerseKeys
{
public:
    explicit VerseKeys(const CanonTables &tables)
        : canon(tables)
    {
    }

    // The key of a verse as `numbering` shows it; null when that numbering has no
    // such verse.
    VerseKey toCanonical(Numbering numbering, int book, int chapter, int verse) const;
    // The verse as `numbering` shows it; null for a key the canon lacks.
    VerseKey fromCanonical(Numbering numbering, const VerseKey &key) const;
    // A passage shown as verses first..last of one chapter; null when either end
    // is outside the chapter or last < first.
    VerseRange rangeToCanonical(Numbering numbering, int book, int chapter, int firstVerse, int lastVerse) const;

    // Canon line 0..37055 of a key, or -1.
    int lineOf(const VerseKey &key) const;
    // The key of a canon line (null outside 0..37055).
    VerseKey keyOfLine(int line) const;
    bool isValid(const VerseKey &key) const { return lineOf(key) >= 0; }
    // Both ends valid, in one book, first <= last.
    bool isValid(const VerseRange &range) const;
    // Every key of a range in canon order (empty for an invalid range).
    QList<VerseKey> versesOf(const VerseRange &range) const;

    // «Йоан 3:16», «Йоан 3:16–18», «Псалми 9:20–10:1»: the book's short name.
    QString reference(const VerseRange &range) const;

    const CanonTables &tables() const { return canon; }

private:
    int lineIn(const quint8 *chapters, int book, int chapter, int verse) const;
    VerseKey keyIn(const quint8 *chapters, int line) const;

    const CanonTables &canon;
};
