#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/highlighter.h"
#include "display/textview.h"

#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace {
const QColor kOtRow(232, 243, 255);
const QColor kNtRow(255, 240, 240);

// A cursor at the start of the first occurrence of `text` in the view.
QTextCursor cursorAt(TextView *view, const QString &text)
{
    QTextCursor cursor = view->document()->find(text);
    cursor.setPosition(cursor.selectionStart());
    return cursor;
}

void press(TextView *view, const QString &text)
{
    const QTextCursor cursor = cursorAt(view, text);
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
        colours << (format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor());
    }
    return colours;
}

// Rows whose cells carry a tint other than white.
QList<int> tintedRows(QTextTable *table)
{
    QList<int> rows;
    for (int row = 0; row < table->rows(); ++row) {
        const QColor colour = rowColours(table, row).first();
        if (colour.isValid() && colour != QColor(Qt::white))
            rows << row;
    }
    return rows;
}

QTextTable *pageTable(TextView *view)
{
    return cursorAt(view, QStringLiteral("Превод")).currentTable();
}
} // namespace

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
    void longPageAfterLongPage_keepsTheScrollBar();
    void cellsOfSeveralBlocks_rowFromCellUnderCursor();
    void tableWithoutTranslations_pressIsSafe();
    void resultsPage_pressTintsNothing();
    void findOnLongPage_keepsPlace();

private:
    MainWindow *shownWindow(WindowSession &session, const QList<int> &translations);
};

void TestTextView::init()
{
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
}

MainWindow *TestTextView::shownWindow(WindowSession &session, const QList<int> &translations)
{
    MainWindow *window = session.open(translations);
    window->resize(900, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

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
    QCOMPARE(view->toPlainText(), QStringLiteral("Битие 1:1. ред и след негокрай"));
    QCOMPARE(cursorAt(view, QStringLiteral("след")).charFormat().fontWeight(), int(QFont::Normal));

    view->setPageKind(PageKind::Text);
    view->resetPage();
    QVERIFY(highlighter->ruleList().last().isVerseMark);
}

void TestTextView::press_tintsRowAndMakesVerseCurrent_data()
{
    QTest::addColumn<int>("readingMode");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("testament");
    QTest::addColumn<QColor>("tint");

    QTest::newRow("normal reading, Old Testament") << 1 << 1 << 1 << kOtRow;
    QTest::newRow("normal reading, New Testament") << 1 << 51 << 2 << kNtRow;
    QTest::newRow("systematic reading follows the window's testament") << 2 << 1 << 2 << kNtRow;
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
    window->showChapter(CanonTables::testamentOf(book), quint8(book), 1, 1);
    WindowSession::changeState(window, [&](WindowState &state) {
        state.readingMode = ReadingMode(readingMode);
        state.testament = quint8(testament);
    });
    const QString reference = window->mainObject()->bookShortNames[book - 1] + QStringLiteral(" 1:3");

    press(window->textView(), reference);
    QTextTable *table = pageTable(window->textView());
    QVERIFY(table);
    // Two header rows, then verses 1, 2, 3.
    QCOMPARE(rowColours(table, 4), QList<QColor>({tint, tint}));
    QCOMPARE(tintedRows(table), QList<int>({4}));
    QCOMPARE(window->state().readingMode == ReadingMode::Normal ? window->state().verse : window->state().sysReadVerse,
             quint8(3));
    if (window->state().readingMode != ReadingMode::Normal)
        QCOMPARE(window->state().verse, quint8(1));
    QCOMPARE(window->textView()->highlighter->ruleList().last().pattern.pattern(), QStringLiteral("[^ ] 3\\."));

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
    palette.setColor(QPalette::Base, dark);
    view->setPalette(palette);
    window->showChapter(1, 1, 1, 1);
    press(view, QStringLiteral("Битие 1:3"));
    press(view, QStringLiteral("Битие 1:5"));
    QTextTable *table = pageTable(view);
    QVERIFY(table);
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
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(tintedRows(pageTable(view)), QList<int>({6}));

    // The drag has selected text by the time the button comes up.
    QTextCursor selection = start;
    selection.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor, 3);
    view->setTextCursor(selection);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);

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
    QCOMPARE(view->markedRow, 31);

    // Ruth 4 has 22 verses: row 31 of the old table is not there.
    window->showChapter(1, 8, 4, 1);
    QCOMPARE(view->markedRow, -1);
    QVERIFY(!view->currentTable);
    press(view, QStringLiteral("Рут 4:2"));
    QCOMPARE(tintedRows(pageTable(view)), QList<int>({3}));
    QCOMPARE(window->state().verse, quint8(2));
}

void TestTextView::cellsOfSeveralBlocks_rowFromCellUnderCursor()
{
    WindowSession session(0);
    CanonTables canon;
    FixtureShape shape;
    shape.name = QStringLiteral("Превод с редове");
    // Markup in a line makes several paragraphs in one cell.
    shape.text = [](int, int book, int chapter, int verse) {
        Q_UNUSED(book);
        return QStringLiteral("%1. първи ред %2:%1<div>втори ред %2:%1</div><div>трети ред %2:%1</div>")
            .arg(verse)
            .arg(chapter)
            .toUtf8();
    };
    QVERIFY(FixtureWriter::write(session.dir.path() + QStringLiteral("/translations/translation.1"), canon, shape));
    FixtureShape plain;
    plain.name = QStringLiteral("Превод 2");
    QVERIFY(FixtureWriter::write(session.dir.path() + QStringLiteral("/translations/translation.2"), canon, plain));
    delete session.model;
    session.model = new MainObject(session.settings, session.dir.path());

    MainWindow *window = shownWindow(session, {0, 1});
    QVERIFY(window);
    window->showChapter(1, 1, 1, 1);
    press(window->textView(), QStringLiteral("трети ред 1:1"));
    press(window->textView(), QStringLiteral("втори ред 1:1"));
    QCOMPARE(window->state().verse, quint8(1));
    press(window->textView(), QStringLiteral("трети ред 1:4"));
    QCOMPARE(window->state().verse, quint8(4));
    QCOMPARE(tintedRows(pageTable(window->textView())), QList<int>({5}));
}

void TestTextView::tableWithoutTranslations_pressIsSafe()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {});
    QVERIFY(window);
    QCOMPARE(window->state().activeTrCount, quint8(0));
    TextView *view = window->textView();
    view->setPageKind(PageKind::Text);
    view->resetPage();
    view->insertPageHtml(
        QStringLiteral("<p>Сведения</p><table><tr><td>1. едно</td></tr><tr><td>2. две</td></tr></table>"));

    press(view, QStringLiteral("две"));
    QVERIFY(view->currentTable);
    QCOMPARE(view->markedRow, 1);
    QCOMPARE(window->state().verse, quint8(2));
    press(view, QStringLiteral("Сведения"));
    QVERIFY(!view->currentTable);
}

void TestTextView::resultsPage_pressTintsNothing()
{
    WindowSession session(1);
    MainWindow *window = shownWindow(session, {0});
    QVERIFY(window);
    TextView *view = window->textView();
    window->showChapter(1, 1, 1, 7);
    view->setPageKind(PageKind::Results);
    view->resetPage();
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
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 30000);
    QScrollBar *bar = view->verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(view->document()->lastBlock().layout()->lineCount() > 0, 120000);
    const int fullMaximum = bar->maximum();
    bar->setValue(fullMaximum / 2);
    const QString firstShown = view->cursorForPosition(QPoint(0, 0)).block().text();

    view->highlighter->markFound(QStringLiteral("Бог"), Qt::CaseInsensitive);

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
            return false;
        }
    } counter;
    view->viewport()->installEventFilter(&counter);
    window->showChapter(1, CanonTables::PsalmsBook, 119, 1);
    QTRY_COMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(counter.resizes, 0);
    QVERIFY(view->verticalScrollBar()->isVisible());

    // A page that fits takes the bar's room back once it is in.
    window->showChapter(1, CanonTables::PsalmsBook, 117, 1);
    QTRY_VERIFY(!view->verticalScrollBar()->isVisible());
}

LUMARIS_TEST_MAIN(QApplication, TestTextView)
#include "tst_textview.moc"
