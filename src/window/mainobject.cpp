/*
 * Holds what every reading window shares. At construction it fixes the program folder, takes the
 * testament colours from the light palette, scans the translation files, loads the bookmarks and
 * opens the study store; a failure message is kept for openFirstWindow to show once. Windows are
 * counted in and out. The first window's first paint, caught by an event filter, queues the
 * building of a hidden spare window, which takeSpareWindow later hands to a new window. Each page
 * is drawn by a ChapterRenderer made for that call over the shared tables and translations.
 * Bookmark changes are saved at once and announced by signal.
 */
#include "mainobject.h"

#include "core/chapterrenderer.h"
#include "core/readeroptions.h"
#include "core/settingsstore.h"
#include "display/dialogs.h"
#include "window/mainwindow.h"
#include "window/readinghub.h"

#include <QCoreApplication>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace {
// The settings key under which the bookmarks are stored in text form.
const char kBookmarkKey[] = "bookmark";
} // namespace

MainObject::MainObject(SettingsStore &store, const QString &programDir, const QString &engine, const QString &studyPath)
    : QWidget(nullptr)
    , settings(store)
    , speechEngine(engine)
{
    // Decided before the scan, which reads the translations from this folder.
    appDir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    spareWindow = nullptr;
    windowCount = 0;
    // The page's accents and row colours are the light palette's: one table for the
    // window and the options.
    const ReaderPalette light = ReaderPalette::light();
    const auto colour = [](const RgbColour &rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    otColor = colour(light.oldTestamentAccent);
    ntColor = colour(light.newTestamentAccent);
    otRowColor = colour(light.oldTestamentVerseRow);
    ntRowColor = colour(light.newTestamentVerseRow);
    // The canon tables are built by the tables' own constructor above, before the scan.
    translations = TranslationCatalogue::scanApplicationDir(appDir, tables);
    // The bookmarks are parsed against the tables, so this call comes after them.
    loadBookmarks();
    studyStore = std::make_unique<StudyStore>(tables);
    const StudyStore::OpenResult opened = studyStore->open(studyPath.isEmpty() ? StudyStore::defaultPath() : studyPath);
    // For any other status the message stays empty, and openFirstWindow shows nothing.
    if (opened.status == StudyStore::OpenStatus::SetAside || opened.status == StudyStore::OpenStatus::Failed)
        studyOpenMessage = opened.message;
}

MainObject::~MainObject()
{
    // The pointer is cleared before the delete, so spareWindow never names a window that is being
    // destroyed.
    if (spareWindow) {
        MainWindow *spare = spareWindow;
        spareWindow = nullptr;
        delete spare;
    }
    TranslationCatalogue::closeAll(translations);
}

void MainObject::incrementWindowCount()
{
    ++windowCount;
}

void MainObject::decrementWindowCount()
{
    // The count never goes below zero; an extra decrement leaves it at 0.
    if (windowCount > 0)
        --windowCount;
}

void MainObject::buildSpareWindow()
{
    // Only one spare window exists at a time; calling this while one is waiting does nothing.
    if (!spareWindow)
        spareWindow = new MainWindow(this);
}

void MainObject::buildSpareWindowAfterPaint(QWidget *firstWindow)
{
    // Held in a QPointer, so if this window is deleted before it paints, the pointer becomes null
    // and no paint matches.
    awaitedPaint = firstWindow;
    firstWindow->installEventFilter(this);
}

MainWindow *MainObject::openFirstWindow()
{
    auto *window = new MainWindow(this);
    incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    if (!studyOpenMessage.isEmpty())
        window->statusBar()->showMessage(std::exchange(studyOpenMessage, QString()));
    return window;
}

MainWindow *MainObject::takeSpareWindow()
{
    // Builds the spare now if the paint-triggered build has not run yet. Clearing spareWindow
    // passes ownership to the caller, so the next call builds a fresh one.
    buildSpareWindow();
    MainWindow *spare = spareWindow;
    spareWindow = nullptr;
    return spare;
}

bool MainObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == awaitedPaint) {
        // The filter is removed at once, so only the first paint starts the build and later paints
        // pass straight through.
        awaitedPaint->removeEventFilter(this);
        awaitedPaint = nullptr;
        // Queued, so the paint under way reaches the screen first.
        QTimer::singleShot(0, this, &MainObject::buildSpareWindow);
        // The speech engine's set-up is also put off until after the first paint.
        ReadingHub::of(this)->prepareSpeakerLater();
    }
    // The base result is returned, so the paint itself goes on as usual.
    return QWidget::eventFilter(watched, event);
}

bool MainObject::renderChapter(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter,
                               QString &title, QString &html, ChapterPage *page) const
{
    // A new renderer is made for each call, so no page state is kept between calls.
    return ChapterRenderer(tables, translations, appDir).render(activeTrs, numbering, book, chapter, title, html, page);
}

ChapterPage MainObject::chapterPage(const QBitArray &activeTrs, Numbering numbering, quint8 book, quint8 chapter) const
{
    return ChapterRenderer(tables, translations, appDir).page(activeTrs, numbering, book, chapter);
}

const quint8 *MainObject::displayTable(const QBitArray &activeTrs, Numbering numbering) const
{
    return ChapterRenderer(tables, translations, appDir).displayTable(activeTrs, numbering);
}

void MainObject::rescanTranslations()
{
    QList<TranslationEntry> scanned = TranslationCatalogue::scanApplicationDir(appDir, tables);
    QList<int> newIndexOfOld;
    newIndexOfOld.reserve(translations.size());
    for (const TranslationEntry &old : std::as_const(translations)) {
        int found = -1;
        // Matched by file path. Example: old [A, B] and a scan that finds [B, C, A] give
        // newIndexOfOld [2, 0]; a file no longer found gives -1.
        for (int i = 0; i < scanned.size() && found < 0; ++i) {
            if (scanned.at(i).path == old.path)
                found = i;
        }
        // An unchanged file keeps its open handle and index; a rewritten one (an
        // update) is the newly scanned entry.
        if (found >= 0 && TranslationCatalogue::isUnchanged(old))
            scanned[found] = old;
        newIndexOfOld.append(found);
    }
    // A shallow copy keeps the old entries where they are while the windows move
    // their pointers and check marks over.
    const QList<TranslationEntry> previous = translations;
    // The catalogue is replaced before the signal, so windows reading translations in their
    // handlers see the new list.
    translations = std::move(scanned);
    emit translationsRescanned(previous, newIndexOfOld);
}

bool MainObject::saveSettings(QWidget *parent)
{
    // Every failed save returns false, but toldSaveFailure lets the warning appear only for the
    // first failure.
    if (settings.save())
        return true;
    if (toldSaveFailure)
        return false;
    toldSaveFailure = true;
    const QString file = settings.path();
    Dialogs::warning(parent, QStringLiteral("Lumaris"),
                     tr("Настройките не могат да бъдат записани във файла %1.\n"
                        "Положението на прозореца и отметките няма да бъдат запазени. "
                        "Проверете дали папката позволява запис и дали дискът не е пълен.")
                         .arg(QDir::toNativeSeparators(file)));
    return false;
}

void MainObject::loadBookmarks()
{
    const QString value = settings.value(QString::fromLatin1(kBookmarkKey), BookmarkCodec::defaultValue()).toString();
    bookmarks = BookmarkCodec::parse(value, tables);
}

void MainObject::setBookmark(quint8 slot, quint8 book, quint8 chapter, quint8 verse)
{
    // A window restored from a damaged store can stand on a place outside the canon;
    // a slot filled with it would name nothing, so it is not filled.
    if (slot >= BookmarkCodec::SlotCount || !tables.hasChapter(book, chapter))
        return;
    // Safe to index here because the slot was checked against SlotCount above.
    Bookmark &bookmark = bookmarks[slot];
    bookmark.book = book;
    bookmark.chapter = chapter;
    // A verse of 0 is stored as verse 1.
    bookmark.verse = verse == 0 ? 1 : verse;
    bookmark.label = BookmarkCodec::filledLabel(tables, bookmark);
    emit addBookmark(slot, bookmark.label, CanonTables::testamentOf(book));
    saveBookmarks();
}

void MainObject::clearBookmark(quint8 slot)
{
    if (slot >= BookmarkCodec::SlotCount)
        return;
    Bookmark &bookmark = bookmarks[slot];
    // Zero book, chapter and verse mark the slot as empty.
    bookmark.book = 0;
    bookmark.chapter = 0;
    bookmark.verse = 0;
    bookmark.label = BookmarkCodec::emptyLabel();
    emit removeBookmark(slot, bookmark.label);
    saveBookmarks();
}

void MainObject::saveBookmarks()
{
    settings.setValue(QString::fromLatin1(kBookmarkKey), BookmarkCodec::format(bookmarks));
    // Passed no parent, so a failure warning shows without an owning window.
    saveSettings(nullptr);
}
