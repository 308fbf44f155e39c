/*
 * Loads a reading window's remembered state from the settings store and writes it back, and keeps
 * the window's geometry and zoom within usable bounds. read() checks position, size and zoom
 * itself, then passes the same WindowState to three helpers in turn: one for the Bible place, one
 * for the translations and one for the reading-plan place. Each value that is damaged or out of
 * range falls back to its own default, with no effect on the other fields. The testament is always
 * derived from the book, and whole numbers are cut to their low byte before they are checked.
 */
#include "windowstate.h"

#include "core/readingplan.h"
#include "core/translationcatalogue.h"

#include <QSettings>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Stored numbers are read as their low byte, as the window's fields are bytes.
quint8 lowByte(const QVariant &value)
{
    // A stored 258, for example, reads as 2, and the range checks in the callers then judge that
    // 2.
    return quint8(value.toUInt() & 0xFF);
}

QPoint storedPos(const QVariant &value)
{
    // A value of any other type, such as a stored string or number, gives the default rather than
    // a converted point.
    if (value.typeId() != QMetaType::QPoint)
        return WindowState::DefaultPos;
    const QPoint pos = value.toPoint();
    // The coordinates are widened before qAbs, so a coordinate at int's lowest value cannot
    // overflow when negated.
    if (qAbs(qint64(pos.x())) > WindowState::MaxCoordinate || qAbs(qint64(pos.y())) > WindowState::MaxCoordinate)
        return WindowState::DefaultPos;
    return pos;
}

QSize storedSize(const QVariant &value)
{
    if (value.typeId() != QMetaType::QSize)
        return WindowState::DefaultSize;
    const QSize size = value.toSize();
    // isEmpty catches a zero or negative extent: a stored 0x512 opens at the default size.
    if (size.isEmpty() || size.width() > WindowState::MaxCoordinate || size.height() > WindowState::MaxCoordinate)
        return WindowState::DefaultSize;
    return size;
}

// The start of a window's span along one axis so that it lies within
// [first, first + room), or at `first` when it is wider than the room.
int fittedStart(qint64 start, qint64 extent, qint64 first, qint64 room)
{
    // The arithmetic is done in 64 bits so that first + room - extent cannot overflow. Example:
    // start 1900, extent 700, first 0, room 1920 gives min(1900, 1220) = 1220. With extent 2000
    // the same call gives min(1900, -80) = -80, which is raised to 0.
    return int(qMax(first, qMin(start, first + room - extent)));
}

} // namespace

int WindowState::boundedZoom(qint64 steps)
{
    // Bounding in 64 bits means that any stored long long maps to the nearest end of the range,
    // and never wraps.
    return int(qBound(qint64(MinTextZoom), steps, qint64(MaxTextZoom)));
}

void WindowState::fitInto(const QRect &available)
{
    if (available.isEmpty())
        return;
    // A too-small size is replaced before the shrink, so on a small screen the default size is
    // itself bounded to the available area.
    if (size.width() < MinUsableSize.width() || size.height() < MinUsableSize.height())
        size = DefaultSize;
    size = size.boundedTo(available.size());
    // After the shrink the size never exceeds the room, so each start lands where the whole span
    // fits.
    pos.setX(fittedStart(pos.x(), size.width(), available.x(), available.width()));
    pos.setY(fittedStart(pos.y(), size.height(), available.y(), available.height()));
}

bool WindowState::operator==(const WindowState &other) const
{
    // The plan chapters are compared by their count only.
    return pos == other.pos && size == other.size && textZoom == other.textZoom && activeTrs == other.activeTrs &&
           activeTrCount == other.activeTrCount && testament == other.testament && book == other.book &&
           chapter == other.chapter && verse == other.verse && numbering == other.numbering &&
           searchInTr == other.searchInTr && search == other.search && pageKind == other.pageKind &&
           readingMode == other.readingMode && sysReadGroup == other.sysReadGroup &&
           sysReadChapter == other.sysReadChapter && sysReadVerse == other.sysReadVerse &&
           sysReadChapters.size() == other.sysReadChapters.size();
}

WindowState WindowStateCodec::read(const QSettings &settings, const CanonTables &canon, int translationCount)
{
    WindowState state;
    // A missing key yields the default, which the check then passes unchanged.
    state.pos = storedPos(settings.value(key("pos"), WindowState::DefaultPos));
    state.size = storedSize(settings.value(key("size"), WindowState::DefaultSize));
    // A value that is no number converts to 0, the normal size.
    state.textZoom = WindowState::boundedZoom(settings.value(key("textZoom"), 0).toLongLong());
    readPosition(settings, canon, state);
    // Anything but 1 reads as the Orthodox numbering, as the check marks always did.
    state.numbering = lowByte(settings.value(key("numeration"), 1)) == quint8(Numbering::Protestant)
                          ? Numbering::Protestant
                          : Numbering::Orthodox;
    readTranslations(settings, translationCount, state);
    readPlanPosition(settings, state);
    return state;
}

void WindowStateCodec::readPosition(const QSettings &settings, const CanonTables &canon, WindowState &state)
{
    // The stored testament is not read: the book decides it, so a testament that
    // disagrees with its book cannot cost the reader the place.
    state.book = lowByte(settings.value(key("book"), StartBook));
    state.testament = CanonTables::testamentOf(state.book);
    state.chapter = lowByte(settings.value(key("chapter"), 1));
    state.verse = lowByte(settings.value(key("verse"), 1));
    // A damaged store must not name a place the canon lacks.
    const bool inCanon = CanonTables::isValidBook(state.book) && canon.hasChapter(state.book, state.chapter);
    // All four fields are reset together, so a partly damaged place never mixes with the start
    // place.
    if (!inCanon || state.verse == 0) {
        state.testament = StartTestament;
        state.book = StartBook;
        state.chapter = 1;
        state.verse = 1;
    }
}

QBitArray WindowState::shownTranslations(int count) const
{
    // Bits at and beyond count stay clear, even when they are set in activeTrs.
    QBitArray shown(activeTrs.size());
    bool any = false;
    for (int i = 0; i < count && i < activeTrs.size(); ++i) {
        if (activeTrs.testBit(i)) {
            shown.setBit(i);
            any = true;
        }
    }
    // Example: count 1 with the default choice (only bit 1 set). The loop finds nothing in bit 0,
    // and count(true) is 1, so bit 0 is shown. If every bit is clear, the result stays empty.
    if (!any && count > 0 && shown.size() > 0 && activeTrs.count(true) > 0)
        shown.setBit(0);
    return shown;
}

void WindowStateCodec::readTranslations(const QSettings &settings, int translationCount, WindowState &state)
{
    state.searchInTr = lowByte(settings.value(key("searchInTr"), 1));
    // With an empty catalogue the stored value is kept. With one translation, the default 1 is out
    // of range and becomes 0.
    if (translationCount >= 1 && state.searchInTr >= translationCount)
        state.searchInTr = 0;

    // The default has MaxFiles bits, with only entry 1 set.
    QBitArray defaultTrs(TranslationCatalogue::MaxFiles);
    defaultTrs.setBit(1);
    QBitArray storedTrs = settings.value(key("activeTrs"), defaultTrs).toBitArray();
    // A stored array of any other length is replaced whole, which keeps activeTrs at MaxFiles
    // bits.
    if (storedTrs.size() != TranslationCatalogue::MaxFiles)
        storedTrs = defaultTrs;
    state.activeTrs = storedTrs;
    state.activeTrCount = 0;
    // Only entries the catalogue has are counted.
    for (int i = 0; i < translationCount && i < state.activeTrs.size(); ++i) {
        if (state.activeTrs.testBit(i))
            ++state.activeTrCount;
    }
}

void WindowStateCodec::readPlanPosition(const QSettings &settings, WindowState &state)
{
    // "group^chapter^verse"; a part that is no number reads as 0, which the clamp
    // below turns into a place the plan has.
    const QStringList parts = settings.value(key("sysRead"), QStringLiteral("1^1^1"))
                                  .toString()
                                  .split(QLatin1Char('^'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Exactly three parts are needed: "1^2" or "1^2^3^4" fall back to 1^1^1.
    if (parts.size() == 3) {
        // Example: "0^x^3" gives 0, 0 and 3 before the clamp.
        state.sysReadGroup = quint16(parts.at(0).toUInt());
        state.sysReadChapter = quint8(parts.at(1).toUInt());
        state.sysReadVerse = quint8(parts.at(2).toUInt());
    } else {
        state.sysReadGroup = 1;
        state.sysReadChapter = 1;
        state.sysReadVerse = 1;
    }
    ReadingPlan::clampPosition(state.sysReadGroup, state.sysReadChapter, state.sysReadVerse);
}

void WindowStateCodec::write(QSettings &settings, const WindowState &state)
{
    // The testament is written, although read() derives it from the book.
    settings.setValue(key("pos"), state.pos);
    settings.setValue(key("size"), state.size);
    settings.setValue(key("textZoom"), state.textZoom);
    settings.setValue(key("testament"), int(state.testament));
    settings.setValue(key("book"), int(state.book));
    settings.setValue(key("chapter"), int(state.chapter));
    settings.setValue(key("verse"), int(state.verse));
    settings.setValue(key("numeration"), int(state.numbering));
    settings.setValue(key("searchInTr"), int(state.searchInTr));
    settings.setValue(key("activeTrs"), state.activeTrs);
    // The same "^" form that readPlanPosition splits.
    settings.setValue(
        key("sysRead"),
        QStringLiteral("%1^%2^%3").arg(state.sysReadGroup).arg(state.sysReadChapter).arg(state.sysReadVerse));
}
