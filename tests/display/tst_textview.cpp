/*
 * Drives a TextView inside a real, shown MainWindow through clicks, key presses and direct calls,
 * then checks the results in the document's table cells, the window's state, the highlighter's
 * rules and the accessible text. The helpers in the anonymous namespace find text with
 * QTextDocument::find, click just right of the match, and read each cell's background so that a
 * row's tint can be compared as a list of colours. Each test builds its own WindowSession and
 * opens a window for a list of translation indexes. Most tests call showChapter before pressing,
 * because pageTable finds the verse table through the header text "Превод". init clears the stored
 * settings, so no test sees state left by an earlier one.
 */
#include "common/planplace.h"
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace {
// Expected tints for a marked verse row. The testament of the chapter on screen chooses between
// them, as the third data row of press_tintsRowAndMakesVerseCurrent shows.
const QColor kOtRow(232, 243, 255);
const QColor kNtRow(255, 240, 240);

// A cursor at the start of the first occurrence of `text` in the view.
QTextCursor cursorAt(TextView *view, const QString &text)
{
    // find returns the match as a selection, or a null cursor when the text is absent. Collapsing
    // to selectionStart leaves the cursor before the match's first character, and a miss stays
    // null for the caller to test.
    QTextCursor cursor = view->document()->find(text);
    cursor.setPosition(cursor.selectionStart());
    return cursor;
}

// Clicks the view at the first occurrence of text. The caret is set and scrolled into view first,
// so the click point is on screen. The two-pixel shift moves the point off the caret's boundary
// and into the text that follows it.
void press(TextView *view, const QString &text)
{
    const QTextCursor cursor = cursorAt(view, text);
    // QVERIFY2 returns only from this helper. The calling test is marked failed but goes on
    // running its own lines.
    QVERIFY2(!cursor.isNull(), qPrintable(text));
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    const QPoint at = view->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Background of every cell of a row, or the invalid colour for a cell without one.
QList<QColor> rowColours(QTextTable *table, int row)
{
    QList<QColor> colours;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextCharFormat format = table->cellAt(row, column).format();
        // A cell with no BackgroundBrush yields an invalid QColor, so a cell that was never
        // painted does not compare equal to white.
        colours << (format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor());
    }
    return colours;
}

// Rows whose cells carry a tint other than white.
QList<int> tintedRows(QTextTable *table)
{
    QList<int> rows;
    for (int row = 0; row < table->rows(); ++row) {
        // Only column 0 is read. A row counts as tinted when its first cell has a valid background
        // that is not white.
        const QColor colour = rowColours(table, row).first();
        if (colour.isValid() && colour != QColor(Qt::white))
            rows << row;
    }
    return rows;
}

QTextTable *pageTable(TextView *view)
{
    // The cell holding the first "Превод" is in the header of the page's verse table. The result
    // is null when that text is not inside a table.
    return cursorAt(view, QStringLiteral("Превод")).currentTable();
}
} // namespace

// Each private slot is a QTest case. A slot with a _data twin runs once for each row that the twin
// adds.
class TestTextView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pageProtocol_resetsAndInsertsAfterContent();
    void press_tintsRowAndMakesVerseCurrent_data();
    void press_tintsRowAndMakesVerseCurrent();
    void pressOnHeader_clearsTintKeepsVerse();
    void darkPage_untintedRowTakesThePageBackground();
    void dragRelease_clearsTintKeepsMark();
    void newPage_forgetsTintedRow();
    void colouredRow_markMixesAndLeavesTheColour();
    void longPageAfterLongPage_keepsTheScrollBar();
    void cellsOfSeveralBlocks_rowFromCellUnderCursor();
    void tableWithoutTranslations_pressIsSafe();
    void resultsPage_pressTintsNothing();
    void findOnLongPage_keepsPlace();
    void altArrows_stepTheMarkAndTheCaret_data();
    void altArrows_stepTheMarkAndTheCaret();
    void accessibleText_hasNoFrameMarks();
    void focus_drawsAFrame();
    void returnOnResultLine_opensIt_data();
    void returnOnResultLine_opensIt();
    void returnOnLink_activatesIt();

private:
    MainWindow *shownWindow(WindowSession &session, const QList<int> &translations);
};

void TestTextView::init()
{
    // Clears the application's persisted settings before every test, so reading mode, verse and
    // other window state do not carry over between cases.
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
}

// Opens a window for the given translation indexes at 900 by 700 and waits for it to be exposed.
// It returns null when that wait fails, so every caller must check the result before using it.
MainWindow *TestTextView::shownWindow(WindowSession &session, const QList<int> &translations)
{
    MainWindow *window = session.open(translations);
    window->resize(900, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// Runs without showing the window. It checks that resetPage empties the document but keeps the
// same Highlighter object, and that the insert calls append after the existing content.
void TestTextView::pageProtocol_resetsAndInsertsAfterContent()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    TextView *view = window->textView();
    Highlighter *highlighter = view->highlighter;
    QVERIFY(highlighter);
    QVERIFY(view->isReadOnly());
    QVERIFY(!view->acceptRichText());
    QVERIFY(!view->document()->isUndoRedoEnabled());

    // setPageKind writes the page kind into the window's state as well as the view.
    view->setPageKind(PageKind::Results);
    QCOMPARE(window->state().pageKind, PageKind::Results);
    view->resetPage();
    QVERIFY(view->document()->isEmpty());
    QCOMPARE(view->highlighter, highlighter);
    // A results page marks no verse.
    QCOMPARE(highlighter->ruleList().size(), 3);

    view->setPlainText(QStringLiteral("Битие 1:1. ред"));
    view->insertPageText(QStringLiteral(" и след него"));
    view->insertPageHtml(QStringLiteral("<b>край</b>"));
    // Both inserts land at the end, in call order, and neither adds a separator, so "него" and
    // "край" run together.
    QCOMPARE(view->toPlainText(), QStringLiteral("Битие 1:1. ред и след негокрай"));
    // Text added by insertPageText is not bold, although bold HTML is inserted after it.
    QCOMPARE(cursorAt(view, QStringLiteral("след")).charFormat().fontWeight(), int(QFont::Normal));

    view->setPageKind(PageKind::Text);
    view->resetPage();
    // On a text page, resetPage makes the verse-mark rule the highlighter's last rule, which is
    // the rule the press tests read.
    QVERIFY(highlighter->ruleList().last().isVerseMark);
}

void TestTextView::press_tintsRowAndMakesVerseCurrent_data()
{
    QTest::addColumn<int>("readingMode");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("testament");
    QTest::addColumn<QColor>("tint");

    // readingMode is cast straight to ReadingMode. The book and testament columns set the page and
    // the state separately.
    QTest::newRow("normal reading, Old Testament") << 1 << 1 << 1 << kOtRow;
    QTest::newRow("normal reading, New Testament") << 1 << 51 << 2 << kNtRow;
    // The plan's chapter on screen decides, not the testament of the reading position.
    QTest::newRow("systematic reading follows the plan chapter's testament") << 2 << 51 << 1 << kNtRow;
}

void TestTextView::press_tintsRowAndMakesVerseCurrent()
{
    QFETCH(int, readingMode);
    QFETCH(int, book);
    QFETCH(int, testament);
    QFETCH(QColor, tint);

    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    // showChapter takes testament, book, chapter and verse, so the chapter opens with verse 1
    // current.
    window->showChapter(CanonTables::testamentOf(book), quint8(book), 1, 1);
    // planPlace gives the systematic-reading group and position of this book's chapter 1. In
    // systematic mode the plan therefore points at the chapter on screen.
    const auto [group, place] = planPlace(window->mainObject()->tables, book, 1);
    // The state is set after showChapter, so its testament can disagree with the page. The third
    // data row relies on that.
    WindowSession::changeState(window, [&](WindowState &state) {
        state.readingMode = ReadingMode(readingMode);
        state.testament = quint8(testament);
        state.sysReadGroup = group;
        state.sysReadChapter = place;
    });
    // bookShortNames is indexed from zero while book numbers start at one.
    const QString reference = window->mainObject()->bookShortNames[book - 1] + QStringLiteral(" 1:3");

    press(window->textView(), reference);
    QTextTable *table = pageTable(window->textView());
    QVERIFY(table);
    // Two header rows, then verses 1, 2, 3.
    QCOMPARE(rowColours(table, 4), QList<QColor>({tint, tint}));
    // Exactly one row is tinted, with the expected colour in both translation columns.
    QCOMPARE(tintedRows(table), QList<int>({4}));
    // In normal reading the press moves verse. In other modes it moves sysReadVerse and leaves
    // verse at 1, where showChapter put it.
    QCOMPARE(window->state().readingMode == ReadingMode::Normal ? window->state().verse : window->state().sysReadVerse,
             quint8(3));
    if (window->state().readingMode != ReadingMode::Normal)
        QCOMPARE(window->state().verse, quint8(1));
    // The verse-mark pattern is rebuilt for the pressed verse. For verse 3 it matches a non-space,
    // a space, "3" and a dot.
    QCOMPARE(window->textView()->highlighter->ruleList().last().pattern.pattern(), QStringLiteral("[^ ] 3\\."));

    // Verse 5 is row 6 (two header rows plus five), and the tint leaves row 4.
    press(window->textView(), QStringLiteral(" 1:5"));
    QCOMPARE(tintedRows(table), QList<int>({6}));
}

void TestTextView::pressOnHeader_clearsTintKeepsVerse()
{
    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    window->showChapter(1, 1, 1, 1);
    press(window->textView(), QStringLiteral("Битие 1:3"));
    // "Превод 2" sits in the header row, so this press yields no verse.
    press(window->textView(), QStringLiteral("Превод 2"));
    QTextTable *table = pageTable(window->textView());
    QVERIFY(tintedRows(table).isEmpty());
    QCOMPARE(window->state().verse, quint8(3));
}

// A row that loses its tint goes back to the page's own background, not to white:
// on a dark page a white row would hide its light text.
void TestTextView::darkPage_untintedRowTakesThePageBackground()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    const QColor dark(30, 30, 30);
    QPalette palette = view->palette();
    // Only Base is changed, and it is changed before the chapter is built. The row that loses its
    // tint must take exactly this colour.
    palette.setColor(QPalette::Base, dark);
    view->setPalette(palette);
    window->showChapter(1, 1, 1, 1);
    press(view, QStringLiteral("Битие 1:3"));
    press(view, QStringLiteral("Битие 1:5"));
    QTextTable *table = pageTable(view);
    QVERIFY(table);
    // With one translation the table has one column, so each row gives a single colour.
    QCOMPARE(rowColours(table, 4), QList<QColor>({dark}));
    QCOMPARE(rowColours(table, 6), QList<QColor>({kOtRow}));
}

void TestTextView::dragRelease_clearsTintKeepsMark()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, 1);
    const QTextCursor start = cursorAt(view, QStringLiteral("Битие 1:5"));
    const QPoint at = view->cursorRect(start).center() + QPoint(2, 0);
    // The press alone already tints verse 5's row, row 6. The release decides whether the tint
    // stays.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(tintedRows(pageTable(view)), QList<int>({6}));

    // The drag has selected text by the time the button comes up.
    QTextCursor selection = start;
    // Selecting three words ahead of the press point gives the view a non-empty selection at
    // release, as a drag would.
    selection.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 3);
    view->setTextCursor(selection);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    // A release with a selection clears the tint but keeps verse 5 current and keeps its
    // highlighter mark.
    QVERIFY(tintedRows(pageTable(view)).isEmpty());
    QCOMPARE(window->state().verse, quint8(5));
    QCOMPARE(view->highlighter->ruleList().last().pattern.pattern(), QStringLiteral("[^ ] 5\\."));
}

void TestTextView::newPage_forgetsTintedRow()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, 1);
    press(view, QStringLiteral("Битие 1:30"));
    // markedRow is a table row index: verse 30 is row 31, after two header rows.
    QCOMPARE(view->markedRow, 31);

    // Ruth 4 has 22 verses: row 31 of the old table is not there.
    window->showChapter(1, 8, 4, 1);
    // A new page resets markedRow to -1 and drops currentTable, so a row index from the longer
    // table is never applied to the shorter one.
    QCOMPARE(view->markedRow, -1);
    QVERIFY(!view->currentTable);
    press(view, QStringLiteral("Рут 4:2"));
    // Verse 2 is row 3 of the new table.
    QCOMPARE(tintedRows(pageTable(view)), QList<int>({3}));
    QCOMPARE(window->state().verse, quint8(2));
}

void TestTextView::colouredRow_markMixesAndLeavesTheColour()
{
    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, 1);
    QTextTable *table = pageTable(view);
    const ReaderPalette palette = ReaderPalette::light();
    // Converts the palette's RgbColour channel by channel, so palette colours can be compared with
    // cell backgrounds.
    const auto colour = [](const RgbColour &c) { return QColor(c.red, c.green, c.blue); };
    const QColor yellow = colour(palette.highlightColours[0]);
    const QColor green = colour(palette.highlightColours[1]);
    // Verses 3 and 4 coloured (rows 4 and 5).
    view->setRowColours({{4, yellow}, {5, green}});
    QCOMPARE(rowColours(table, 4), QList<QColor>({yellow, yellow}));
    // Coloured rows count as tinted too, because tintedRows only separates non-white backgrounds
    // from the rest.
    QCOMPARE(tintedRows(table), QList<int>({4, 5}));

    // The marked verse shows both its colour and the mark; leaving it, its colour returns.
    press(view, QStringLiteral("Битие 1:3"));
    // The expected mix is the row's highlight colour combined with the Old Testament row tint,
    // since the chapter shown is in testament 1.
    const QColor mixed = colour(palette.highlightColours[0].mixedWith(palette.oldTestamentVerseRow));
    QCOMPARE(rowColours(table, 4), QList<QColor>({mixed, mixed}));
    press(view, QStringLiteral("Битие 1:7"));
    QCOMPARE(rowColours(table, 4), QList<QColor>({yellow, yellow}));
    // Row 8 is verse 7's mark, while rows 4 and 5 keep their own colours.
    QCOMPARE(tintedRows(table), QList<int>({4, 5, 8}));

    // Colours taken away go back to the page's; the mark stays where it is.
    view->setRowColours({{4, yellow}});
    // Once its colour is removed, row 5 takes the light page's background, white.
    QCOMPARE(rowColours(table, 5), QList<QColor>({QColor(Qt::white), QColor(Qt::white)}));
    QCOMPARE(tintedRows(table), QList<int>({4, 8}));
    window->showChapter(1, 1, 2, 1);
    // Showing another chapter clears the row colours the view holds.
    QVERIFY(view->rowColours().isEmpty());
}

void TestTextView::cellsOfSeveralBlocks_rowFromCellUnderCursor()
{
    // The session starts with no translations. The test writes its own two fixture files and then
    // rebuilds the model so the window reads them.
    WindowSession session(0);
    CanonTables canon;
    FixtureShape shape;
    shape.name = QStringLiteral("Превод с редове");
    // Markup in a line makes several paragraphs in one cell.
    shape.text = [](int, int book, int chapter, int verse) {
        Q_UNUSED(book);
        // The two <div> parts become separate paragraphs in the same cell, so a press can land on
        // a block that is not the cell's first.
        return QStringLiteral("%1. първи ред %2:%1<div>втори ред %2:%1</div><div>трети ред %2:%1</div>")
            .arg(verse)
            .arg(chapter)
            .toUtf8();
    };
    QVERIFY(FixtureWriter::write(session.dir.path() + QStringLiteral("/translations/translation.1"), canon, shape));
    FixtureShape plain;
    plain.name = QStringLiteral("Превод 2");
    QVERIFY(FixtureWriter::write(session.dir.path() + QStringLiteral("/translations/translation.2"), canon, plain));
    // session.model is a plain pointer, so the old model is deleted before a new one, which loads
    // the written files, takes its place.
    delete session.model;
    session.model = new MainObject(session.settings, session.dir.path());

    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    window->showChapter(1, 1, 1, 1);
    press(window->textView(), QStringLiteral("трети ред 1:1"));
    // Pressing the third and then the second paragraph of verse 1 checks that any block of a cell
    // resolves to that cell's row.
    press(window->textView(), QStringLiteral("втори ред 1:1"));
    QCOMPARE(window->state().verse, quint8(1));
    press(window->textView(), QStringLiteral("трети ред 1:4"));
    QCOMPARE(window->state().verse, quint8(4));
    // Verse 4 resolves to row 5 although the press hit the third block of its cell.
    QCOMPARE(tintedRows(pageTable(window->textView())), QList<int>({5}));
}

void TestTextView::tableWithoutTranslations_pressIsSafe()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {});
    QVERIFY(window);
    // No translation is active, so the page below is filled by hand.
    QCOMPARE(window->state().activeTrCount, quint8(0));
    TextView *view = window->textView();
    view->setPageKind(PageKind::Text);
    view->resetPage();
    // This table has no header rows: "две" is in row 1, and the state receives verse 2 from the
    // row's own "2." text.
    view->insertPageHtml(
        QStringLiteral("<p>Сведения</p><table><tr><td>1. едно</td></tr><tr><td>2. две</td></tr></table>"));

    press(view, QStringLiteral("две"));
    QVERIFY(view->currentTable);
    QCOMPARE(view->markedRow, 1);
    QCOMPARE(window->state().verse, quint8(2));
    // A press outside any table clears currentTable.
    press(view, QStringLiteral("Сведения"));
    QVERIFY(!view->currentTable);
}

void TestTextView::resultsPage_pressTintsNothing()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    // Verse 7 is current before the page becomes a results page, and the press must leave it
    // unchanged.
    window->showChapter(1, 1, 1, 7);
    view->setPageKind(PageKind::Results);
    view->resetPage();
    // On a results page, even a table cell that holds a verse reference takes no tint.
    view->insertPageHtml(QStringLiteral("<table><tr><td>Битие 1:3. резултат</td></tr></table>"));
    press(view, QStringLiteral("резултат"));
    QVERIFY(!view->currentTable);
    QCOMPARE(window->state().verse, quint8(7));
}

// Find in page on a long results page keeps the reader on the line he was reading,
// while the page is laid out again and when it is done.
void TestTextView::findOnLongPage_keepsPlace()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    view->setPageKind(PageKind::Results);
    view->resetPage();
    QStringList lines;
    // Long enough that Qt lays it out in steps, short enough for the sanitizers on a busy machine.
    for (int n = 1; n <= 4000; ++n)
        lines.append(QStringLiteral("Битие 1:%1. и рече Бог").arg(n));
    view->setPlainText(lines.join(QLatin1Char('\n')));
    // Waits until layout has grown the scroll range well past one screen before reading anything
    // else.
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 30000);
    QScrollBar *bar = view->verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(view->document()->lastBlock().layout()->lineCount() > 0, 120000);
    // The maximum is read only once the last block has lines, so half of it falls in the middle of
    // the whole page.
    const int fullMaximum = bar->maximum();
    bar->setValue(fullMaximum / 2);
    // The block at the viewport's top-left corner is the line being read. markFound must not move
    // it.
    const QString firstShown = view->cursorForPosition(QPoint(0, 0)).block().text();

    view->highlighter->markFound(QStringLiteral("Бог"), Qt::CaseInsensitive);

    // Checked twice: right after markFound, while the page may be laid out again, and again after
    // layout reaches the last block.
    QCOMPARE(view->cursorForPosition(QPoint(0, 0)).block().text(), firstShown);
    // Qt lays the rest out in steps between events; slow under the sanitizers on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(view->document()->lastBlock().layout()->lineCount() > 0, 120000);
    QCOMPARE(view->cursorForPosition(QPoint(0, 0)).block().text(), firstShown);
    // The find mark is on the lines: white on black.
    const QList<QTextLayout::FormatRange> formats = view->document()->findBlockByNumber(5).layout()->formats();
    QVERIFY(std::any_of(formats.cbegin(), formats.cend(), [](const QTextLayout::FormatRange &range) {
        return range.format.foreground().color() == QColor(255, 255, 255);
    }));
}

void TestTextView::longPageAfterLongPage_keepsTheScrollBar()
{
    WindowSession session(1);
    // A 600 by 400 window, small enough that chapter 119 of PsalmsBook needs a vertical scroll
    // bar.
    MainWindow *window = session.open({0});
    window->resize(600, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    TextView *view = window->textView();
    window->showChapter(1, CanonTables::PsalmsBook, 119, 1);
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());

    // Emptying the page must not take the bar away: the new page would be laid out
    // at the wider width first and then again at this one.
    struct ResizeCounter : QObject {
        int resizes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            resizes += event->type() == QEvent::Resize;
            // Returning false lets every event still reach the viewport.
            return false;
        }
    } counter;
    view->viewport()->installEventFilter(&counter);
    window->showChapter(1, CanonTables::PsalmsBook, 119, 1);
    // Waiting for the policy to be ScrollBarAsNeeded again waits until the view has finished
    // putting the reloaded page in place.
    QTRY_COMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(counter.resizes, 0);
    QVERIFY(view->verticalScrollBar()->isVisible());

    // A page that fits takes the bar's room back once it is in.
    window->showChapter(1, CanonTables::PsalmsBook, 117, 1);
    QTRY_VERIFY(!view->verticalScrollBar()->isVisible());
}

void TestTextView::altArrows_stepTheMarkAndTheCaret_data()
{
    QTest::addColumn<int>("marked");     // the window's verse when the chapter is shown
    QTest::addColumn<int>("caretVerse"); // the verse row the caret is put on; 0: left where the page put it
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected"); // the verse marked after the key; 0: none, nothing changes

    // With no caret placed, Alt+arrow steps from the marked verse. With a caret placed, it steps
    // from the caret's verse, even when the mark is far away (30 goes up to 9).
    QTest::newRow("down from the marked verse") << 3 << 0 << int(Qt::Key_Down) << 4;
    QTest::newRow("up from the marked verse") << 3 << 0 << int(Qt::Key_Up) << 2;
    QTest::newRow("down from the caret's verse") << 3 << 10 << int(Qt::Key_Down) << 11;
    QTest::newRow("up from the caret's verse") << 30 << 10 << int(Qt::Key_Up) << 9;
    // No step goes past the ends. Chapter 1 here has 31 verses, so Alt+Down at 31 and Alt+Up at 1
    // change nothing.
    QTest::newRow("up at the first verse") << 1 << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("down at the last verse") << 31 << 31 << int(Qt::Key_Down) << 0;
}

void TestTextView::altArrows_stepTheMarkAndTheCaret()
{
    QFETCH(int, marked);
    QFETCH(int, caretVerse);
    QFETCH(int, key);
    QFETCH(int, expected);

    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, quint8(marked));
    if (caretVerse > 0)
        view->setTextCursor(cursorAt(view, QStringLiteral("Битие 1:%1").arg(caretVerse)));
    // The caret position is kept so that a step which cannot happen can be shown to leave it
    // untouched.
    const int caretBefore = view->textCursor().position();
    // A successful step must emit verseClicked exactly once, carrying the new verse.
    QSignalSpy reported(view, &TextView::verseClicked);

    QTest::keyClick(view, Qt::Key(key), Qt::AltModifier);

    if (expected == 0) {
        QCOMPARE(reported.count(), 0);
        QCOMPARE(window->state().verse, quint8(marked));
        QCOMPARE(view->textCursor().position(), caretBefore);
        return;
    }
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.first().first().value<quint8>(), quint8(expected));
    QCOMPARE(window->state().verse, quint8(expected));
    // Two header rows, then one row per verse.
    const int row = expected + 1;
    QTextTable *table = pageTable(view);
    QCOMPARE(tintedRows(table), QList<int>({row}));
    // The caret goes to the first position of the verse row's first cell and is scrolled into the
    // viewport.
    QCOMPARE(view->textCursor().position(), table->cellAt(row, 0).firstCursorPosition().position());
    QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
    QCOMPARE(view->highlighter->ruleList().last().pattern.pattern(), QStringLiteral("[^ ] %1\\.").arg(expected));
    // The accessible description follows the mark; for example, Down from verse 3 gives "Битие
    // 1:4".
    QCOMPARE(view->accessibleDescription(), QStringLiteral("Битие 1:%1").arg(expected));
}

// Qt's own text interface passes on the document's frame marks between the cells;
// the view's reads them as line breaks, at the document's own offsets.
void TestTextView::accessibleText_hasNoFrameMarks()
{
    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, 1);
    // Confirms the raw document really holds a frame mark, so the later checks on the accessible
    // text are meaningful.
    QVERIFY(view->document()->toRawText().contains(QChar(0xFDD0)));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().readOnly);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Текст на Библията"));
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);

    // QTextDocument::characterCount includes the final paragraph separator, so the accessible
    // count is one less.
    QCOMPARE(text->characterCount(), view->document()->characterCount() - 1);
    const QString all = text->text(0, text->characterCount());
    // The accessible text has the same length as its count, so marks are replaced one for one and
    // offsets stay the document's.
    QCOMPARE(all.size(), text->characterCount());
    for (const QChar mark : {QChar(0xFDD0), QChar(0xFDD1), QChar(QChar::ParagraphSeparator)})
        QVERIFY2(!all.contains(mark), qPrintable(QString::number(mark.unicode(), 16)));
    // With two translations, verse 3's row reads as two lines, one per cell, each made of a
    // no-break space, the number and the reference.
    QVERIFY(all.contains(QStringLiteral("\n\u00a0 3. Битие 1:3 \n\u00a0 3. Битие 1:3 \n")));

    // Offsets are the caret's: the row a verse step lands on reads from the verse number.
    const int reference = cursorAt(view, QStringLiteral("Битие 1:3")).position();
    // The accessible text at a caret offset starts at the same character the caret does.
    QCOMPARE(text->text(reference, reference + 9), QStringLiteral("Битие 1:3"));
    // Steps from verse 1, which showChapter marked, to verse 2, putting the caret at the start of
    // that row.
    QVERIFY(view->stepVerse(TextView::VerseStep::Next));
    QCOMPARE(text->cursorPosition(), view->textCursor().position());
    int start = -1;
    int end = -1;
    // The line at the caret is verse 2's first cell, and it starts exactly at the caret.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end),
             QStringLiteral("\u00a0 2. Битие 1:2 "));
    QCOMPARE(start, text->cursorPosition());
    // Walking by lines: after verse 2's first cell comes its second translation cell, then verse
    // 3's first cell. textBeforeOffset then walks back one line.
    QCOMPARE(text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("\u00a0 2. Битие 1:2 "));
    QCOMPARE(text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("\u00a0 3. Битие 1:3 "));
    QCOMPARE(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("\u00a0 2. Битие 1:2 "));
}

// Fusion draws the view's frame alike with and without the focus; a keyboard user
// has to see where his keys go.
void TestTextView::focus_drawsAFrame()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    TextView *view = window->textView();
    // Focus is moved to the search field first, so the unfocused image is taken while the view
    // really has no focus.
    window->searchEdit()->setFocus();
    QTRY_VERIFY(!view->hasFocus());
    const QImage unfocused = view->grab().toImage();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    const QImage focused = view->grab().toImage();
    // A point on the left edge at half height lies on the view's frame, away from the text.
    const QPoint edge(0, view->height() / 2);
    QVERIFY(focused.pixelColor(edge) != unfocused.pixelColor(edge));
    // The focused frame must be drawn in the palette's Highlight colour.
    QCOMPARE(focused.pixelColor(edge), view->palette().color(QPalette::Highlight));
}

void TestTextView::returnOnResultLine_opensIt_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("newWindow");

    // Return and keypad Enter open the result here, and Ctrl+Return opens it in a new window.
    QTest::newRow("Return: in this window") << int(Qt::NoModifier) << false;
    QTest::newRow("keypad Enter: in this window") << int(Qt::KeypadModifier) << false;
    QTest::newRow("Ctrl+Return: in a new window") << int(Qt::ControlModifier) << true;
}

void TestTextView::returnOnResultLine_opensIt()
{
    QFETCH(int, modifiers);
    QFETCH(bool, newWindow);

    WindowSession session(2);
    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    // Picks the second translation for searching, then runs the search, which turns the page into
    // results.
    window->searchMenu()->searchTrActs.at(1)->trigger();
    window->searchEdit()->setText(QStringLiteral("Петър"));
    window->searchMenu()->SlotSearchGo();
    QCOMPARE(window->state().pageKind, PageKind::Results);
    // The spare window is built before the key press, so the test holds the pointer that
    // Ctrl+Return is expected to show.
    session.model->buildSpareWindow();
    MainWindow *spare = session.model->spareWindow;
    TextView *view = window->textView();
    QTextCursor line = cursorAt(view, QStringLiteral("1 Петър 3:15."));
    QVERIFY(!line.isNull());
    // Four characters to the right puts the caret inside the result line rather than at its start.
    line.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    view->setTextCursor(line);

    // The keypad row sends Key_Enter with KeypadModifier. The other rows send Key_Return.
    const Qt::Key key = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(view, key, Qt::KeyboardModifiers(modifiers));

    MainWindow *shown = newWindow ? spare : window;
    QCOMPARE(session.model->windowCount, newWindow ? 2u : 1u);
    QCOMPARE(spare->isVisible(), newWindow);
    // Opening in this window turns the results page into a text page. Opening elsewhere leaves the
    // results in place.
    QCOMPARE(window->state().pageKind, newWindow ? PageKind::Results : PageKind::Text);
    QCOMPARE(shown->windowTitle(), QStringLiteral("1 Петър 3 - Lumaris"));
    // The result line "1 Петър 3:15." becomes book 57, chapter 3, verse 15 in the state of
    // whichever window shows it.
    QCOMPARE(shown->state().book, quint8(57));
    QCOMPARE(shown->state().chapter, quint8(3));
    QCOMPARE(shown->state().verse, quint8(15));
    // The caret on the verse's row, with its reference ahead of the verse.
    QVERIFY(shown->textView()->textCursor().block().text().contains(QStringLiteral("1 Петър 3:15")));
    if (!newWindow) {
        // The window keeps its own translations.
        QCOMPARE(window->state().activeTrCount, quint8(2));
        // Some block of the page must have a format with background (255, 210, 185). Once one is
        // found, the || skips the remaining checks.
        bool marked = false;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
            marked = marked || std::any_of(formats.cbegin(), formats.cend(), [](const QTextLayout::FormatRange &range) {
                         return range.format.background().color() == QColor(255, 210, 185);
                     });
        }
        QVERIFY(marked);
    }
}

void TestTextView::returnOnLink_activatesIt()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    view->setPageKind(PageKind::Text);
    view->resetPage();
    view->insertPageHtml(QStringLiteral("<p>Вижте <a href=\"lumaris:manager\">управлението</a> на преводите.</p>"));
    QSignalSpy activated(view, &TextView::linkActivated);
    view->setTextCursor(cursorAt(view, QStringLiteral("Вижте")));
    QTest::keyClick(view, Qt::Key_Return);
    // Return with the caret on plain text activates nothing.
    QCOMPARE(activated.count(), 0);
    view->setTextCursor(cursorAt(view, QStringLiteral("управлението")));
    QTest::keyClick(view, Qt::Key_Return);
    // Return with the caret inside the link text emits linkActivated once, carrying the href.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("lumaris:manager"));
}

// The test main is built around a QApplication, because these tests show widgets, click them and
// grab their images.
LUMARIS_TEST_MAIN(QApplication, TestTextView)
#include "tst_textview.moc"
