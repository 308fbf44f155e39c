/*
 * Exercises the window's reading features: reading aloud through a statically linked fake speech
 * engine that records what it is told to say, the options dialog, going to a typed reference, and
 * copying with a reference. init wipes the stored settings and the fake engine's log. It also
 * installs a message hook that collects every box into messages and answers Ok, so no dialog
 * blocks a test; cleanup removes that hook and the options-dialog hook. Tests that need the fake
 * engine pass its name to WindowSession. The helpers bookCode and show turn a full book name into
 * the code and testament that showChapter takes. select sets a text cursor across whole verse rows
 * of the chapter table, as a mouse drag would.
 */
#include "../speech/fakeengine.h"
#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/readaloud.h"
#include "display/dialogs.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/optionsdialog.h"
#include "search/searchbooksmenu.h"
#include "speech/enginespeaker.h"
#include "window/readinghub.h"

#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QtPlugin>

#include <cmath>
#include <unistd.h>

// Links in the statically built fake engine plugin so that an engine named FakeEngineName can be
// found.
Q_IMPORT_PLUGIN(FakeEnginePlugin)

namespace {
// The test speech engine's name (tests/speech/fakeengine.h).
const QString FakeEngineName = QStringLiteral("lumarisfake");

// Code of the book with this full name in the window's canon.
quint8 bookCode(const QString &name)
{
    // Built once on the first call and reused. The names are searched in order, and the 1-based
    // code of the first match is returned, or 0 when no name matches.
    static const CanonTables canon;
    for (int i = 0; i < CanonTables::BookCount; ++i) {
        if (canon.bookNames[i] == name)
            return quint8(i + 1);
    }
    return 0;
}

void show(MainWindow *window, const QString &book, quint8 chapter, quint8 verse = 1)
{
    // The testament comes from the code, so callers give only a book name, chapter and optional
    // verse.
    const quint8 code = bookCode(book);
    window->showChapter(CanonTables::testamentOf(code), code, chapter, verse);
}
} // namespace

// The reading features through the window: listening (with a speech engine that
// makes no sound), the options, going to a typed reference and copying with it.
class TestMainWindowReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listen_readsTheChapterMarkingEachVerse();
    void listen_togglesAndPauses();
    void listen_explainsAMissingEngine();
    void listen_showsThePreparationAtOnce();
    void listen_engineIsPreparedAfterTheFirstPaint();
    void listen_goesOnToTheNextChapterWhenChosen();
    void listen_readsTheChapterAsThePageNumbersIt();
    void options_applyToEveryWindowAndPersist();
    void options_cancelChangesNothing();
    void options_unsaved_saySoInsteadOfSaved_data();
    void options_unsaved_saySoInsteadOfSaved();
    void goTo_showsThePlace_data();
    void goTo_showsThePlace();
    void goTo_badReferenceKeepsThePlaceAndText_data();
    void goTo_badReferenceKeepsThePlaceAndText();
    void goTo_completesBookNames();
    void goingToAVerse_bringsItNearTheTop_data();
    void goingToAVerse_bringsItNearTheTop();
    void goTo_findsTheRowOfAVerseWithoutItsNumber();
    void goTo_fieldAndSearchFieldBothFitTheWindow_data();
    void goTo_fieldAndSearchFieldBothFitTheWindow();
    void copyWithReference_copiesSelectedVerses_data();
    void copyWithReference_copiesSelectedVerses();
    void copyWithReference_withoutSelectionSaysWhat();
    void copyWithReference_takesTheSelectedColumn_data();
    void copyWithReference_takesTheSelectedColumn();

private:
    static void select(MainWindow *window, int firstRow, int lastRow);
    // Message boxes captured by the hook installed in init, in the order they were raised.
    QList<Dialogs::Message> messages;
};

void TestMainWindowReading::init()
{
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
    messages.clear();
    FakeEngine::clearLog();
    // Every box is answered with Ok at once, so nothing modal waits for input.
    Dialogs::setMessageHook([this](const Dialogs::Message &m) {
        messages.append(m);
        return QMessageBox::Ok;
    });
}

void TestMainWindowReading::cleanup()
{
    // Both hooks are cleared, so the message hook, which captures this, does not outlive the test.
    Dialogs::setMessageHook({});
    OptionsDialog::setHook({});
}

void TestMainWindowReading::select(MainWindow *window, int firstRow, int lastRow)
{
    QTextDocument *document = window->textView()->document();
    QTextTable *table = nullptr;
    // The chapter's verses are laid out as rows of a table, so the first table found in the
    // document is the chapter.
    for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    QVERIFY(table);
    // Title rows come before the verse rows.
    const int offset = table->rows() - TranslationCatalogue::chapterVerses(
                                           window->mainObject()->tables, window->mainObject()->translations.first(),
                                           window->mainObject()->tables.chapterTable(false), window->state().book,
                                           window->state().chapter)
                                           .size();
    // The anchor goes to the start of the first column of the first row and the position to the
    // end of the last column of the last row, so whole rows are selected.
    QTextCursor cursor = table->cellAt(offset + firstRow - 1, 0).firstCursorPosition();
    cursor.setPosition(table->cellAt(offset + lastRow - 1, table->columns() - 1).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    window->textView()->setTextCursor(cursor);
}

void TestMainWindowReading::listen_readsTheChapterMarkingEachVerse()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    show(window, QStringLiteral("Йоан"), 1); // 51 verses
    // No ReadAloud object exists until Listen is first used.
    QVERIFY(!window->readAloud());           // nothing of the engine before the first use
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    QVERIFY(window->readAloud());
    QVERIFY(window->findChild<QAction *>(QStringLiteral("listenAct"))->isChecked());

    QList<int> marked;
    // Connected after triggering and still in time, because the wait below runs the event loop.
    // Each started verse number is collected.
    connect(window->readAloud(), &ReadAloud::verseStarted, window, [&](quint8, quint8, int verse) { marked << verse; });
    QVERIFY(QTest::qWaitFor([&] { return marked.contains(3); }, 20000));
    // The verse being read carries the mark.
    const QList<QTextEdit::ExtraSelection> marks = window->textView()->extraSelections();
    // Exactly one extra selection is present, marking the verse being read.
    QCOMPARE(marks.size(), 1);
    QVERIFY(marks.first().cursor.selectedText().contains(QStringLiteral(" 1:")));
    QVERIFY(window->statusBar()->currentMessage().startsWith(QStringLiteral("Чете се Йоан 1:")));

    QVERIFY(QTest::qWaitFor([&] { return !window->readAloud()->isActive(); }, 60000));
    QCOMPARE(marked.last(), 51);
    const QStringList said = FakeEngine::said();
    // Each verse is said separately: 51 entries for Йоан 1.
    QCOMPARE(said.size(), 51);
    // Cyrillic text in a Bulgarian voice, the verse number left out.
    QVERIFY2(said.first().startsWith(QStringLiteral("bg_BG|Fake Bulgarian|")) &&
                 !said.first().contains(QStringLiteral("1. ")),
             qPrintable(said.first()));
    // Without continueToNextChapter, reading stops at the chapter's end, unchecks Listen and
    // removes the mark.
    QCOMPARE(window->state().chapter, quint8(1)); // stopped at the chapter's end
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("listenAct"))->isChecked());
    QVERIFY(window->textView()->extraSelections().isEmpty());
}

void TestMainWindowReading::listen_togglesAndPauses()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    window->showChapter(1, 1, 1, 1);
    QAction *pause = window->findChild<QAction *>(QStringLiteral("pauseListenAct"));
    QVERIFY(!pause->isEnabled());
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // Pause is only meaningful once reading has started, so the test waits for Reading first.
    QVERIFY(QTest::qWaitFor([&] { return window->readAloud()->status() == ReadAloud::Status::Reading; }, 20000));
    QVERIFY(WindowSession::trigger(window, "pauseListenAct"));
    QCOMPARE(window->readAloud()->status(), ReadAloud::Status::Paused);
    QCOMPARE(pause->text(), QStringLiteral("Продължи"));
    const int verse = window->readAloud()->verse();
    QVERIFY(WindowSession::trigger(window, "pauseListenAct"));
    QCOMPARE(window->readAloud()->status(), ReadAloud::Status::Reading);
    // Reading may have moved on after resuming, so the verse is only required not to go back.
    QVERIFY(window->readAloud()->verse() >= verse);
    // The listen command again stops.
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    QCOMPARE(window->readAloud()->status(), ReadAloud::Status::Idle);
    QVERIFY(!pause->isEnabled());
    QVERIFY(messages.isEmpty());
}

void TestMainWindowReading::listen_explainsAMissingEngine()
{
    // With an engine name that matches nothing, Listen shows a box whose text is
    // EngineSpeaker::missingEngineText(). Reading stays inactive, Listen stays unchecked and the
    // place does not change.
    WindowSession session(1, {}, QStringLiteral("noSuchEngine"));
    MainWindow *window = session.open();
    show(window, QStringLiteral("Йоан"), 3, 16);
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // The box can come after the trigger returns, so the test waits for it.
    QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 20000));
    QCOMPARE(messages.first().title, QStringLiteral("Слушане"));
    QCOMPARE(messages.first().text, EngineSpeaker::missingEngineText());
    QVERIFY(!window->readAloud()->isActive());
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("listenAct"))->isChecked());
    QCOMPARE(window->state().chapter, quint8(3));
}

// The first Listen answers at once while the engine sets itself up: a lasting note
// in the status bar that a hovered menu (an empty status tip) does not wipe, and
// the action's tooltip.
void TestMainWindowReading::listen_showsThePreparationAtOnce()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    show(window, QStringLiteral("Йоан"), 1);
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // Straight after the trigger the engine is still being set up, so the status is Preparing
    // rather than Reading.
    QCOMPARE(window->readAloud()->status(), ReadAloud::Status::Preparing);
    auto *note = window->statusBar()->findChild<QWidget *>(QStringLiteral("listenPreparing"));
    QVERIFY(note);
    QVERIFY(note->isVisibleTo(window));
    QVERIFY(note->findChild<QLabel *>()->text() == QStringLiteral("Подготвяне на гласа…"));
    QVERIFY(!note->findChild<QProgressBar *>()->accessibleName().isEmpty());
    QAction *listen = window->findChild<QAction *>(QStringLiteral("listenAct"));
    QVERIFY(listen->isChecked());
    QVERIFY(listen->toolTip().startsWith(QStringLiteral("Подготвяне на гласа…")));
    // Hovering a menu sends a status tip event with empty text; the preparing note must stay
    // visible through it.
    QStatusTipEvent emptyTip{QString()};
    QApplication::sendEvent(window, &emptyTip);
    QVERIFY(note->isVisibleTo(window));

    QVERIFY(QTest::qWaitFor([&] { return window->readAloud()->status() == ReadAloud::Status::Reading; }, 20000));
    QVERIFY(!note->isVisibleTo(window));
    QCOMPARE(listen->toolTip(), QStringLiteral("Спира четенето на глас"));
    // Listen is triggered again to stop reading before the session ends.
    QVERIFY(WindowSession::trigger(window, "listenAct"));
}

// Once the first window is painted the engine is set up in the background, so the
// first Listen reads at once.
void TestMainWindowReading::listen_engineIsPreparedAfterTheFirstPaint()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    show(window, QStringLiteral("Йоан"), 1);
    // Asks for spare-window and speaker setup once this viewport is painted; nothing exists before
    // then.
    session.model->buildSpareWindowAfterPaint(window->textView()->viewport());
    ReadingHub *hub = ReadingHub::of(session.model);
    QVERIFY(!hub->existingSpeaker());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Half of PrepareSpeakerDelayMs after exposure, the speaker must still not exist.
    QTest::qWait(ReadingHub::PrepareSpeakerDelayMs / 2);
    QVERIFY(!hub->existingSpeaker()); // not while the window is starting
    QVERIFY(QTest::qWaitFor(
        [&] { return hub->existingSpeaker() && hub->existingSpeaker()->state() == Speaker::State::Ready; }, 20000));
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // Because the speaker is already Ready, Listen goes straight to Reading without a Preparing
    // phase.
    QCOMPARE(window->readAloud()->status(), ReadAloud::Status::Reading);
    QVERIFY(WindowSession::trigger(window, "listenAct"));
}

void TestMainWindowReading::listen_goesOnToTheNextChapterWhenChosen()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    ReaderOptions options;
    options.continueToNextChapter = true;
    // setOptions reports success, and the test requires it before going on.
    QVERIFY(ReadingHub::of(session.model)->setOptions(options));
    show(window, QStringLiteral("3 Йоан"), 1); // 15 verses, then Юда 1
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // Books are numbered in order, so the next book is 3 Йоан's code + 1. Reading must carry on
    // into its chapter 1 while staying active.
    QVERIFY(QTest::qWaitFor([&] { return window->state().book == bookCode(QStringLiteral("3 Йоан")) + 1; }, 30000));
    QCOMPARE(window->state().chapter, quint8(1));
    QVERIFY(window->readAloud()->isActive());
    QVERIFY(WindowSession::trigger(window, "listenAct"));
}

void TestMainWindowReading::options_applyToEveryWindowAndPersist()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *first = session.open();
    MainWindow *second = session.open();
    show(first, QStringLiteral("Йоан"), 3, 16);
    second->showChapter(1, 1, 1, 1);
    // The hook stands in for the dialog: it changes four options and returns true, as an accepted
    // dialog would.
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        ReaderOptions options = dialog.options();
        options.fontSize = 17;
        options.theme = ColourTheme::Dark;
        options.keepVerseNumbers = false;
        options.lineSpacing = 150;
        dialog.setOptions(options);
        return true;
    });
    QVERIFY(WindowSession::trigger(first, "optionsAct"));
    // The dark theme's background RgbColour is converted to a QColor for comparison with the
    // view's palette.
    const QColor darkBackground = [] {
        const RgbColour c = ReaderPalette::dark().background;
        return QColor(c.red, c.green, c.blue);
    }();
    for (MainWindow *window : {first, second}) {
        QCOMPARE(window->textView()->font().pointSize(), 17);
        QCOMPARE(window->textView()->palette().color(QPalette::Base), darkBackground);
        // A line spacing of 150 shows in the document's default style sheet as "150%".
        QVERIFY(window->textView()->document()->defaultStyleSheet().contains(QStringLiteral("150%")));
    }
    // The document keeps the light page for export and printing.
    QVERIFY(!first->textView()->document()->toHtml().contains(ReaderPalette::dark().background.css()));
    // Loaded back from the session's stored settings, which shows the options were saved as well
    // as applied.
    const ReaderOptions stored = ReaderOptionsCodec::load(session.settings.values());
    QCOMPARE(stored.fontSize, 17);
    QCOMPARE(stored.theme, ColourTheme::Dark);
    QVERIFY(!stored.keepVerseNumbers);
    QVERIFY(messages.isEmpty()); // no "Нереализирана" box any more
}

void TestMainWindowReading::options_cancelChangesNothing()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    const QFont before = window->textView()->font();
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        // The font size is changed inside the dialog, but the hook returns false as a cancelled
        // dialog would.
        dialog.findChild<QSpinBox *>(QStringLiteral("fontSize"))->setValue(30);
        return false;
    });
    QVERIFY(WindowSession::trigger(window, "optionsAct"));
    QCOMPARE(window->textView()->font(), before);
    // The stored font size stays at 0, which is what loading yields when none was written.
    QCOMPARE(ReaderOptionsCodec::load(session.settings.values()).fontSize, 0);
}

// Where the settings cannot be written, the options still apply for the run, and
// the status bar says they were not saved rather than that they were.
void TestMainWindowReading::options_unsaved_saySoInsteadOfSaved_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("read-only folder") << "read-only folder";
    QTest::newRow("a file where the folder belongs") << "file for folder";
    QTest::newRow("a folder where the file belongs") << "folder for file";
}

void TestMainWindowReading::options_unsaved_saySoInsteadOfSaved()
{
    QFETCH(QString, blocker);
    // Each row blocks writing the reader settings file in its own way: a read-only folder, a plain
    // file where the folder belongs, or a folder where the file belongs.
    const QString path = SettingsStore::readerPath();
    const QString folder = QFileInfo(path).path();
    // Both a folder and a file at the folder's path are removed before the parent is recreated, so
    // each row starts from the same state.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    // Owner write permission is restored before removal so that the read-only folder can be
    // deleted. The guard runs on every exit, including QSKIP and failed checks.
    auto restore = qScopeGuard([&] {
        QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder).removeRecursively();
        QFile::remove(folder);
    });
    if (blocker == QLatin1String("read-only folder")) {
        // Permission bits do not stop root, so the read-only case cannot block writing there.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    } else if (blocker == QLatin1String("file for folder")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // A directory is created at the file's own path.
        QVERIFY(QDir().mkpath(path));
    }
    WindowSession session(1);
    MainWindow *window = session.open();
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        dialog.findChild<QSpinBox *>(QStringLiteral("fontSize"))->setValue(17);
        return true;
    });
    QVERIFY(WindowSession::trigger(window, "optionsAct"));
    // The new font size is applied for this run even though it could not be saved.
    QCOMPARE(window->textView()->font().pointSize(), 17);
    const QString shown = window->statusBar()->currentMessage();
    QVERIFY2(shown.startsWith(QStringLiteral("Настройките не могат да бъдат записани във файла ")), qPrintable(shown));
    // The message names the file in the platform's native separators.
    QVERIFY(shown.contains(QDir::toNativeSeparators(path)));
}

void TestMainWindowReading::goTo_showsThePlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("orthodox");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    // Rows cover a full name, a lowercase abbreviation with a space instead of a colon, a chapter
    // alone (verse 1), an English name, and a psalm number read under Orthodox numbering after
    // pravNumerationAct.
    QTest::newRow("full name") << "Йоан 3:16" << false << "Йоан" << 3 << 16;
    QTest::newRow("abbreviation") << "1 кор 13 4" << false << "1 Коринтяни" << 13 << 4;
    QTest::newRow("chapter only") << "Мат 5" << false << "Матей" << 5 << 1;
    QTest::newRow("english") << "John 3:16" << false << "Йоан" << 3 << 16;
    QTest::newRow("orthodox psalm") << "Пс 22" << true << "Псалми" << 22 << 1;
}

void TestMainWindowReading::goTo_showsThePlace()
{
    QFETCH(QString, text);
    QFETCH(bool, orthodox);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    if (orthodox)
        QVERIFY(WindowSession::trigger(window, "pravNumerationAct"));
    window->showChapter(1, 1, 1, 1);
    QVERIFY(WindowSession::trigger(window, "goToReferenceAct"));
    window->referenceEdit()->setText(text);
    QTest::keyClick(window->referenceEdit(), Qt::Key_Return);
    QCOMPARE(window->state().book, bookCode(book));
    QCOMPARE(int(window->state().chapter), chapter);
    QCOMPARE(int(window->state().verse), verse);
    QVERIFY(window->windowTitle().contains(QString::number(chapter)));
}

// Going to a verse, by each of the ways a reader goes to one, shows its row once
// the window has settled: at the top when the chapter reaches far enough below
// it, and never with the page scrolled past its end.
void TestMainWindowReading::goingToAVerse_bringsItNearTheTop_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<bool>("atTheTop");
    QTest::newRow("typed reference") << "reference" << 119 << 150 << true;
    QTest::newRow("bookmark") << "bookmark" << 119 << 150 << true;
    QTest::newRow("new window") << "new window" << 119 << 150 << true;
    QTest::newRow("last verse of a long chapter") << "reference" << 119 << 176 << false;
    QTest::newRow("short chapter") << "reference" << 117 << 2 << false;
}

void TestMainWindowReading::goingToAVerse_bringsItNearTheTop()
{
    QFETCH(QString, way);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(bool, atTheTop);
    const quint8 psalms = bookCode(QStringLiteral("Псалми"));
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    // The window is shown and exposed first, so the viewport has a real height for the geometry
    // checks.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->showChapter(1, 1, 1, 1);
    MainWindow *shown = window;
    if (way == QLatin1String("reference")) {
        window->referenceEdit()->setText(QStringLiteral("Пс %1:%2").arg(chapter).arg(verse));
        QTest::keyClick(window->referenceEdit(), Qt::Key_Return);
    } else if (way == QLatin1String("bookmark")) {
        // Bookmark slot 0 is set to the place, and the panel's showRequested is emitted as a click
        // on it would.
        session.model->setBookmark(0, psalms, quint8(chapter), quint8(verse));
        emit window->bookmarkPanel()->showRequested(0);
    } else {
        // A spare window is built ahead and openInNewWindow shows the place in it, so the checks
        // below use that window.
        session.model->buildSpareWindow();
        shown = session.model->spareWindow;
        window->openInNewWindow(1, psalms, quint8(chapter), quint8(verse), false);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    // Lets queued layout and scrolling finish before the geometry is read.
    QCoreApplication::processEvents();
    QCOMPARE(int(shown->state().verse), verse);
    TextView *view = shown->textView();
    QTextTable *table = nullptr;
    for (QTextBlock block = view->document()->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    QVERIFY(table);
    int row = 0;
    // Finds the first row whose first cell contains "<verse>.".
    while (row < table->rows() &&
           !table->cellAt(row, 0).firstCursorPosition().block().text().contains(QStringLiteral("%1.").arg(verse)))
        ++row;
    QVERIFY(row < table->rows());
    const QRect place = view->cursorRect(table->cellAt(row, 0).firstCursorPosition());
    const int height = view->viewport()->height();
    // The verse's row must lie wholly inside the viewport.
    QVERIFY2(place.top() >= 0 && place.bottom() <= height,
             qPrintable(QStringLiteral("verse row at %1 of %2").arg(place.top()).arg(height)));
    if (atTheTop)
        QVERIFY2(place.top() < height / 4, qPrintable(QStringLiteral("verse row at %1").arg(place.top())));
    // The furthest sensible scroll is the document height, rounded up, less the viewport height,
    // never below 0. For example, a height of 1000.4 and a viewport of 600 give 401.
    const int end = std::max(0, int(std::ceil(view->document()->size().height())) - height);
    QVERIFY(view->verticalScrollBar()->value() <= end);
}

// The verse's row is the page's own, known when the chapter was drawn: a
// translation whose lines carry no verse number is gone to all the same.
void TestMainWindowReading::goTo_findsTheRowOfAVerseWithoutItsNumber()
{
    // Lines are "Стих без номер " followed by one 'x' per verse number, with no verse number, so
    // verse 16 ends in 16 x's.
    WindowSession session(1, [](int, FixtureShape &shape) {
        shape.text = [](int, int, int, int verse) { return QByteArray("Стих без номер ") + QByteArray(verse, 'x'); };
    });
    MainWindow *window = session.open();
    window->showChapter(1, 1, 1, 1);
    window->referenceEdit()->setText(QStringLiteral("Йоан 3:16"));
    QTest::keyClick(window->referenceEdit(), Qt::Key_Return);
    const QTextCursor cursor = window->textView()->textCursor();
    QVERIFY(cursor.currentTable());
    const QTextTableCell cell = cursor.currentTable()->cellAt(cursor);
    // Verse 16 is the sixteenth verse row, which is row HeaderRows + 15 counted from 0.
    QCOMPARE(cell.row(), ChapterRenderer::HeaderRows + 15);
    const QString text = cell.firstCursorPosition().block().text().trimmed();
    // Sixteen x's at the end confirm the cursor sits on verse 16's own text.
    QVERIFY2(text.endsWith(QStringLiteral(" ") + QString(16, QLatin1Char('x'))), qPrintable(text));
}

void TestMainWindowReading::goTo_badReferenceKeepsThePlaceAndText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown book") << "Хикс 3:16";
    QTest::newRow("chapter out of range") << "Йоан 22:1";
    QTest::newRow("verse out of range") << "Йоан 3:99";
}

void TestMainWindowReading::goTo_badReferenceKeepsThePlaceAndText()
{
    QFETCH(QString, text);
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    window->showChapter(1, 1, 2, 3);
    window->referenceEdit()->setText(text);
    QTest::keyClick(window->referenceEdit(), Qt::Key_Return);
    // A bad reference leaves the place (book 1, chapter 2) and the typed text as they were, and
    // puts a message in the status bar.
    QCOMPARE(window->state().book, quint8(1));
    QCOMPARE(window->state().chapter, quint8(2));
    QCOMPARE(window->referenceEdit()->text(), text);
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
}

void TestMainWindowReading::goTo_completesBookNames()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    QCompleter *completer = window->referenceEdit()->completer();
    QVERIFY(completer);
    completer->setCompletionPrefix(QStringLiteral("йо"));
    QStringList offered;
    // setCurrentRow returns false past the last completion, which ends the loop.
    for (int i = 0; completer->setCurrentRow(i); ++i)
        offered << completer->currentCompletion();
    QVERIFY2(offered.contains(QStringLiteral("Йоан")), qPrintable(offered.join(',')));
    // The lowercase prefix "йо" offers "Йоан", so matching ignores case; "Битие" does not match
    // and is not offered.
    QVERIFY(!offered.contains(QStringLiteral("Битие")));
}

void TestMainWindowReading::goTo_fieldAndSearchFieldBothFitTheWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ownRow");
    // At the default width the reference bar starts a row of its own; at 1600 it shares one.
    QTest::newRow("default width") << WindowState::DefaultSize.width() << true;
    QTest::newRow("wide") << 1600 << false;
}

// Neither field is squeezed to a sliver nor does the search menu go behind the
// overflow arrow: a narrow window gives both fields a row of their own.
void TestMainWindowReading::goTo_fieldAndSearchFieldBothFitTheWindow()
{
    QFETCH(int, width);
    QFETCH(bool, ownRow);
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    window->resize(width, WindowState::DefaultSize.height());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *referenceBar = window->findChild<QToolBar *>(QStringLiteral("referenceToolBar"));
    auto *searchBar = window->findChild<QToolBar *>(QStringLiteral("searchToolBar"));
    QVERIFY(referenceBar && searchBar);
    QCOMPARE(window->toolBarBreak(referenceBar), ownRow);
    // Retried until the layout settles after showing.
    QTRY_VERIFY(window->referenceEdit()->width() >= window->referenceEdit()->minimumWidth());
    QVERIFY2(window->searchEdit()->width() >= window->referenceEdit()->minimumWidth(),
             qPrintable(QString::number(window->searchEdit()->width())));
    // The search menu's button must exist and be visible, not moved into the toolbar's overflow.
    QWidget *searchButton = searchBar->widgetForAction(window->searchMenu()->menuAction());
    QVERIFY(searchButton && searchButton->isVisible());
}

void TestMainWindowReading::copyWithReference_copiesSelectedVerses_data()
{
    QTest::addColumn<bool>("keepNumbers");
    QTest::addColumn<QString>("expected");
    // %1 becomes the short name of Йоан. The selected verses are joined by spaces and followed by
    // the range and translation in parentheses.
    QTest::newRow("numbers kept") << true << "16. %1 3:16 17. %1 3:17 18. %1 3:18 (Йоан 3:16–18, Превод 1)";
    QTest::newRow("numbers dropped") << false << "%1 3:16 %1 3:17 %1 3:18 (Йоан 3:16–18, Превод 1)";
}

void TestMainWindowReading::copyWithReference_copiesSelectedVerses()
{
    QFETCH(bool, keepNumbers);
    QFETCH(QString, expected);
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    ReaderOptions options;
    options.keepVerseNumbers = keepNumbers;
    QVERIFY(ReadingHub::of(session.model)->setOptions(options));
    show(window, QStringLiteral("Йоан"), 3);
    select(window, 16, 18);
    QApplication::clipboard()->clear();
    QVERIFY(WindowSession::trigger(window, "copyWithReferenceAct"));
    QCOMPARE(QApplication::clipboard()->text(),
             expected.arg(CanonTables().bookShortNames[bookCode(QStringLiteral("Йоан")) - 1]));
    // Plain copying stays as it was: the selected text only.
    QVERIFY(WindowSession::trigger(window, "copyAct"));
    // Plain copying does not add the reference.
    QVERIFY(!QApplication::clipboard()->text().contains(QStringLiteral("(Йоан")));
}

void TestMainWindowReading::copyWithReference_withoutSelectionSaysWhat()
{
    WindowSession session(1, {}, FakeEngineName);
    MainWindow *window = session.open();
    show(window, QStringLiteral("Йоан"), 3);
    // The clipboard is filled beforehand, so finding it unchanged shows that nothing was copied.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(WindowSession::trigger(window, "copyWithReferenceAct"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("Маркирайте")));
}

void TestMainWindowReading::copyWithReference_takesTheSelectedColumn_data()
{
    // Given as-is to the second translation's fixture numbering.
    QTest::addColumn<QString>("secondNumbering"); // of "Превод 2"; "Превод 1" is Protestant
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right-hand column") << "1" << int(Numbering::Protestant) << "Йоан" << 3 << 1
                                       << "1. П2 Йоан 3:1 2. П2 Йоан 3:2 (Йоан 3:1–2, Превод 2)";
    // The window shows Orthodox Psalm 22, but column 0 holds Protestant Превод 1, whose verses are
    // 23:1–2. The reference therefore names 23:1–2 and adds the Orthodox 22:1–2 in parentheses.
    QTest::newRow("Orthodox numbering, Protestant column")
        << "2" << int(Numbering::Orthodox) << "Псалми" << 22 << 0
        << "1. П1 Псалми 23:1 2. П1 Псалми 23:2 (Псалми 23:1–2 (22:1–2 по православната номерация), "
           "Превод 1)";
}

void TestMainWindowReading::copyWithReference_takesTheSelectedColumn()
{
    QFETCH(QString, secondNumbering);
    QFETCH(int, choice);
    QFETCH(QString, book);
    QFETCH(int, chapter);
    QFETCH(int, column);
    QFETCH(QString, expected);
    const CanonTables canon;
    // Each translation's lines carry its own mark: "16. П2 Йоан 3:16".
    WindowSession session(2, [&](int number, FixtureShape &shape) {
        if (number == 2)
            shape.numbering = secondNumbering;
        const QByteArray mark = "П" + QByteArray::number(number);
        // canon is captured by reference and must outlive the session's use of this text. Each
        // line carries its translation's mark and its own chapter number, e.g. "16. П2 Йоан 3:16".
        shape.text = [&canon, mark](int, int bookCode, int ownChapter, int verse) {
            return QByteArray::number(verse) + ". " + mark + ' ' + canon.bookShortNames[bookCode - 1].toUtf8() + ' ' +
                   QByteArray::number(ownChapter) + ':' + QByteArray::number(verse);
        };
    });
    // Opens the window with both translations, giving two columns.
    MainWindow *window = session.open({0, 1});
    WindowSession::changeState(window, [choice](WindowState &state) { state.numbering = Numbering(choice); });
    show(window, book, quint8(chapter));

    // Verses 1 and 2 of the column, selected down the column as a drag would.
    QTextTable *table = nullptr;
    QTextDocument *document = window->textView()->document();
    for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    QVERIFY(table);
    int first = -1;
    for (int row = 0; row < table->rows() && first < 0; ++row) {
        // Verse 1 of the chosen column is the first row whose cell there starts with "1.".
        if (table->cellAt(row, column).firstCursorPosition().block().text().trimmed().startsWith(u"1."))
            first = row;
    }
    // Title rows come first, so verse 1 is never row 0.
    QVERIFY(first > 0);
    QTextCursor cursor = table->cellAt(first, column).firstCursorPosition();
    cursor.setPosition(table->cellAt(first + 1, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    window->textView()->setTextCursor(cursor);

    QApplication::clipboard()->clear();
    QVERIFY(WindowSession::trigger(window, "copyWithReferenceAct"));
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // Plain copying takes the same column's text.
    QVERIFY(WindowSession::trigger(window, "copyAct"));
    const QString plain = QApplication::clipboard()->text();
    // mid(3, 2) of the expected text is the column's own mark ("П1" or "П2"). The plain copy must
    // contain it and not the other column's mark.
    QVERIFY2(plain.contains(expected.mid(3, 2)) && !plain.contains(column == 0 ? u"П2" : u"П1"), qPrintable(plain));
}

void TestMainWindowReading::listen_readsTheChapterAsThePageNumbersIt()
{
    // An Orthodox window showing a Protestant translation alone: the page is
    // Psalm 22 of that translation, and so is what is read.
    const CanonTables canon;
    // Lines name the translation's own chapter, so the page showing "Псалми 22:1" shows that the
    // Orthodox window's Psalm 22 is chapter 22 of this translation.
    WindowSession session(
        1,
        [&](int, FixtureShape &shape) {
            shape.text = [&canon](int, int bookCode, int ownChapter, int verse) {
                return QByteArray::number(verse) + ". " + canon.bookShortNames[bookCode - 1].toUtf8() + ' ' +
                       QByteArray::number(ownChapter) + ':' + QByteArray::number(verse);
            };
        },
        FakeEngineName);
    MainWindow *window = session.open({0});
    WindowSession::changeState(window, [](WindowState &state) { state.numbering = Numbering::Orthodox; });
    show(window, QStringLiteral("Псалми"), 22);
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Псалми 22:1")));
    QVERIFY(WindowSession::trigger(window, "listenAct"));
    // Waits for the first verse to be said.
    QVERIFY(QTest::qWaitFor([] { return !FakeEngine::said().isEmpty(); }, 20000));
    const QString first = FakeEngine::said().first();
    // The spoken verse ends with the same "Псалми 22:1" as the page, so reading follows the
    // chapter the page shows.
    QVERIFY2(first.endsWith(QStringLiteral("Псалми 22:1")), qPrintable(first));
    QVERIFY(WindowSession::trigger(window, "listenAct"));
}

LUMARIS_TEST_MAIN(QApplication, TestMainWindowReading)
#include "tst_mainwindowreading.moc"
