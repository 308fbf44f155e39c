#pragma once

#include "core/canontables.h"
#include "core/readeroptions.h"

#include <QBitArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QSettings;

// What a window's text view shows. The values are those the results page and the
// signals of the view carry.
enum class PageKind : quint8 { Text = 1, Results = 2 };

// The options of the "Търси" menu: caseSensitivity 1 case-sensitive, 0 not; logic
// 1 all words, 2 any; mode 1 any part of a word, 2 root, 3 exact word, 4 wildcards.
struct SearchOptions {
    int caseSensitivity = 0;
    quint8 logic = 1;
    quint8 mode = 1;
    bool operator==(const SearchOptions &other) const
    {
        return caseSensitivity == other.caseSensitivity && logic == other.logic && mode == other.mode;
    }
};

// How a window moves through the Bible: freely, or along the daily reading plan.
enum class ReadingMode : quint8 { Normal = 1, Systematic = 2 };

// Everything a reading window remembers: what the settings store keeps between
// runs and what a new window copies from its opener. A plain value; the window
// applies it to its widgets, WindowStateCodec stores it.
struct WindowState {
    static constexpr QPoint DefaultPos{200, 100};
    static constexpr QSize DefaultSize{700, 512};
    // The zoom steps "Увеличи текста" and "Намали текста" offer, from the normal size.
    static constexpr int MinTextZoom = ReaderOptions::MinZoom;
    static constexpr int MaxTextZoom = ReaderOptions::MaxZoom;
    // No screen arrangement reaches this far; a stored coordinate or extent beyond
    // it is damage, and QRect's arithmetic would overflow near int's limits.
    static constexpr int MaxCoordinate = 1 << 24;
    // Smaller than this a window shows hardly more than its bars: a stored size below
    // it in either direction is damage, and the window opens at the default size.
    static constexpr QSize MinUsableSize{200, 150};

    QPoint pos = DefaultPos;
    QSize size = DefaultSize;
    // Net zoom steps applied to the text view, MinTextZoom..MaxTextZoom.
    int textZoom = 0;
    // Bit i set: catalogue entry i is shown. Always TranslationCatalogue::MaxFiles bits.
    QBitArray activeTrs;
    // Shown entries among those the catalogue has.
    quint8 activeTrCount = 0;
    // The reading position of normal reading.
    quint8 testament = 1;
    quint8 book = 1;
    quint8 chapter = 1;
    quint8 verse = 1;
    Numbering numbering = Numbering::Protestant;
    // Catalogue position of the translation to search.
    quint8 searchInTr = 0;
    // The search options of the "Търси" menu, which holds them; here as the window
    // gives them to a new window.
    SearchOptions search;
    PageKind pageKind = PageKind::Text;
    ReadingMode readingMode = ReadingMode::Normal;
    // The plan position: group (day) 1..308, chapter within the group, verse.
    quint16 sysReadGroup = 1;
    quint8 sysReadChapter = 1;
    quint8 sysReadVerse = 1;
    // The chapters of the plan group; follows sysReadGroup, never stored.
    QList<ChapterRef> sysReadChapters;

    // The entries the window shows of a catalogue of `count`: its choice, or,
    // when that names none of them but is not empty (a first run with one
    // file, the translation shown was removed), the first entry. Empty only when
    // the user chose none or there is none. activeTrs itself stays as stored.
    QBitArray shownTranslations(int count) const;

    // `steps` bounded to the zoom steps the window offers; any int is safe to pass.
    static int boundedZoom(qint64 steps);
    // Shrinks the size to `available` and moves the window so that all of it lies
    // there, as restoring a window's geometry does; an empty `available` changes
    // nothing.
    void fitInto(const QRect &available);

    bool operator==(const WindowState &other) const;
    bool operator!=(const WindowState &other) const { return !(*this == other); }
};

// Reads and writes the stored part of a WindowState under the settings keys
// "pos", "size", "textZoom", "testament", "book", "chapter", "verse",
// "numeration", "searchInTr", "activeTrs" and "sysRead" ("group^chapter^verse").
// A damaged or out-of-range value falls back on its own, field by field; the
// testament always follows the book. The search options, page kind, reading mode
// and plan chapters are not stored. Fitting the window to a screen is the
// window's part (WindowState::fitInto), as only it knows the screen.
class WindowStateCodec
{
public:
    // The place a first run (or a damaged position) opens at: Левит 1:1.
    static constexpr quint8 StartTestament = 1;
    static constexpr quint8 StartBook = 3;

    // translationCount: entries in the catalogue, for the search translation and
    // the count of shown entries.
    static WindowState read(const QSettings &settings, const CanonTables &canon, int translationCount);
    static void write(QSettings &settings, const WindowState &state);

private:
    static void readPosition(const QSettings &settings, const CanonTables &canon, WindowState &state);
    static void readTranslations(const QSettings &settings, int translationCount, WindowState &state);
    static void readPlanPosition(const QSettings &settings, WindowState &state);
};
