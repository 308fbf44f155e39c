/*
 * Tests the main window's new-window command and its double-click-on-a-result shortcut. In both
 * cases a hidden spare MainWindow, built ahead of time, is shown in place of one made on demand.
 * Most tests call buildSpareWindow first and keep its pointer. They then check that this same
 * object becomes visible carrying the opener's state, and that a new hidden spare takes its place.
 * The anonymous helpers drive the text view: they find a line by its prefix, double-click it, look
 * for the search highlight colour, and fill a results page by hand. init clears the stored
 * settings before each test so that no test inherits another's choices.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>

namespace {
// Double-clicks near the start of line `line` (-1: the last) of the window's text view.
void doubleClickLine(MainWindow *window, int line)
{
    // The window must be shown and exposed so that the cursor rectangle below is a real on-screen
    // position the synthetic double-click can hit.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QTextDocument *document = window->textView()->document();
    // A negative line picks the last block, which on a results page filled by fillResultsPage is
    // the statistics line.
    QTextCursor cursor(line < 0 ? document->lastBlock() : document->findBlockByNumber(line));
    // Moving two characters in puts the click inside the line's text rather than on its left edge.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    // The centre of the cursor rectangle is passed unchanged to the viewport as the click
    // position.
    const QPoint at = window->textView()->cursorRect(cursor).center();
    QTest::mouseDClick(window->textView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Number of the first line of the window's page that starts with `prefix`, or -1.
int lineStartingWith(MainWindow *window, const QString &prefix)
{
    // Blocks are visited in document order, so when several lines share the prefix the earliest
    // one is returned.
    for (QTextBlock block = window->textView()->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(prefix))
            return block.blockNumber();
    }
    // Callers QVERIFY that the result is not negative before clicking, so a missing line fails the
    // test instead of clicking the wrong block.
    return -1;
}

// True when some text of the window's page carries the first search colour.
bool showsSearchMark(MainWindow *window)
{
    // Only the formats kept in each block's layout are examined, which is where the highlighter's
    // colouring sits; the document's own character formats are ignored.
    for (QTextBlock block = window->textView()->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // The colour must match exactly; a nearby shade does not count as a search mark.
            if (range.format.background().color() == QColor(255, 210, 185))
                return true;
        }
    }
    return false;
}

// A results page as a search leaves it: result lines, then the statistics.
void fillResultsPage(MainWindow *window, const QStringList &lines)
{
    // The kind is set, and the page reset, before any text is added, so the view already reports a
    // results page when the lines go in.
    window->textView()->setPageKind(PageKind::Results);
    window->textView()->resetPage();
    // Every result is one line ending in a line break, as the search writes it.
    window->textView()->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The statistics are appended as HTML after the plain result lines, so the last block is the
    // statistics line and not a result line.
    window->textView()->insertPageHtml(
        QStringLiteral("<br>Търсене по корен на дума.<br>Стихове съдържащи '<b>песен</b>': 2. Битие <1>"));
}
} // namespace

// Each slot builds its own WindowSession, so windows and the model do not carry over between
// tests.
class TestNewWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newWindow_copiesTheOpener();
    void newWindow_fromSystematicReading_opensAtNormalPosition();
    void newWindow_withoutTranslations_doesNothing();
    void spareWindow_isBuiltOnceTheFirstWindowIsPainted();
    void newWindow_beforeTheSpareIsBuilt_opensOne();
    void doubleClick_onResultLine_opensThatChapter_data();
    void doubleClick_onResultLine_opensThatChapter();
    void doubleClick_elsewhere_opensNothing_data();
    void doubleClick_elsewhere_opensNothing();
};

void TestNewWindow::init()
{
    // Each test starts from default settings, whatever an earlier test or run stored.
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
}

// Gives the opener a chapter, Orthodox numbering, two zoom steps, a search translation and three
// search options, plus a systematic-reading position. It then checks that the spare revealed by
// newWindowAct carries all of these, while its reading mode stays Normal.
void TestNewWindow::newWindow_copiesTheOpener()
{
    WindowSession session(2);
    MainWindow *opener = session.open({0, 1});
    // Placed so that the copy, 10 pixels right and up, still fits the 800×600 offscreen
    // screen and is not moved back onto it.
    opener->move(100, 200);
    opener->resize(640, 360);
    opener->show();
    // Testament 2, book 54, chapter 3, verse 16: the values asserted later on the copy, whose
    // title reads "Йоан 3".
    opener->showChapter(2, 54, 3, 16);
    QVERIFY(WindowSession::trigger(opener, "pravNumerationAct"));
    QVERIFY(WindowSession::trigger(opener, "zoomInAct"));
    QVERIFY(WindowSession::trigger(opener, "zoomInAct"));
    // Search translation index 1 and the case, any-words and root actions are later expected on
    // the copy as chosenTr at translations index 1, caseSensitivity 1, logic 2 and mode 2.
    opener->searchMenu()->searchTrActs.at(1)->trigger();
    opener->searchMenu()->caseAct->trigger();
    opener->searchMenu()->anyWordsAct->trigger();
    opener->searchMenu()->rootAct->trigger();
    // The systematic position is written straight into the state without switching mode, so the
    // copy must carry these fields while still reading normally.
    WindowSession::changeState(opener, [&](WindowState &state) {
        state.sysReadGroup = 12;
        state.sysReadChapter = 3;
        state.sysReadVerse = 5;
    });
    // The spare is built now so its pointer can be compared with whatever window the command
    // shows.
    session.model->buildSpareWindow();
    MainWindow *opened = session.model->spareWindow;

    QVERIFY(WindowSession::trigger(opener, "newWindowAct"));

    QVERIFY(opened->isVisible());
    // Once the spare has been handed out, a new hidden spare is already in place.
    QVERIFY(session.model->spareWindow);
    QVERIFY(session.model->spareWindow != opened);
    QVERIFY(!session.model->spareWindow->isVisible());
    // The count is 2, the opener and the copy; the new hidden spare is not counted.
    QCOMPARE(session.model->windowCount, 2u);
    // The opener sits at (100, 200); the copy is offset 10 pixels right and 10 up, giving (110,
    // 190).
    QCOMPARE(opened->pos(), QPoint(110, 190));
    QCOMPARE(opened->size(), opener->size());
    QCOMPARE(opened->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    QCOMPARE(opened->state().testament, quint8(2));
    QCOMPARE(opened->state().book, quint8(54));
    QCOMPARE(opened->state().chapter, quint8(3));
    QCOMPARE(opened->state().verse, quint8(16));
    QCOMPARE(opened->state().activeTrs, opener->state().activeTrs);
    QCOMPARE(opened->state().activeTrCount, quint8(2));
    QVERIFY(opened->translationActs().at(0)->isChecked());
    QVERIFY(opened->translationActs().at(1)->isChecked());
    QCOMPARE(opened->state().numbering, Numbering::Orthodox);
    QVERIFY(opened->findChild<QAction *>(QStringLiteral("pravNumerationAct"))->isChecked());
    QCOMPARE(opened->state().searchInTr, quint8(1));
    QCOMPARE(opened->searchMenu()->chosenTr, &session.model->translations.at(1));
    QVERIFY(opened->searchMenu()->searchTrActs.at(1)->isChecked());
    QCOMPARE(opened->searchMenu()->searchOptions().caseSensitivity, 1);
    QCOMPARE(opened->searchMenu()->searchOptions().logic, quint8(2));
    QCOMPARE(opened->searchMenu()->searchOptions().mode, quint8(2));
    QVERIFY(opened->searchMenu()->caseAct->isChecked());
    QVERIFY(opened->searchMenu()->anyWordsAct->isChecked());
    QVERIFY(opened->searchMenu()->rootAct->isChecked());
    QCOMPARE(opened->state().textZoom, 2);
    // Matching the opener's point size and exceeding a fresh spare's shows that the zoom is
    // applied to the copy's view, not only stored in its state.
    QCOMPARE(opened->textView()->font().pointSizeF(), opener->textView()->font().pointSizeF());
    QVERIFY(opened->textView()->font().pointSizeF() > session.model->spareWindow->textView()->font().pointSizeF());
    QCOMPARE(opened->state().sysReadGroup, quint16(12));
    QCOMPARE(opened->state().sysReadChapter, quint8(3));
    QCOMPARE(opened->state().sysReadVerse, quint8(5));
    // Reading mode is not copied: the copy reads normally, with the systematic-reading and tree
    // toolbars hidden.
    QCOMPARE(opened->state().readingMode, ReadingMode::Normal);
    QVERIFY(opened->findChild<QAction *>(QStringLiteral("normallyReadAct"))->isChecked());
    QVERIFY(opened->findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden());
    QVERIFY(opened->findChild<QToolBar *>(QStringLiteral("treeToolBar"))->isHidden());

    // Straight on from the new window: it takes the spare the first command built.
    MainWindow *third = session.model->spareWindow;
    QVERIFY(WindowSession::trigger(opened, "newWindowAct"));
    QVERIFY(third->isVisible());
    // Offset again from the copy's own position: 110 + 10 and 190 − 10.
    QCOMPARE(third->pos(), QPoint(120, 180));
    QCOMPARE(third->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    QCOMPARE(session.model->windowCount, 3u);
    QVERIFY(session.model->spareWindow && session.model->spareWindow != third);
}

// The opener switches into systematic reading, which retitles it "Битие 48". The copy must open at
// the opener's normal position, "Йоан 3" verse 16, yet keep the systematic group and chapter, so
// switching the copy to systematic reading gives the same title.
void TestNewWindow::newWindow_fromSystematicReading_opensAtNormalPosition()
{
    WindowSession session(1);
    MainWindow *opener = session.open();
    opener->showChapter(2, 54, 3, 16);
    WindowSession::changeState(opener, [&](WindowState &state) {
        state.sysReadGroup = 12;
        state.sysReadChapter = 3;
    });
    QVERIFY(WindowSession::trigger(opener, "systematicallyReadAct"));
    QCOMPARE(opener->windowTitle(), QStringLiteral("Битие 48 - Lumaris"));
    session.model->buildSpareWindow();
    MainWindow *opened = session.model->spareWindow;

    QVERIFY(WindowSession::trigger(opener, "newWindowAct"));

    QCOMPARE(opened->state().readingMode, ReadingMode::Normal);
    QCOMPARE(opened->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    QCOMPARE(opened->state().verse, quint8(16));
    QVERIFY(opened->findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden());
    QVERIFY(!opened->findChild<QToolBar *>(QStringLiteral("navigationToolBar"))->isHidden());
    QVERIFY(WindowSession::trigger(opened, "systematicallyReadAct"));
    QCOMPARE(opened->windowTitle(), QStringLiteral("Битие 48 - Lumaris"));
    QCOMPARE(opened->state().sysReadGroup, quint16(12));
    QCOMPARE(opened->state().sysReadChapter, quint8(3));
}

void TestNewWindow::newWindow_withoutTranslations_doesNothing()
{
    // A session with no translations: the command is found and triggered, but nothing opens.
    WindowSession session(0);
    MainWindow *opener = session.open({});
    session.model->buildSpareWindow();
    MainWindow *spare = session.model->spareWindow;

    QVERIFY(WindowSession::trigger(opener, "newWindowAct"));

    // The same spare stays hidden and unused, and the window count stays at 1.
    QCOMPARE(session.model->spareWindow, spare);
    QVERIFY(!spare->isVisible());
    QCOMPARE(session.model->windowCount, 1u);
}

void TestNewWindow::spareWindow_isBuiltOnceTheFirstWindowIsPainted()
{
    WindowSession session(1);
    MainWindow *first = session.open({0});
    // Building is deferred until that viewport paints; while the first window is hidden, no spare
    // exists.
    session.model->buildSpareWindowAfterPaint(first->textView()->viewport());
    QVERIFY(!session.model->spareWindow);

    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // The paint arrives through the event loop, so the check polls until the spare appears.
    QTRY_VERIFY(session.model->spareWindow);
    QVERIFY(!session.model->spareWindow->isVisible());
}

// With no spare built, the command still opens a window, and a spare for the next command is built
// afterwards.
void TestNewWindow::newWindow_beforeTheSpareIsBuilt_opensOne()
{
    WindowSession session(1);
    MainWindow *opener = session.open({0});
    opener->showChapter(1, 1, 3, 1);
    QVERIFY(!session.model->spareWindow);

    QVERIFY(WindowSession::trigger(opener, "newWindowAct"));

    QCOMPARE(session.model->windowCount, 2u);
    // The visible top-level main windows are collected to prove that exactly one shows, and that
    // it is at chapter 3.
    QList<MainWindow *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget); window && window->isVisible())
            shown << window;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->state().chapter, quint8(3));
    // And the one after it is ready.
    QVERIFY(session.model->spareWindow && !session.model->spareWindow->isVisible());
}

void TestNewWindow::doubleClick_onResultLine_opensThatChapter_data()
{
    // Each row gives the query, the prefix of the result line to double-click, the expected title,
    // and the expected place written as testament/book/chapter/verse.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("line"); // start of the result line double-clicked
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("place"); // testament/book/chapter/verse
    // Picking another translation in the menu after the search does not change
    // where the shown results came from.
    QTest::addColumn<bool>("pickAnotherTranslation");

    QTest::newRow("Песен на песните") << "песните"
                                      << "Песен на песните 2:4."
                                      << "Песен на песните 2"
                                      << "1/25/2/4" << false;
    QTest::newRow("1 Петър") << "Петър"
                             << "1 Петър 3:15."
                             << "1 Петър 3"
                             << "2/57/3/15" << false;
    // Same search as the previous row, but the search translation and case option are changed
    // after the results are shown.
    QTest::newRow("another translation picked since") << "Петър"
                                                      << "1 Петър 3:15."
                                                      << "1 Петър 3"
                                                      << "2/57/3/15" << true;
}

void TestNewWindow::doubleClick_onResultLine_opensThatChapter()
{
    QFETCH(QString, query);
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(QString, place);
    WindowSession session(2);
    MainWindow *opener = session.open({0, 1});
    // The search runs in translation 1 while both translations are active in the opener.
    opener->searchMenu()->searchTrActs.at(1)->trigger();
    opener->searchEdit()->setText(query);
    // The search runs synchronously here; the page is already a results page on the next line.
    opener->searchMenu()->SlotSearchGo();
    QCOMPARE(opener->state().pageKind, PageKind::Results);
    QFETCH(bool, pickAnotherTranslation);
    // These changes come after the results exist, so the chapter must still open in translation 1,
    // where the results came from.
    if (pickAnotherTranslation) {
        opener->searchMenu()->searchTrActs.at(0)->trigger();
        opener->searchMenu()->caseAct->trigger();
    }
    session.model->buildSpareWindow();
    MainWindow *opened = session.model->spareWindow;

    // The line is found by its text rather than by a fixed number, since the number of lines above
    // it depends on the search output.
    const int lineNumber = lineStartingWith(opener, line);
    QVERIFY(lineNumber >= 0);
    doubleClickLine(opener, lineNumber);

    QVERIFY(opened->isVisible());
    QCOMPARE(session.model->windowCount, 2u);
    QCOMPARE(opened->windowTitle(), title + QStringLiteral(" - Lumaris"));
    // The four state fields are joined as, for example, "2/57/3/15" to compare with the place
    // column.
    QCOMPARE(QStringLiteral("%1/%2/%3/%4")
                 .arg(opened->state().testament)
                 .arg(opened->state().book)
                 .arg(opened->state().chapter)
                 .arg(opened->state().verse),
             place);
    // The opened chapter shows the searched word with the search colour.
    QVERIFY(showsSearchMark(opened));
    // Only the searched translation there; the opener keeps its own choice.
    QCOMPARE(opened->state().activeTrCount, quint8(1));
    QVERIFY(!opened->state().activeTrs.testBit(0));
    QVERIFY(opened->state().activeTrs.testBit(1));
    QVERIFY(!opened->translationActs().at(0)->isChecked());
    QVERIFY(opened->translationActs().at(1)->isChecked());
    // The bit array keeps its size of 99 even though only one bit is set.
    QCOMPARE(opened->state().activeTrs.size(), 99);
    // The opener still has both translations active and still shows its results page.
    QCOMPARE(opener->state().activeTrCount, quint8(2));
    QVERIFY(opener->state().activeTrs.testBit(0) && opener->state().activeTrs.testBit(1));
    QVERIFY(opener->translationActs().at(0)->isChecked());
    QCOMPARE(opener->state().pageKind, PageKind::Results);
}

void TestNewWindow::doubleClick_elsewhere_opensNothing_data()
{
    // The kind is stored as an int and cast back to PageKind in the test.
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<int>("line");
    // The first row clicks the statistics line while the page is still a results page; the second
    // clicks the result-looking first line after the page kind has been switched.
    QTest::newRow("statistics of a results page") << 2 << -1;
    QTest::newRow("same line on a chapter page") << 1 << 0;
}

void TestNewWindow::doubleClick_elsewhere_opensNothing()
{
    QFETCH(int, pageKind);
    QFETCH(int, line);
    WindowSession session(1);
    MainWindow *opener = session.open();
    // The single line reads like a result line, so only the page kind or the clicked line can keep
    // it from opening a chapter.
    fillResultsPage(opener, {QStringLiteral("Песен на песните 2:4. Песен на песните 2:4")});
    // The view owns the kind of its page and reports it to the window.
    opener->textView()->setPageKind(PageKind(pageKind));
    session.model->buildSpareWindow();
    MainWindow *spare = session.model->spareWindow;

    doubleClickLine(opener, line);

    // Nothing opened: the spare is neither used nor replaced, and only the opener is counted.
    QCOMPARE(session.model->spareWindow, spare);
    QVERIFY(!spare->isVisible());
    QCOMPARE(session.model->windowCount, 1u);
}

// Expands to the test's main function with a QApplication, as the preview and window tests need
// widgets.
LUMARIS_TEST_MAIN(QApplication, TestNewWindow)
#include "tst_newwindow.moc"
