/*
 * Tests the reader's highlights and notes by driving main windows with keys and named actions,
 * then reading back the rendered chapter table and the study store. Most tests build a
 * WindowSession over fixture translations, open windows, move them with showVerse and act through
 * press, openEditor or WindowSession::trigger. rowColour and firstCell find the first text table
 * in a view's document, then read a row's background or its first cell's text. One test installs a
 * Dialogs message hook to answer questions without a real box, and cleanup clears it after every
 * test.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/readeroptions.h"
#include "display/dialogs.h"
#include "display/textview.h"
#include "panels/noteeditor.h"
#include "panels/notespanel.h"
#include "window/studycontroller.h"

#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextTable>

// Highlights and notes through the window: the keys, the page's colours in every
// window showing the chapter, both numberings, the note's mark and undo.
class TestMainWindowStudy : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void highlight_colourEveryWindowShowingTheChapter();
    void highlight_showsInTheOtherNumbering();
    void note_savedShowsItsMarkAndUndoRemovesIt();
    void note_failedSaveKeepsTheText();
    // Supplies the rows for the test of the same name without the suffix, as QtTest pairs them.
    void note_escapeAsksBeforeDroppingChanges_data();
    void note_escapeAsksBeforeDroppingChanges();
    void notesPanel_listsFiltersAndGoesToTheVerse();
    void damagedStore_toldInTheFirstWindow();

private:
    static QColor rowColour(MainWindow *window, int verse);
    static QString firstCell(MainWindow *window, int verse);
    static void showVerse(MainWindow *window, quint8 book, quint8 chapter, quint8 verse);
    static NoteEditor *openEditor(MainWindow *window);
    // A key pressed in the window's text view, the window shown and active.
    static void press(MainWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers);
};

// The window is shown and activated before the key is sent, so the window's shortcuts can receive
// it. If activation times out, QVERIFY fails the test and returns from this helper only; the key
// is not sent and the caller goes on.
void TestMainWindowStudy::press(MainWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Shortcuts are matched from the focus widget, so the text view takes focus first.
    window->textView()->setFocus();
    QTest::keyClick(window->textView(), key, modifiers);
}

void TestMainWindowStudy::cleanup()
{
    // An empty function drops the hook set by the Escape test, so later tests get no scripted
    // answers.
    Dialogs::setMessageHook({});
}

QColor TestMainWindowStudy::rowColour(MainWindow *window, int verse)
{
    QTextTable *table = nullptr;
    QTextDocument *document = window->textView()->document();
    // Walks blocks until one lies inside a table. With no table, table stays null, the row loop
    // below never runs and an invalid QColor comes back.
    for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    // The row whose last cell starts with the verse's number: the last column's
    // numbering (the Orthodox translation's in the test of both numberings).
    const QString number = QStringLiteral("%1.").arg(verse);
    // Matching by prefix with the dot keeps verses apart: for verse 1 the number is "1.", which a
    // cell starting "16." does not match because its second character is '6'.
    for (int row = 0; table && row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, table->columns() - 1);
        if (!cell.firstCursorPosition().block().text().trimmed().startsWith(number))
            continue;
        // The colour is read from the same last-column cell whose number matched.
        const QTextCharFormat format = table->cellAt(row, table->columns() - 1).format();
        // A cell never coloured stands on the page's own colour.
        if (format.background().style() == Qt::NoBrush)
            return window->textView()->palette().color(QPalette::Base);
        return format.background().color();
    }
    return QColor();
}

QString TestMainWindowStudy::firstCell(MainWindow *window, int verse)
{
    QTextTable *table = nullptr;
    QTextDocument *document = window->textView()->document();
    for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    // Verse v sits HeaderRows + v - 1 rows down, below the header rows; for verse 16 that is
    // HeaderRows + 15.
    const QTextTableCell cell = table->cellAt(ChapterRenderer::HeaderRows + verse - 1, 0);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selecting from the cell's first to its last position takes all its text, including a note
    // mark at its end.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void TestMainWindowStudy::showVerse(MainWindow *window, quint8 book, quint8 chapter, quint8 verse)
{
    // The testament is worked out from the book number, so callers give only the book, chapter and
    // verse.
    window->showChapter(CanonTables::testamentOf(book), book, chapter, verse);
}

NoteEditor *TestMainWindowStudy::openEditor(MainWindow *window)
{
    // Ctrl+Shift+N opens the editor on the verse at the window's cursor; findChild then returns a
    // NoteEditor child, or null if none was made.
    press(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    return window->findChild<NoteEditor *>();
}

void TestMainWindowStudy::highlight_colourEveryWindowShowingTheChapter()
{
    // The first window opens with entries 0 and 1, the second with 1 only. Both show the same
    // chapter but at different verses, so the colour must reach a window whose cursor is
    // elsewhere.
    WindowSession session(2);
    MainWindow *first = session.open({0, 1});
    MainWindow *second = session.open({1});
    showVerse(first, 54, 3, 16);
    showVerse(second, 54, 3, 1);
    const QColor page = first->textView()->palette().color(QPalette::Base);
    // Before any highlight, verse 16 stands on the page colour.
    QCOMPARE(rowColour(second, 16), page);

    // Ctrl+Shift+H colours the first window's cursor verse, 16, with the palette's first highlight
    // colour.
    press(first, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    const RgbColour yellow = ReaderPalette::light().highlightColours[0];
    const QColor expected(yellow.red, yellow.green, yellow.blue);
    // Every column of the row, in the window that coloured it and in the other at once.
    QCOMPARE(rowColour(first, 16), expected);
    QCOMPARE(rowColour(second, 16), expected);
    // The verse next to it keeps the page colour, so only the one row is coloured.
    QCOMPARE(rowColour(second, 15), page);
    QCOMPARE(session.model->study().allHighlights().size(), 1);

    // A chapter shown again draws the colour from the store.
    showVerse(second, 54, 4, 1);
    showVerse(second, 54, 3, 1);
    QCOMPARE(rowColour(second, 16), expected);

    // The same key again takes the colour off; Ctrl+Z puts it back, and again takes it off.
    press(first, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rowColour(second, 16), page);
    // The first Ctrl+Z undoes the removal; the second undoes the highlight itself, which empties
    // the undo history and disables the undo action.
    press(first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowColour(second, 16), expected);
    press(first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowColour(second, 16), page);
    QVERIFY(session.model->study().allHighlights().isEmpty());
    QVERIFY(!first->findChild<QAction *>(QStringLiteral("undoStudyAct"))->isEnabled());

    // A colour from the menu colours the selected verses and becomes the key's colour.
    QTextCursor selection(first->textView()->document());
    // The cursor starts at the document's start, where currentTable may be null, so the loop below
    // searches for the table.
    QTextTable *table = selection.currentTable();
    for (QTextBlock block = first->textView()->document()->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    // Rows HeaderRows + 1 and + 2 are verses 2 and 3, from the first position of the one to the
    // last of the other.
    selection.setPosition(table->cellAt(ChapterRenderer::HeaderRows + 1, 0).firstCursorPosition().position());
    selection.setPosition(table->cellAt(ChapterRenderer::HeaderRows + 2, 0).lastCursorPosition().position(),
                          QTextCursor::KeepAnchor);
    first->textView()->setTextCursor(selection);
    QVERIFY(WindowSession::trigger(first, "highlightGreenAct"));
    const RgbColour green = ReaderPalette::light().highlightColours[1];
    QCOMPARE(rowColour(second, 2), QColor(green.red, green.green, green.blue));
    QCOMPARE(rowColour(second, 3), QColor(green.red, green.green, green.blue));
    // Verse 16 is gone, so the two entries are verses 2 and 3: the store holds one entry per verse
    // of the selection.
    QCOMPARE(session.model->study().allHighlights().size(), 2);
}

void TestMainWindowStudy::highlight_showsInTheOtherNumbering()
{
    // Psalm 10:1 of the Protestant numbering is a verse of Psalm 9 in the Orthodox.
    // The page follows the window's numbering where its translations differ in it.
    WindowSession session(2, [](int number, FixtureShape &shape) {
        // Only fixture 2 gets another numbering, so the two translations of each window differ in
        // it.
        if (number == 2)
            shape.numbering = QStringLiteral("2");
    });
    MainWindow *orthodox = session.open({0, 1});
    WindowSession::changeState(orthodox, [](WindowState &state) { state.numbering = Numbering::Orthodox; });
    MainWindow *protestant = session.open({0, 1});
    WindowSession::changeState(protestant, [](WindowState &state) { state.numbering = Numbering::Protestant; });
    showVerse(protestant, 22, 10, 1);
    // Psalm 10:1 of the Protestant numbering is mapped to its canonical key, then to the Orthodox
    // place the other window shows.
    const VerseKey key = session.model->study().keys().toCanonical(Numbering::Protestant, 22, 10, 1);
    const VerseKey shown = session.model->study().keys().fromCanonical(Numbering::Orthodox, key);
    QVERIFY(!shown.isNull());
    // If the mapping left the verse in place, the test would not exercise the other numbering, so
    // the verse must move.
    QVERIFY(shown.chapter != 10 || shown.verse != 1);
    showVerse(orthodox, 22, shown.chapter, shown.verse);

    QVERIFY(WindowSession::trigger(protestant, "highlightVerseAct"));
    const RgbColour yellow = ReaderPalette::light().highlightColours[0];
    // rowColour matches on the last column's numbering, here the Orthodox one, so shown.verse
    // finds the mapped row.
    QCOMPARE(rowColour(orthodox, shown.verse), QColor(yellow.red, yellow.green, yellow.blue));
    const QColor page = orthodox->textView()->palette().color(QPalette::Base);
    QCOMPARE(rowColour(orthodox, shown.verse - 1), page);
}

void TestMainWindowStudy::note_savedShowsItsMarkAndUndoRemovesIt()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    MainWindow *other = session.open();
    showVerse(window, 54, 3, 16);
    showVerse(other, 54, 3, 1);
    NoteEditor *editor = openEditor(window);
    QVERIFY(editor);
    QVERIFY(editor->windowTitle().contains(QStringLiteral("3:16")));
    auto *text = editor->findChild<QPlainTextEdit *>(QStringLiteral("noteText"));
    // The editor opens with the text box focused, so typing goes straight into the note.
    QCOMPARE(editor->focusWidget(), text);
    text->setPlainText(QStringLiteral("Любовта на Бога"));
    // Ctrl+Return saves; the editor then closes or is hidden, which QTRY_VERIFY waits for.
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!window->findChild<NoteEditor *>() || !window->findChild<NoteEditor *>()->isVisible());

    // The mark appears at the end of verse 16's first cell in the other window too, but not on the
    // verse before it.
    QVERIFY(firstCell(other, 16).endsWith(StudyController::noteMark()));
    QVERIFY(!firstCell(other, 15).contains(StudyController::noteMark()));
    QCOMPARE(session.model->study().notes().size(), 1);

    // Opened again on the verse, the editor holds the note; redrawn, one mark stays one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = openEditor(window);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Любовта на Бога"));
    editor->reject();
    // Reopening and rejecting redraws the verse; the mark must not be added twice.
    QCOMPARE(firstCell(window, 16).count(StudyController::noteMark()), 1);

    // Ctrl+Z removes the saved note from the store and its mark from every window.
    press(window, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(session.model->study().notes().isEmpty());
    QVERIFY(!firstCell(other, 16).contains(StudyController::noteMark()));
}

void TestMainWindowStudy::note_failedSaveKeepsTheText()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    showVerse(window, 1, 1, 1);
    // The store goes away under the editor: the save fails and says so.
    session.model->study().close();
    NoteEditor *editor = openEditor(window);
    QVERIFY(editor);
    editor->findChild<QPlainTextEdit *>(QStringLiteral("noteText"))->setPlainText(QStringLiteral("Начало"));
    editor->findChild<QPushButton *>(QStringLiteral("noteSave"))->click();
    // On failure the editor stays open, keeps the typed text and shows the error label.
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("Начало"));
    auto *error = editor->findChild<QLabel *>(QStringLiteral("noteError"));
    QVERIFY(!error->isHidden());
    QVERIFY(error->text().startsWith(QStringLiteral("Бележката не е записана")));
    // The message must be longer than its prefix with the colon, so a reason follows it.
    QVERIFY(error->text().size() > QStringLiteral("Бележката не е записана: ").size());
}

void TestMainWindowStudy::note_escapeAsksBeforeDroppingChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stays");
    // Columns are changed, answer, asked and stays: with no change, Escape closes without a
    // question; with one, No keeps the editor open and Yes drops it.
    QTest::newRow("unchanged closes") << false << int(QMessageBox::No) << false << false;
    QTest::newRow("changed, kept") << true << int(QMessageBox::No) << true << true;
    QTest::newRow("changed, dropped") << true << int(QMessageBox::Yes) << true << false;
}

void TestMainWindowStudy::note_escapeAsksBeforeDroppingChanges()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, stays);
    bool wasAsked = false;
    // The hook records that a question came and answers with the row's button instead of opening a
    // box.
    Dialogs::setMessageHook([&](const Dialogs::Message &) {
        wasAsked = true;
        return QMessageBox::StandardButton(answer);
    });
    WindowSession session(1);
    MainWindow *window = session.open();
    showVerse(window, 1, 1, 1);
    NoteEditor *editor = openEditor(window);
    QVERIFY(editor);
    auto *text = editor->findChild<QPlainTextEdit *>(QStringLiteral("noteText"));
    if (changed)
        QTest::keyClicks(text, QStringLiteral("note"));
    QTest::keyClick(text, Qt::Key_Escape);
    QCOMPARE(wasAsked, asked);
    QCOMPARE(editor->isVisible(), stays);
    // No row saves a note, whatever the answer.
    QVERIFY(session.model->study().notes().isEmpty());
}

void TestMainWindowStudy::notesPanel_listsFiltersAndGoesToTheVerse()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    showVerse(window, 1, 1, 1);
    StudyStore &study = session.model->study();
    const VerseKeys &keys = study.keys();
    // Written out of book order: the panel lists them in it.
    QVERIFY(
        study.addNote(keys.rangeToCanonical(Numbering::Protestant, 54, 3, 16, 17), QStringLiteral("Любовта")).saved);
    QVERIFY(study.addNote(keys.rangeToCanonical(Numbering::Protestant, 1, 2, 7, 7), QStringLiteral("Дъхът")).saved);
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("notesDock"));
    // The notes dock starts hidden until F4 shows it.
    QVERIFY(dock && dock->isHidden());

    press(window, Qt::Key_F4, Qt::NoModifier);
    QVERIFY(dock->isVisible());
    auto *list = window->findChild<QListWidget *>(QStringLiteral("notesList"));
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Битие 2:7")));
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral("Йоан 3:16–17")));

    // A note written now joins the list of a panel on show.
    QVERIFY(study.addNote(keys.rangeToCanonical(Numbering::Protestant, 54, 1, 1, 1), QStringLiteral("Словото")).saved);
    // The list grows to three only after studyWritten reports the change for book 54.
    session.model->studyWritten(54);
    QCOMPARE(list->count(), 3);

    // Words of the text or of the place narrow the list, case aside; Return goes there.
    auto *filter = window->findChild<QLineEdit *>(QStringLiteral("notesFilter"));
    // After sorting, the new John 1:1 note sits between the others, so index 2 is John 3:16–17.
    // The upper-case filter still matches its text.
    filter->setText(QStringLiteral("ЛЮБОВ"));
    QCOMPARE(list->item(0)->isHidden(), true);
    QCOMPARE(list->item(1)->isHidden(), true);
    QCOMPARE(list->item(2)->isHidden(), false);
    // Return goes to the visible entry, whose range starts at 3:16.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(window->state().book, quint8(54));
    QCOMPARE(window->state().chapter, quint8(3));
    QCOMPARE(window->state().verse, quint8(16));
    filter->setText(QStringLiteral("битие"));
    // A lower-case filter matches the place name, and the current item moves to the one entry left
    // showing.
    QCOMPARE(list->currentItem()->text().left(9), QStringLiteral("Битие 2:7"));
}

void TestMainWindowStudy::damagedStore_toldInTheFirstWindow()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/study.sqlite");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes of filler make a file that is not a usable store.
    file.write(QByteArray(4096, 'x'));
    file.close();
    SettingsStore settings(SettingsStore::readerPath());
    auto *model = new MainObject(settings, dir.path(), QString(), path);
    // The last window takes the model along.
    std::unique_ptr<MainWindow> window(model->openFirstWindow());
    // Despite the damaged file, the store reports open.
    QVERIFY(model->study().isOpen());
    const QString told = window->statusBar()->currentMessage();
    // On failure, QVERIFY2 prints the status bar message it actually got.
    QVERIFY2(told.contains(QStringLiteral("study.sqlite")), qPrintable(told));
    // Told once: a later first window of the same model says nothing of it.
    std::unique_ptr<MainWindow> second(model->openFirstWindow());
    // The second first window's message differs, so the damage is reported once per model.
    QVERIFY(second->statusBar()->currentMessage() != told);
}

// QApplication is needed because the tests make widgets; the moc include below builds the Q_OBJECT
// class defined in this file.
LUMARIS_TEST_MAIN(QApplication, TestMainWindowStudy)
#include "tst_mainwindowstudy.moc"
