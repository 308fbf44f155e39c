/*
 * Tests SettingsStore::checkedFileName, which inspects a settings file before QSettings reads it,
 * and the save result of SettingsStore. The first test writes one line between fixed good keys and
 * runs the check. It expects the file to lose exactly that line when the row is marked damaged and
 * to stay byte for byte the same otherwise, and then shows that QSettings still reads and saves
 * the neighbouring keys. The other tests cover a file QSettings wrote itself, a file over
 * MaxFileBytes, and save failing and then succeeding.
 */
#include "common/testmain.h"
#include "core/readeroptions.h"
#include "core/settingsstore.h"
#include "core/translationcatalogue.h"
#include "core/windowstate.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY or QCOMPARE only returns from this helper, so the caller keeps running after a
// recorded failure.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Good keys around the line under test, in the section of the window state and
// in another one.
const QByteArray Before = "[General]\nbook=54\nchapter=3\n";
// Starts with a newline because the line under test has none; the [Window] section puts a key
// outside [General].
const QByteArray After = "\nverse=16\n[Window]\nsize=@Size(640 480)\n";

} // namespace

// What the reader does with its settings file before QSettings may read it.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void value_isTakenOutOnlyWhenItWouldCostMemory_data();
    void value_isTakenOutOnlyWhenItWouldCostMemory();
    void fileTheReaderWrote_staysAsItIs();
    void oversizedFile_isNotOpened();
    void save_saysWhetherTheFileWasWritten();

private:
    // Shared by every test function and row; each case names its own file inside it.
    QTemporaryDir dir;
};

void TestSettingsStore::value_isTakenOutOnlyWhenItWouldCostMemory_data()
{
    // line goes between Before and After; damaged says whether checkedFileName must remove it.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("damaged");

    // The stream counts below claim far more entries than the bytes that follow.
    QTest::newRow("string list of 861 million (found by fuzzing)")
        << QByteArray("activeTrs=@Variant(\\0\\0\\0\\v3\\\\00\xf5\xff\xff\xff\xff\\0\\0\\0\xae e)") << true;
    QTest::newRow("bit array of four billion bits")
        << QByteArray("activeTrs=@Variant(\\0\\0\\0\\r\\xff\\xff\\xff\\xff\\x1)") << true;
    QTest::newRow("variant list spelled with escapes")
        << QByteArray("x=\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << true;
    QTest::newRow("second element of a list") << QByteArray("x=a, @Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)") << true;
    // Spaces outside the quotes still leave the line removed, while in the row with a space inside
    // the quotes, after the parenthesis, the line is kept.
    QTest::newRow("in quotes") << QByteArray("x=  \"@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\"  ") << true;
    QTest::newRow("continued over a line break")
        << QByteArray("x=@Vari\\\nant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)") << true;
    // Nine levels of nesting are removed and eight are kept, so the depth limit lies between them.
    QTest::newRow("lists nested nine deep")
        << (QByteArray("x=@Variant(") + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\x1").repeated(9) +
            QByteArray("\\0\\0\\0\\t\\0\\0\\0\\0)"))
        << true;
    QTest::newRow("user type") << QByteArray("x=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QImage)") << true;
    QTest::newRow("date and time") << QByteArray("x=@DateTime(\\0\\0\\0\\x10\\0\\0%\\x80\\0\\0\\0\\0\\0\\x1)") << true;

    // From here on every line must survive the check unchanged.
    QTest::newRow("list of one number") << QByteArray("x=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x5)")
                                        << false;
    QTest::newRow("lists nested eight deep")
        << (QByteArray("x=@Variant(") + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\x1").repeated(8) +
            QByteArray("\\0\\0\\0\\t\\0\\0\\0\\0)"))
        << false;
    QTest::newRow("in quotes with a space") << QByteArray("x=\"@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff) \"") << false;
    QTest::newRow("byte array") << QByteArray("x=@ByteArray(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)") << false;
    QTest::newRow("text starting with @") << QByteArray("x=@@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)") << false;
    QTest::newRow("comment") << QByteArray(";x=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)") << false;
    QTest::newRow("no closing parenthesis") << QByteArray("x=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff") << false;
}

void TestSettingsStore::value_isTakenOutOnlyWhenItWouldCostMemory()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, damaged);

    // The data tag goes into the name, so each row writes its own file.
    const QString path = dir.filePath(QStringLiteral("value-%1.conf").arg(QTest::currentDataTag()));
    writeBytes(path, Before + line + After);
    // The path comes back unchanged whenever the file may be read, even after a line was removed
    // from it.
    QCOMPARE(SettingsStore::checkedFileName(path), path);
    // A damaged row loses only its own line: Before and After remain exactly.
    QCOMPARE(fileBytes(path), damaged ? Before + After : Before + line + After);

    // The keys around it read back, and a save keeps them.
    {
        // The inner scope destroys this QSettings, which writes the new verse before saved reopens
        // the file.
        QSettings settings(path, QSettings::NativeFormat);
        QCOMPARE(settings.value(QStringLiteral("book")).toInt(), 54);
        QCOMPARE(settings.value(QStringLiteral("Window/size")).toSize(), QSize(640, 480));
        settings.setValue(QStringLiteral("verse"), 17);
    }
    const QSettings saved(path, QSettings::NativeFormat);
    QCOMPARE(saved.value(QStringLiteral("chapter")).toInt(), 3);
    QCOMPARE(saved.value(QStringLiteral("verse")).toInt(), 17);
    QCOMPARE(saved.value(QStringLiteral("Window/size")).toSize(), QSize(640, 480));
    // The keys of the removed line must not come back after the save.
    if (damaged)
        QVERIFY(!saved.contains(QStringLiteral("activeTrs")) && !saved.contains(QStringLiteral("x")));
}

void TestSettingsStore::fileTheReaderWrote_staysAsItIs()
{
    const QString path = dir.filePath(QStringLiteral("written.conf"));
    {
        QSettings settings(path, QSettings::NativeFormat);
        WindowState state;
        // Setting every third bit gives the window state a bit array, which the check below
        // expects as an @Variant value in the file.
        state.activeTrs = QBitArray(TranslationCatalogue::MaxFiles);
        for (int i = 0; i < TranslationCatalogue::MaxFiles; i += 3)
            state.activeTrs.setBit(i);
        WindowStateCodec::write(settings, state);
        ReaderOptions options;
        // Quotes, commas, semicolons and = make QSettings quote or escape the stored values; the
        // check must still leave this file as written.
        options.fontFamily = QStringLiteral("DejaVu Serif, \"Liberation\"; =");
        options.translationVoices.insert(QStringLiteral("Синодален, 1982"), QStringLiteral("bg"));
        ReaderOptionsCodec::save(settings, options);
        settings.setValue(QStringLiteral("bookmark"), QStringLiteral("54.3.16^0.0.0"));
    }
    const QByteArray written = fileBytes(path);
    QVERIFY(written.contains("@Variant("));
    QCOMPARE(SettingsStore::checkedFileName(path), path);
    // Unchanged bytes show that the check removed nothing from a file QSettings wrote itself.
    QCOMPARE(fileBytes(path), written);
}

void TestSettingsStore::oversizedFile_isNotOpened()
{
    const QString path = dir.filePath(QStringLiteral("large.conf"));
    // Before followed by MaxFileBytes semicolons exceeds the limit by the length of Before.
    const QByteArray large = Before + QByteArray(SettingsStore::MaxFileBytes, ';');
    writeBytes(path, large);
    // An oversized file gives an empty name and is left unshortened.
    QCOMPARE(SettingsStore::checkedFileName(path), QString());
    QCOMPARE(fileBytes(path), large);
}

// A save that fails says so; once the cause is gone the next save says it worked
// and writes everything held, the values of the failed save too.
void TestSettingsStore::save_saysWhetherTheFileWasWritten()
{
    const QString folder = dir.filePath(QStringLiteral("blocked"));
    // A regular file at the folder's path means the store's file cannot be created there, so the
    // first save fails.
    writeBytes(folder, "a file where the folder belongs");
    const QString path = folder + QStringLiteral("/store.conf");
    SettingsStore store(path);
    store.setValue(QStringLiteral("book"), 54);
    QVERIFY(!store.save());
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    store.setValue(QStringLiteral("chapter"), 3);
    // book, set before the failed save, is still held and is written now along with chapter.
    QVERIFY(store.save());
    const QSettings saved(path, QSettings::NativeFormat);
    QCOMPARE(saved.value(QStringLiteral("book")).toInt(), 54);
    QCOMPARE(saved.value(QStringLiteral("chapter")).toInt(), 3);

    // A store kept in memory (no regular file at its path) never says it saved.
    SettingsStore inMemory(folder);
    inMemory.setValue(QStringLiteral("book"), 1);
    QVERIFY(!inMemory.save());
    // The value still reads back from memory.
    QCOMPARE(inMemory.value(QStringLiteral("book")).toInt(), 1);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSettingsStore)
#include "tst_settingsstore.moc"
