/*
 * Checks the model shared by the reader windows. Building it from a translations folder must set
 * its colours, book-name tables and a one-entry catalogue, and let it render chapters. Bookmarks
 * must load from the stored `bookmark` string, change with a signal for each change, and save back
 * to that string. The model must delete itself and its spare window once the last counted window
 * goes. init() empties the stored settings and makes a fresh temporary folder with a translations
 * subfolder, so no test sees another's files or bookmarks. Two tests compare the store's file with
 * the one QSettings uses and put a FIFO in its place.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/chapterrenderer.h"
#include "display/dialogs.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QBitArray>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>

#include <sys/stat.h>

class TestMainObject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void construction_setsColoursTablesAndCatalogue();
    void bookmarks_loadSetClearAndSave();
    void lastWindow_deletesModelAndSpareOnce();
    void settingsFile_isTheStoresFile();
    void settingsFifo_isNotOpened();

private:
    // Replaced in init() for every test; its translations subfolder holds the files the model
    // finds, so the catalogue counts only what a test writes there.
    QScopedPointer<QTemporaryDir> dir;
    // Rebuilt in init() after the stored values are cleared, so each model starts over an empty
    // store.
    std::unique_ptr<SettingsStore> settings;
};

void TestMainObject::init()
{
    dir.reset(new QTemporaryDir);
    QDir(dir->path()).mkdir(QStringLiteral("translations"));
    // Both the default and the named settings are emptied before the store is built, so bookmarks
    // and values from an earlier test or run cannot leak in.
    QSettings().clear();
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
    settings = std::make_unique<SettingsStore>(SettingsStore::readerPath());
}

void TestMainObject::construction_setsColoursTablesAndCatalogue()
{
    CanonTables canon;
    FixtureShape shape;
    shape.lineCount = 100;
    // One generated translation of 100 lines; the catalogue size of 1 checked below counts exactly
    // this file.
    QVERIFY(FixtureWriter::write(dir->path() + QStringLiteral("/translations/translation.7"), canon, shape));
    MainObject model(*settings, dir->path());
    QCOMPARE(model.appDir, dir->path());
    QCOMPARE(model.otColor, QColor(0, 108, 216));
    QCOMPARE(model.ntColor, QColor(223, 0, 0));
    QCOMPARE(model.otRowColor, QColor(232, 243, 255));
    QCOMPARE(model.ntRowColor, QColor(255, 240, 240));
    QCOMPARE(model.windowCount, 0u);
    QVERIFY(!model.closing);
    QVERIFY(!model.spareWindow);
    QCOMPARE(model.translations.size(), 1);
    // bookNames is indexed from 0 while books are numbered from 1: index 0 holds book 1 and index
    // 76 holds book 77.
    QCOMPARE(model.bookNames[0], QStringLiteral("Битие"));
    QCOMPARE(model.bookShortNames[76], QStringLiteral("Откровение"));

    // One bit per catalogue position, 99 in all; bit 0 picks the single installed file, so a
    // chapter page titled with book 1, chapter 1 comes back.
    QBitArray bits(99);
    bits.setBit(0);
    QString title;
    QString html;
    ChapterPage page;
    QVERIFY(model.renderChapter(bits, Numbering::Protestant, 1, 1, title, html, &page));
    QCOMPARE(title, QStringLiteral("Битие 1"));
    QCOMPARE(page.kind, ChapterPage::Kind::Chapter);
    // With nothing chosen the page explains why; the window knows it by its kind.
    QVERIFY(model.renderChapter(QBitArray(99), Numbering::Protestant, 1, 1, title, html, &page));
    QCOMPARE(page.kind, ChapterPage::Kind::Explanation);

    quint8 t = 1;
    quint8 b = 77;
    quint8 c = 22;
    // Stepping on from book 77, chapter 22 wraps round to book 1.
    model.nextChapter(t, b, c);
    QCOMPARE(b, quint8(1));
}

void TestMainObject::bookmarks_loadSetClearAndSave()
{
    QSettings store(QStringLiteral("velmora"), QStringLiteral("Lumaris"));
    // Nine slots joined by ^, each book.chapter.verse, with 0.0.0 for an empty slot; only the
    // first slot is filled here.
    store.setValue(QStringLiteral("bookmark"), QStringLiteral("1.1.1^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0"));
    store.sync();

    MainObject model(*settings, dir->path());
    QCOMPARE(model.bookmarks[0].book, quint8(1));
    QSignalSpy added(&model, &MainObject::addBookmark);
    QSignalSpy removed(&model, &MainObject::removeBookmark);

    // Slot 2 gets book 54, chapter 3, verse 16; the signal carries the slot first and the tooltip
    // text second, and only the third field of the stored string changes.
    model.setBookmark(2, 54, 3, 16);
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.at(0).at(0).value<quint8>(), quint8(2));
    QCOMPARE(added.at(0).at(1).toString(),
             QStringLiteral("Йоан 3:16\nЛяв бутон - показва отметката\nДесен бутон - изтрива отметката"));
    QCOMPARE(added.at(0).at(2).value<quint8>(), quint8(2));
    // A separate QSettings object only sees what the model wrote once it syncs.
    store.sync();
    QCOMPARE(store.value(QStringLiteral("bookmark")).toString(),
             QStringLiteral("1.1.1^0.0.0^54.3.16^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0"));

    // Clearing slot 0 emits removeBookmark once and resets the first field to 0.0.0, leaving slot
    // 2 as it was.
    model.clearBookmark(0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toString(), QStringLiteral("Добави отметка"));
    store.sync();
    QCOMPARE(store.value(QStringLiteral("bookmark")).toString(),
             QStringLiteral("0.0.0^0.0.0^54.3.16^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0"));
}

void TestMainObject::settingsFile_isTheStoresFile()
{
    // The store's path must be the very file QSettings uses for these organisation and application
    // names, so tests may write through either.
    QCOMPARE(SettingsStore::readerPath(), QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).fileName());
    QCOMPARE(settings->values().fileName(), SettingsStore::readerPath());
}

// A FIFO where the settings file belongs would block the start inside QSettings:
// it is left alone, the bookmarks start empty and a save goes nowhere.
void TestMainObject::settingsFifo_isNotOpened()
{
    // The path is taken first so a FIFO can be put in the place of the settings file.
    const QString path = QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).fileName();
    QFile::remove(path);
    // mkfifo fails on an existing path, hence the remove just before.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    auto removeFifo = qScopeGuard([&] { QFile::remove(path); });
    SettingsStore fifoStore(SettingsStore::readerPath());
    // An empty file name shows that no QSettings was opened on the FIFO.
    QCOMPARE(fifoStore.values().fileName(), QString());
    // The bookmark cannot be stored: the reader says so once instead of waiting on a box.
    QStringList warnings;
    Dialogs::setMessageHook([&warnings](const Dialogs::Message &message) {
        warnings.append(message.text);
        return QMessageBox::Ok;
    });
    auto removeHook = qScopeGuard([] { Dialogs::setMessageHook({}); });
    MainObject model(fifoStore, dir->path());
    // Nothing was read, so the first slot is empty.
    QCOMPARE(model.bookmarks[0].book, quint8(0));
    model.setBookmark(1, 1, 1, 1);
    // The bookmark is still kept in memory even though it cannot be saved.
    QCOMPARE(model.bookmarks[1].book, quint8(1));
    // Zero or one warning passes.
    QVERIFY(warnings.size() <= 1);
    struct stat status {
    };
    // lstat looks at the path itself: after the save attempt it must still be a FIFO.
    QVERIFY(::lstat(QFile::encodeName(path).constData(), &status) == 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestMainObject::lastWindow_deletesModelAndSpareOnce()
{
    // Deleted by the windows, not by this test; the QPointer shows when it goes.
    auto *model = new MainObject(*settings, dir->path());
    QPointer<MainObject> watch(model);
    auto *first = new MainWindow(model);
    // Each constructed window is counted by hand; the spare window is built but not counted, so
    // the count reaches 2, not 3.
    model->incrementWindowCount();
    model->buildSpareWindow();
    QPointer<MainWindow> spare(model->spareWindow);
    auto *second = new MainWindow(model);
    model->incrementWindowCount();
    QCOMPARE(model->windowCount, 2u);

    // Deleting one of two windows lowers the count to 1 and leaves the model alive.
    delete first;
    QVERIFY(watch);
    QCOMPARE(model->windowCount, 1u);
    // Deleting the last counted window takes the model and its spare window with it, so both
    // QPointers turn null.
    delete second;
    QVERIFY(!watch);
    QVERIFY(!spare);
}

LUMARIS_TEST_MAIN(QApplication, TestMainObject)
#include "tst_mainobject.moc"
