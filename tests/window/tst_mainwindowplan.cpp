/*
 * Checks the window's systematic reading plan: entering it, stepping through chapters and groups,
 * pulling an out-of-range stored position back into the plan, leaving it, keeping its toggle and
 * menu entries in step, and colouring its page. Each test opens a one-window WindowSession. Where
 * a starting point matters, it writes the plan position with WindowSession::changeState before
 * triggering systematicallyReadAct. It then compares the window title, the plan label and the
 * on/off pattern of the four plan navigation actions against strings built by planLabel and
 * planActions. init wipes the stored settings first, so no test starts from another test's reading
 * mode or plan position.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>

namespace {
// Expected text of the plan label, with the group total fixed at 308. For example, planLabel(12,
// 5, 5) describes the fifth and last chapter of group 12, which holds 5 chapters.
QString planLabel(int group, int chapter, int size)
{
    return QStringLiteral("Ден (група): %1/308\nГлава в групата: %2/%3").arg(group).arg(chapter).arg(size);
}

// "previous group, previous chapter, next chapter, next group" as 1/0.
QString planActions(MainWindow *window)
{
    // One character is appended per action, in the order given in the comment above. At the first
    // chapter of group 1 both backward actions are off and both forward ones are on, giving
    // "0011".
    QString state;
    for (const QAction *action : {window->findChild<QAction *>(QStringLiteral("previousChaptersSysReadAct")),
                                  window->findChild<QAction *>(QStringLiteral("previousChapterSysReadAct")),
                                  window->findChild<QAction *>(QStringLiteral("nextChapterSysReadAct")),
                                  window->findChild<QAction *>(QStringLiteral("nextChaptersSysReadAct"))})
        state += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return state;
}

// Puts the plan at the given group and chapter, always at verse 1, and then enters the mode. The
// test's first page is therefore that place rather than wherever the plan last stood.
void enterAt(MainWindow *window, quint16 group, quint8 chapter)
{
    WindowSession::changeState(window, [&](WindowState &state) {
        state.sysReadGroup = group;
        state.sysReadChapter = chapter;
        state.sysReadVerse = 1;
    });
    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));
}
} // namespace

class TestMainWindowPlan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entering_atFirstGroup_showsGenesis1AndSwitchesNavigationOff();
    void steps_data();
    void steps();
    void damagedPosition_isBroughtIntoThePlan_data();
    void damagedPosition_isBroughtIntoThePlan();
    void leaving_returnsToPositionAndTree();
    void toggleAndMenu_stayInAgreement();
    void planChapter_takesTheColourOfItsOwnTestament();
};

// Clears the stored settings before every test, so the plan position and reading mode saved by one
// test never reach the next.
void TestMainWindowPlan::init()
{
    QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris")).clear();
}

void TestMainWindowPlan::entering_atFirstGroup_showsGenesis1AndSwitchesNavigationOff()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // The tree toolbar is switched on first so the checks below can show that entering the plan
    // turns it off.
    window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->setChecked(true);
    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));

    QCOMPARE(window->state().readingMode, ReadingMode::Systematic);
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 1 - Lumaris"));
    // Group 1 holds 4 chapters; the "to the end of group 1" row below reaches Genesis 4 at 4/4.
    QCOMPARE(window->sysReadLabel()->text(), planLabel(1, 1, 4));
    QCOMPARE(planActions(window), QStringLiteral("0011"));
    QVERIFY(window->findChild<QAction *>(QStringLiteral("sysReadToolBarAct"))->isChecked());
    QVERIFY(!window->findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden());
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isChecked());
    for (const QWidget *hidden : {window->findChild<QToolBar *>(QStringLiteral("navigationToolBar")),
                                  window->findChild<QToolBar *>(QStringLiteral("searchToolBar")),
                                  window->findChild<QToolBar *>(QStringLiteral("treeToolBar"))})
        QVERIFY(hidden->isHidden());
    // While the plan is shown, the ordinary ways of moving (books tree, search field, search menu
    // and book/chapter actions) are all disabled.
    QVERIFY(!window->booksTree()->isEnabled());
    QVERIFY(!window->searchEdit()->isEnabled());
    QVERIFY(!window->searchMenu()->isEnabled());
    for (const QAction *action : {window->findChild<QAction *>(QStringLiteral("previousBookAct")),
                                  window->findChild<QAction *>(QStringLiteral("previousChapterAct")),
                                  window->findChild<QAction *>(QStringLiteral("nextChapterAct")),
                                  window->findChild<QAction *>(QStringLiteral("nextBookAct"))})
        QVERIFY(!action->isEnabled());
}

// Each row starts the plan at group/chapter, triggers the listed actions in order, and gives the
// expected title, label and action pattern. For "on into group 2": three nexts go from Genesis 1
// to Genesis 4 (chapter 4 of 4), then nextGroup lands on group 2, chapter 1, which is Genesis 5.
// Previous group is now possible, giving "1011".
void TestMainWindowPlan::steps_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QStringList>("actions"); // action names, triggered in order
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("enabled"); // see planActions()

    const QString next = QStringLiteral("nextChapterSysReadAct");
    const QString previous = QStringLiteral("previousChapterSysReadAct");
    const QString nextGroup = QStringLiteral("nextChaptersSysReadAct");
    const QString previousGroup = QStringLiteral("previousChaptersSysReadAct");

    QTest::newRow("to the end of group 1")
        << 1 << 1 << QStringList{next, next, next} << "Битие 4" << planLabel(1, 4, 4) << "0101";
    QTest::newRow("on into group 2") << 1 << 1 << QStringList{next, next, next, nextGroup} << "Битие 5"
                                     << planLabel(2, 1, 4) << "1011";
    // Going back a group from the first chapter of group 13 lands on the last chapter of group 12
    // (5 of 5), not its first. Next chapter is therefore off inside the group: "1101".
    QTest::newRow("back from Exodus 1 to Genesis 50")
        << 13 << 1 << QStringList{previousGroup} << "Битие 50" << planLabel(12, 5, 5) << "1101";
    QTest::newRow("back within a group") << 12 << 5 << QStringList{previous} << "Битие 49" << planLabel(12, 4, 5)
                                         << "1111";
    // Group 203 spans two books across its six chapters: chapter 1 is "Послание на Еремия 1" and
    // one step on is "Варуха 1".
    QTest::newRow("group 203 crosses into book 32")
        << 203 << 1 << QStringList{next} << "Варуха 1" << planLabel(203, 2, 6) << "1111";
    QTest::newRow("group 203 starts in book 31")
        << 203 << 1 << QStringList{} << "Послание на Еремия 1" << planLabel(203, 1, 6) << "1011";
    QTest::newRow("back to group 1") << 2 << 1 << QStringList{previousGroup} << "Битие 4" << planLabel(1, 4, 4)
                                     << "0101";
    // At the first chapter of the last group, previous chapter and next group are both off:
    // "1010".
    QTest::newRow("at group 308") << 308 << 1 << QStringList{} << "Откровение на Йоан 19" << planLabel(308, 1, 4)
                                  << "1010";
    QTest::newRow("on to group 308") << 307 << 2 << QStringList{nextGroup} << "Откровение на Йоан 19"
                                     << planLabel(308, 1, 4) << "1010";
    // One step past chapter 3 of group 308 reaches the plan's last chapter, where both forward
    // actions are off: "1100".
    QTest::newRow("end of the plan") << 308 << 3 << QStringList{next} << "Откровение на Йоан 22" << planLabel(308, 4, 4)
                                     << "1100";
}

void TestMainWindowPlan::steps()
{
    QFETCH(int, group);
    QFETCH(int, chapter);
    QFETCH(QStringList, actions);
    WindowSession session(1);
    MainWindow *window = session.open();
    enterAt(window, quint16(group), quint8(chapter));
    for (const QString &name : actions)
        QVERIFY2(WindowSession::trigger(window, name.toLatin1().constData()), qPrintable(name));

    QFETCH(QString, title);
    QCOMPARE(window->windowTitle(), title + QStringLiteral(" - Lumaris"));
    // QTEST compares against the current row's "label" column, fetched by name.
    QTEST(window->sysReadLabel()->text(), "label");
    QTEST(planActions(window), "enabled");
    // The plan never moves the normal reading position.
    QCOMPARE(window->state().book, quint8(1));
}

// Positions are stored as "group^chapter^verse" and split in the test. "all zero" is raised to
// group 1, chapter 1, verse 1. Group 400 is lowered to the last group 308, with chapter 9 lowered
// to 4 of 4 and verse 3 kept. Chapter 200 in group 144 is lowered to 9 of 9, keeping verse 7.
void TestMainWindowPlan::damagedPosition_isBroughtIntoThePlan_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("verse");

    QTest::newRow("all zero") << "0^0^0"
                              << "Битие 1" << planLabel(1, 1, 4) << 1;
    QTest::newRow("group past the plan") << "400^9^3"
                                         << "Откровение на Йоан 22" << planLabel(308, 4, 4) << 3;
    QTest::newRow("position past the group") << "144^200^7"
                                             << "Псалми 151" << planLabel(144, 9, 9) << 7;
}

void TestMainWindowPlan::damagedPosition_isBroughtIntoThePlan()
{
    QFETCH(QString, stored);
    const QStringList parts = stored.split(QLatin1Char('^'));
    WindowSession session(1);
    MainWindow *window = session.open();
    // As a damaged store or a careless caller would leave them.
    WindowSession::changeState(window, [&](WindowState &state) {
        state.sysReadGroup = quint16(parts.at(0).toUInt());
        state.sysReadChapter = quint8(parts.at(1).toUInt());
        state.sysReadVerse = quint8(parts.at(2).toUInt());
    });
    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));

    // The title suffix is cut off, so the rows can name only the chapter.
    QTEST(window->windowTitle().chopped(int(qstrlen(" - Lumaris"))), "title");
    QTEST(window->sysReadLabel()->text(), "label");
    QTEST(int(window->state().sysReadVerse), "verse");
}

void TestMainWindowPlan::leaving_returnsToPositionAndTree()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Sets the normal reading place to testament 2, book 54, chapter 3, verse 16, which the later
    // title check shows as "Йоан 3".
    window->showChapter(2, 54, 3, 16);
    enterAt(window, 40, 2);
    // Moves the plan from group 40 to 41, so the plan page is no longer the normal place. The
    // title must then differ from "Йоан 3".
    QVERIFY(WindowSession::trigger(window, "nextChaptersSysReadAct"));
    QVERIFY(window->windowTitle() != QStringLiteral("Йоан 3 - Lumaris"));

    QVERIFY(WindowSession::trigger(window, "normallyReadAct"));
    QCOMPARE(window->state().readingMode, ReadingMode::Normal);
    QCOMPARE(window->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    QCOMPARE(window->state().verse, quint8(16));
    QCOMPARE(window->booksTree()->shownBook, quint8(54));
    QCOMPARE(window->booksTree()->shownChapter, quint8(3));
    // The tree selects the normal place again: its current item's grandparent is the New Testament
    // item.
    QCOMPARE(window->booksTree()->currentItem()->parent()->parent(), window->booksTree()->newTestamentItem);
    // Outside the plan, all four plan navigation actions are off.
    QCOMPARE(planActions(window), QStringLiteral("0000"));
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("sysReadToolBarAct"))->isChecked());
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden());
    QVERIFY(!window->findChild<QToolBar *>(QStringLiteral("navigationToolBar"))->isHidden());
    QVERIFY(!window->findChild<QToolBar *>(QStringLiteral("searchToolBar"))->isHidden());
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("treeToolBar"))->isHidden());
    QVERIFY(window->booksTree()->isEnabled());
    QVERIFY(window->searchEdit()->isEnabled());
    QVERIFY(window->searchMenu()->isEnabled());
    QVERIFY(window->findChild<QAction *>(QStringLiteral("nextBookAct"))->isEnabled());
    // The plan position stays for the next time.
    QCOMPARE(window->state().sysReadGroup, quint16(41));
}

// Each pair names the action to trigger and whether the window must then be in systematic mode.
// After every step, the mode, the toolbar toggle, both menu entries and the plan toolbar's
// visibility must agree. Triggering systematicallyReadAct twice in a row keeps the mode rather
// than toggling it off. Unchecking the toolbar toggle leaves the mode.
void TestMainWindowPlan::toggleAndMenu_stayInAgreement()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    const QList<QPair<const char *, bool>> sequence = {
        {"sysReadToolBarAct", true},  {"normallyReadAct", false},      {"systematicallyReadAct", true},
        {"sysReadToolBarAct", false}, {"systematicallyReadAct", true}, {"systematicallyReadAct", true},
        {"normallyReadAct", false},
    };
    for (const auto &[name, systematic] : sequence) {
        QVERIFY2(WindowSession::trigger(window, name), name);
        QCOMPARE(window->state().readingMode, systematic ? ReadingMode::Systematic : ReadingMode::Normal);
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("sysReadToolBarAct"))->isChecked(), systematic);
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("systematicallyReadAct"))->isChecked(), systematic);
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("normallyReadAct"))->isChecked(), !systematic);
        QCOMPARE(window->findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden(), !systematic);
    }
}

// Genesis 1 from the plan while the window's own place is in Revelation: the
// digits and the verse mark take the Old Testament colour of the page.
void TestMainWindowPlan::planChapter_takesTheColourOfItsOwnTestament()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->showChapter(2, 77, 1, 1);
    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 1 - Lumaris"));

    // Colours are compared exactly, against both the foreground and the background of every format
    // range.
    const QColor otColour(0, 108, 216);
    const QColor ntColour(223, 0, 0);
    int old = 0;
    int newer = 0;
    const QTextDocument *document = window->textView()->document();
    // Walks every block's layout format ranges, counting matches of each testament colour.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            for (const QColor &colour : {range.format.foreground().color(), range.format.background().color()}) {
                old += colour == otColour;
                newer += colour == ntColour;
            }
        }
    }
    // Some range must carry the Old Testament colour and none the New Testament one, even though
    // the normal place (book 77, testament 2) is in the New Testament.
    QVERIFY(old > 0);
    QCOMPARE(newer, 0);
}

LUMARIS_TEST_MAIN(QApplication, TestMainWindowPlan)
#include "tst_mainwindowplan.moc"
