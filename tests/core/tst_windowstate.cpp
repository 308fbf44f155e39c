/*
 * Tests for how WindowStateCodec reads and writes a window's stored settings, and for how
 * WindowState fits itself onto a screen and picks the translations to show. Each codec test writes
 * an INI file into the test object's temporary directory, reads it with WindowStateCodec::read
 * against CanonTables with a third argument of 3, and compares either whole states or the one-line
 * text that summary builds. writeAsBefore seeds a file in the older key layout. The damaged-field
 * and bounded tests then replace one key of that file, so each row shows one bad value falling
 * back while every other field still reads. fitInto and shownTranslations are checked on states
 * built in memory.
 */
#include "common/testmain.h"
#include "core/translationcatalogue.h"
#include "core/windowstate.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// The values a window of the previous release stored, written as its writeSettings
// wrote them: the same keys and the same value types.
void writeAsBefore(QSettings &settings)
{
    // Sized to MaxFiles bits with bits 0 and 2 set, so the reader keeps the array and counts two
    // shown translations (summary prints trs 99/2); the 98-bit row shows that a shorter array is
    // not accepted.
    QBitArray shown(TranslationCatalogue::MaxFiles);
    shown.setBit(0);
    shown.setBit(2);
    settings.setValue(QStringLiteral("pos"), QPoint(260, 140));
    settings.setValue(QStringLiteral("size"), QSize(640, 480));
    settings.setValue(QStringLiteral("textZoom"), -3);
    // Testament 2, book 54, chapter 3, verse 16 is a place the canon tables accept, so it reads
    // back as at 2.54.3.16.
    settings.setValue(QStringLiteral("testament"), 2);
    settings.setValue(QStringLiteral("book"), 54);
    settings.setValue(QStringLiteral("chapter"), 3);
    settings.setValue(QStringLiteral("verse"), 16);
    // Numeration 2 reads back as num 2, the value the round trip stores for Numbering::Orthodox.
    settings.setValue(QStringLiteral("numeration"), 2);
    settings.setValue(QStringLiteral("searchInTr"), 1);
    settings.setValue(QStringLiteral("activeTrs"), shown);
    // The reading plan is three numbers joined by '^' (group, chapter, verse) and reads back as
    // plan 12^3^5.
    settings.setValue(QStringLiteral("sysRead"), QStringLiteral("12^3^5"));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which is why the previous-release test
    // first checks that the source file is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short description of the fields a damaged value can change.
QString summary(const WindowState &state)
{
    // The trs part prints the bit array's length and then activeTrCount, so 99/2 shows both that
    // the array kept all of its bits and that two of them were set.
    return QStringLiteral("at %1.%2.%3.%4 num %5 search %6 trs %7/%8 plan %9^%10^%11 zoom %12")
        .arg(state.testament)
        .arg(state.book)
        .arg(state.chapter)
        .arg(state.verse)
        .arg(int(state.numbering))
        .arg(state.searchInTr)
        .arg(state.activeTrs.size())
        .arg(state.activeTrCount)
        .arg(state.sysReadGroup)
        .arg(state.sysReadChapter)
        .arg(state.sysReadVerse)
        .arg(state.textZoom);
}

} // namespace

// Each _data slot fills QTest columns that the slot of the same name fetches once per row.
class TestWindowState : public QObject
{
    Q_OBJECT

private slots:
    void emptyStore_givesTheFirstRunState();
    void roundTrip_keepsEveryStoredField();
    void fileOfThePreviousRelease_readsAndWritesBackUnchanged();
    void damagedField_fallsBackAlone_data();
    void damagedField_fallsBackAlone();
    void storedGeometryAndZoom_areBounded_data();
    void storedGeometryAndZoom_areBounded();
    void fitInto_keepsTheWindowOnTheScreen_data();
    void fitInto_keepsTheWindowOnTheScreen();
    void shownTranslations_data();
    void shownTranslations();

private:
    // Every file lives in dir and is removed with it. Tests that run over several rows put the
    // data tag into the name, so no row reads a file left by another.
    QString iniPath(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // Passed to every read; it decides which book, chapter and verse are valid, so book 78 or
    // chapter 99 makes the whole place fall back.
    CanonTables canon;
};

void TestWindowState::emptyStore_givesTheFirstRunState()
{
    // The file does not exist yet, and QSettings reads a missing file as empty, so every field
    // takes its first-run value.
    const QSettings empty(iniPath(QStringLiteral("empty.ini")), QSettings::IniFormat);
    const WindowState state = WindowStateCodec::read(empty, canon, 3);
    QCOMPARE(summary(state), QStringLiteral("at 1.3.1.1 num 1 search 1 trs 99/1 plan 1^1^1 zoom 0"));
    QCOMPARE(state.pos, QPoint(200, 100));
    QCOMPARE(state.size, QSize(700, 512));
    // The default choice is position 1, not 0; the "first run, one file" row of shownTranslations
    // shows how that choice still shows a single installed file.
    QVERIFY(state.activeTrs.testBit(1));
}

void TestWindowState::roundTrip_keepsEveryStoredField()
{
    // All values lie inside what the reader accepts: book 77 round-trips where 78 falls back, and
    // group 308 is the value that an out-of-range plan group is cut to.
    WindowState state;
    state.pos = QPoint(10, 20);
    state.size = QSize(300, 400);
    state.textZoom = 4;
    state.activeTrs = QBitArray(TranslationCatalogue::MaxFiles);
    state.activeTrs.setBit(1);
    state.activeTrs.setBit(2);
    state.activeTrCount = 2;
    state.testament = 2;
    state.book = 77;
    state.chapter = 22;
    state.verse = 21;
    state.numbering = Numbering::Orthodox;
    state.searchInTr = 2;
    state.sysReadGroup = 308;
    state.sysReadChapter = 2;
    state.sysReadVerse = 9;
    {
        QSettings settings(iniPath(QStringLiteral("trip.ini")), QSettings::IniFormat);
        // Destroying this QSettings at the end of the block writes the file before the reading
        // QSettings below opens it.
        WindowStateCodec::write(settings, state);
    }
    const QSettings settings(iniPath(QStringLiteral("trip.ini")), QSettings::IniFormat);
    // The comparison uses WindowState's operator==, so every stored field has to survive the write
    // and the read.
    QCOMPARE(WindowStateCodec::read(settings, canon, 3), state);
}

void TestWindowState::fileOfThePreviousRelease_readsAndWritesBackUnchanged()
{
    const QString before = iniPath(QStringLiteral("before.ini"));
    const QString after = iniPath(QStringLiteral("after.ini"));
    {
        QSettings settings(before, QSettings::IniFormat);
        writeAsBefore(settings);
    }
    const QSettings old(before, QSettings::IniFormat);
    // Read and then write back with the codec; the bytes written must equal the bytes of the older
    // file, so write must use the same keys and the same value encodings.
    const WindowState state = WindowStateCodec::read(old, canon, 3);
    QCOMPARE(summary(state), QStringLiteral("at 2.54.3.16 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3"));
    {
        QSettings settings(after, QSettings::IniFormat);
        WindowStateCodec::write(settings, state);
    }
    // Guards against two unreadable files comparing equal as two empty arrays.
    QVERIFY(!fileBytes(before).isEmpty());
    QCOMPARE(fileBytes(after), fileBytes(before));
}

void TestWindowState::damagedField_fallsBackAlone_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // The expected text when a damaged value does not show in the summary, or when it reads as the
    // value that was already stored.
    const QString kept = QStringLiteral("at 2.54.3.16 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3");
    // One bit short of the length that is written, so the reader drops it and activeTrs takes its
    // default single choice (trs 99/1).
    QBitArray shortBits(98);
    shortBits.setBit(0);
    QTest::newRow("pos as text") << "pos" << QVariant(QStringLiteral("x")) << kept;
    QTest::newRow("textZoom as text") << "textZoom" << QVariant(QStringLiteral("x"))
                                      << "at 2.54.3.16 num 2 search 1 trs 99/2 plan 12^3^5 zoom 0";
    // A testament that disagrees with book 54 is not taken; the place still reads with testament
    // 2.
    QTest::newRow("testament of another book keeps the place") << "testament" << QVariant(1) << kept;
    QTest::newRow("book 78") << "book" << QVariant(78) << "at 1.3.1.1 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("book as text") << "book" << QVariant(QStringLiteral("Битие"))
                                  << "at 1.3.1.1 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("chapter the book lacks")
        << "chapter" << QVariant(99) << "at 1.3.1.1 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("verse 0") << "verse" << QVariant(0) << "at 1.3.1.1 num 2 search 1 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("numeration 1") << "numeration" << QVariant(1)
                                  << "at 2.54.3.16 num 1 search 1 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("numeration 7 reads as Orthodox") << "numeration" << QVariant(7) << kept;
    // The 3 passed to read leaves no room for 5, so searchInTr reads as 0.
    QTest::newRow("searchInTr beyond the catalogue")
        << "searchInTr" << QVariant(5) << "at 2.54.3.16 num 2 search 0 trs 99/2 plan 12^3^5 zoom -3";
    QTest::newRow("activeTrs of 98 bits")
        << "activeTrs" << QVariant(shortBits) << "at 2.54.3.16 num 2 search 1 trs 99/1 plan 12^3^5 zoom -3";
    QTest::newRow("activeTrs as text") << "activeTrs" << QVariant(QStringLiteral("1"))
                                       << "at 2.54.3.16 num 2 search 1 trs 99/1 plan 12^3^5 zoom -3";
    // A plan without three numeric parts resets to 1^1^1 as a whole, while a group past the plan's
    // end is cut to 308 and keeps chapter 1 and verse 3.
    QTest::newRow("sysRead with two parts")
        << "sysRead" << QVariant(QStringLiteral("7^2")) << "at 2.54.3.16 num 2 search 1 trs 99/2 plan 1^1^1 zoom -3";
    QTest::newRow("sysRead not numbers") << "sysRead" << QVariant(QStringLiteral("a^b^c"))
                                         << "at 2.54.3.16 num 2 search 1 trs 99/2 plan 1^1^1 zoom -3";
    QTest::newRow("sysRead beyond the plan") << "sysRead" << QVariant(QStringLiteral("400^1^3"))
                                             << "at 2.54.3.16 num 2 search 1 trs 99/2 plan 308^1^3 zoom -3";
}

void TestWindowState::damagedField_fallsBackAlone()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    const QString path = iniPath(QStringLiteral("damaged-%1.ini").arg(QTest::currentDataTag()));
    {
        QSettings settings(path, QSettings::IniFormat);
        writeAsBefore(settings);
        // Overwrites one key of the older file, possibly with a value of another type, such as
        // text where a number belongs.
        settings.setValue(key, value);
    }
    const QSettings settings(path, QSettings::IniFormat);
    const WindowState state = WindowStateCodec::read(settings, canon, 3);
    QCOMPARE(summary(state), expected);
    // pos is not part of the summary, so it is checked here: DefaultPos only when pos itself was
    // damaged, and otherwise the stored 260,140.
    if (key == QLatin1String("pos"))
        QCOMPARE(state.pos, WindowState::DefaultPos);
    else
        QCOMPARE(state.pos, QPoint(260, 140));
}

void TestWindowState::storedGeometryAndZoom_areBounded_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zoom");

    const QPoint pos(260, 140);
    const QSize size(640, 480);
    // Zoom is held between -10 and 20; a number past int's range also reads as the top, 20.
    QTest::newRow("zoom at int's top") << QByteArray("textZoom=2147483647") << pos << size << 20;
    QTest::newRow("zoom at int's bottom") << QByteArray("textZoom=-2147483648") << pos << size << -10;
    QTest::newRow("zoom beyond int") << QByteArray("textZoom=99999999999") << pos << size << 20;
    QTest::newRow("zoom within the steps") << QByteArray("textZoom=7") << pos << size << 7;
    // The reader keeps large sizes and leaves bounding them to fitInto. A width at int's top, a
    // parse failure, a zero width or a negative size all give the default 700x512.
    QTest::newRow("huge size is kept for the screen to bound")
        << QByteArray("size=@Size(100000 100000)") << pos << QSize(100000, 100000) << -3;
    QTest::newRow("size beyond any screen") << QByteArray("size=@Size(2147483647 20)") << pos << QSize(700, 512) << -3;
    QTest::newRow("unparsable size") << QByteArray("size=@Size(big)") << pos << QSize(700, 512) << -3;
    QTest::newRow("empty size") << QByteArray("size=@Size(0 300)") << pos << QSize(700, 512) << -3;
    QTest::newRow("negative size") << QByteArray("size=@Size(-5 -5)") << pos << QSize(700, 512) << -3;
    // A coordinate at either end of int's range resets pos to 200,100, while -1500 is kept, since
    // a screen can lie to the left of the primary one.
    QTest::newRow("pos at int's top") << QByteArray("pos=@Point(200 2147483647)") << QPoint(200, 100) << size << -3;
    QTest::newRow("pos at int's bottom") << QByteArray("pos=@Point(-2147483648 5)") << QPoint(200, 100) << size << -3;
    QTest::newRow("pos off the left screen") << QByteArray("pos=@Point(-1500 20)") << QPoint(-1500, 20) << size << -3;
}

void TestWindowState::storedGeometryAndZoom_areBounded()
{
    QFETCH(QByteArray, stored);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(int, zoom);

    // The line replaces its key in a file of the previous release, as a hand edit would.
    const QString path = iniPath(QStringLiteral("bounded-%1.ini").arg(QTest::currentDataTag()));
    {
        QSettings settings(path, QSettings::IniFormat);
        writeAsBefore(settings);
        // Removing the key leaves the appended raw line as its only value, and QSettings parses
        // the @Size and @Point text after '=' itself.
        settings.remove(QString::fromLatin1(stored.left(stored.indexOf('='))));
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // The older file holds only top-level keys, so an appended line falls into the same
        // section as the rest.
        file.write(stored + '\n');
    }
    const QSettings settings(path, QSettings::IniFormat);
    const WindowState state = WindowStateCodec::read(settings, canon, 3);
    QCOMPARE(state.pos, pos);
    QCOMPARE(state.size, size);
    QCOMPARE(state.textZoom, zoom);
    // Book 54 still reading shows that a bad line spoils only its own key.
    QCOMPARE(state.book, quint8(54));
}

void TestWindowState::fitInto_keepsTheWindowOnTheScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("fitted");

    const QRect screen(0, 0, 800, 600);
    // Rows trace fitInto: hanging over the right and bottom, 700+300 > 800 and 550+200 > 600 move
    // the window back to 800-300 = 500 and 600-200 = 400, and a window larger than the screen
    // shrinks to the screen and moves to its origin.
    QTest::newRow("fits already") << screen << QPoint(200, 100) << QSize(300, 200) << QRect(200, 100, 300, 200);
    QTest::newRow("larger than the screen")
        << screen << QPoint(200, 100) << QSize(100000, 100000) << QRect(0, 0, 800, 600);
    QTest::newRow("off to the left and top")
        << screen << QPoint(-5000, -20) << QSize(300, 200) << QRect(0, 0, 300, 200);
    QTest::newRow("hanging over the right and bottom")
        << screen << QPoint(700, 550) << QSize(300, 200) << QRect(500, 400, 300, 200);
    QTest::newRow("at int's end") << screen << QPoint(2147483647, 2147483647) << QSize(2147483647, 2147483647)
                                  << QRect(0, 0, 800, 600);
    // On a screen at x 1920, x 200 is moved to 1920; y 100 lies inside 24..1024 and 100+512 still
    // fits, so y stays.
    QTest::newRow("second screen to the right")
        << QRect(1920, 24, 1280, 1000) << QPoint(200, 100) << QSize(700, 512) << QRect(1920, 100, 700, 512);
    // A negative size, a 5-pixel height and a 40-pixel width all take the default 700x512 instead
    // of being stretched.
    QTest::newRow("empty size takes the default") << screen << QPoint(0, 0) << QSize(-1, -1) << QRect(0, 0, 700, 512);
    QTest::newRow("a sliver takes the default") << screen << QPoint(0, 0) << QSize(99999, 5) << QRect(0, 0, 700, 512);
    QTest::newRow("narrow takes the default") << screen << QPoint(0, 0) << QSize(40, 500) << QRect(0, 0, 700, 512);
}

void TestWindowState::fitInto_keepsTheWindowOnTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(QRect, fitted);

    WindowState state;
    state.pos = pos;
    state.size = size;
    state.fitInto(screen);
    QCOMPARE(QRect(state.pos, state.size), fitted);
    // Whatever the input, the fitted rectangle must lie within the screen.
    QVERIFY(screen.contains(QRect(state.pos, state.size)));
}

void TestWindowState::shownTranslations_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("shown");
    // Positions at or past the installed count are dropped ({1,4} with 2 shows only 1). When none
    // of the chosen positions remain, position 0 shows instead, but nothing shows when nothing was
    // chosen or nothing is installed.
    QTest::newRow("the choice") << QList<int>{0, 2} << 3 << QList<int>{0, 2};
    QTest::newRow("a choice partly gone") << QList<int>{1, 4} << 2 << QList<int>{1};
    // The stored default names position 1: a first run with one file shows it.
    QTest::newRow("first run, one file") << QList<int>{1} << 1 << QList<int>{0};
    QTest::newRow("the one shown was removed") << QList<int>{3} << 3 << QList<int>{0};
    QTest::newRow("none chosen") << QList<int>{} << 3 << QList<int>{};
    QTest::newRow("nothing installed") << QList<int>{1} << 0 << QList<int>{};
}

void TestWindowState::shownTranslations()
{
    QFETCH(QList<int>, chosen);
    QFETCH(int, count);
    QFETCH(QList<int>, shown);
    WindowState state;
    state.activeTrs = QBitArray(TranslationCatalogue::MaxFiles);
    for (int i : chosen)
        state.activeTrs.setBit(i);
    const QBitArray before = state.activeTrs;
    const QBitArray result = state.shownTranslations(count);
    QList<int> positions;
    for (int i = 0; i < result.size(); ++i) {
        if (result.testBit(i))
            positions << i;
    }
    QCOMPARE(positions, shown);
    // shownTranslations returns its answer and leaves the stored choice unchanged, so the user's
    // choice survives a catalogue that is briefly smaller.
    QCOMPARE(state.activeTrs, before);
}

// Run under QCoreApplication, since nothing here builds widgets.
LUMARIS_TEST_MAIN(QCoreApplication, TestWindowState)
#include "tst_windowstate.moc"
