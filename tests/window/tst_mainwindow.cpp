/*
 * Drives reader windows over a shared model through their menus, tool bars, tree and stored
 * settings, and checks what the reader sees. Most tests take a WindowSession with a number of
 * generated translations and open a window through it with chosen translation positions. They
 * trigger actions by object name, then read the window's state, title, tree selection and text.
 * init() empties the stored settings, so each test starts as a first run. Some tests build and
 * count windows by hand; where closing the last window deletes the model, they null the session's
 * pointer so the session has nothing left to delete.
 */
#include "common/planplace.h"
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/dialogs.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"

#include <QActionGroup>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <tuple>

namespace {
// Where a window of that geometry opens on the test screen, which may be smaller.
QPoint fittedPos(QPoint pos, QSize size)
{
    // The same fitting applied to the primary screen's available area, so expected positions can
    // be compared with the window's own on a screen of any size.
    WindowState state;
    state.pos = pos;
    state.size = size;
    state.fitInto(QGuiApplication::primaryScreen()->availableGeometry());
    return state.pos;
}

QSettings store()
{
    // Each call gives a fresh object over the same file the windows' settings are read from and
    // written to.
    return QSettings(QStringLiteral("velmora"), QStringLiteral("Lumaris"));
}

// Object names of a menu's entries, "-" for a separator, ">name" for a submenu.
QStringList entries(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (action->menu())
            names << QLatin1Char('>') + action->menu()->objectName();
        else
            names << action->objectName();
    }
    return names;
}

// One line per entry of the menu (and, with `submenus`, of its submenus): what the
// reader sees and reaches of it, in its order.
void dumpMenu(const QString &path, const QList<QAction *> &actions, QStringList &lines, bool submenus = true)
{
    for (const QAction *action : actions) {
        if (action->isSeparator()) {
            lines << path + QStringLiteral(" -");
            continue;
        }
        QStringList keys;
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        // Fields: path, name, text, portable key texts joined by commas, tooltip with newlines as
        // |, then flags only where an entry differs from a plain enabled visible one; a checked
        // checkable action with an icon ends in " checkable checked icon".
        lines << QStringLiteral("%1 %2 \"%3\" [%4] \"%5\"%6%7%8%9%10")
                     .arg(path, action->menu() ? QLatin1Char('>') + action->menu()->objectName() : action->objectName(),
                          action->text(), keys.join(QLatin1Char(',')),
                          action->toolTip().replace(QLatin1Char('\n'), QLatin1Char('|')),
                          action->isCheckable() ? QStringLiteral(" checkable") : QString(),
                          action->isChecked() ? QStringLiteral(" checked") : QString(),
                          action->isEnabled() ? QString() : QStringLiteral(" disabled"),
                          action->isVisible() ? QString() : QStringLiteral(" hidden"),
                          action->icon().isNull() ? QString() : QStringLiteral(" icon"));
        // A submenu's entries follow it under path/submenuName; tool bars pass false so their
        // menus are not dumped a second time.
        if (action->menu() && submenus)
            dumpMenu(path + QLatin1Char('/') + action->menu()->objectName(), action->menu()->actions(), lines);
    }
}

QStringList split(const char *names)
{
    // Repeated spaces give no empty entries, so the lists below may be wrapped freely.
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The books tree's selected chapter as "testament.book.chapter".
QString treeSelection(const MainWindow *window)
{
    QTreeWidgetItem *item = window->booksTree()->currentItem();
    // Only a selected item two levels deep is a chapter: top level items are testaments, their
    // children books, theirs chapters; anything else gives an empty string.
    if (!item || !item->isSelected() || !item->parent() || !item->parent()->parent())
        return QString();
    QTreeWidgetItem *bookItem = item->parent();
    const int testament = window->booksTree()->indexOfTopLevelItem(bookItem->parent()) + 1;
    // Books are numbered on across testaments: the fourth child of the second testament is 3 + 1 +
    // 50 = 54.
    const int book = bookItem->parent()->indexOfChild(bookItem) + 1 + (testament == 2 ? 50 : 0);
    return QStringLiteral("%1.%2.%3").arg(testament).arg(book).arg(bookItem->indexOfChild(item) + 1);
}

QString position(const MainWindow *window)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(window->state().testament)
        .arg(window->state().book)
        .arg(window->state().chapter)
        .arg(window->state().verse);
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshWindow_hasTheInitialState();
    void menusAndToolBars_holdTheirEntriesInOrder();
    void menusAndToolBars_matchTheStoredLayout();
    void zoom_countsNetSteps();
    void searchEdit_returnRunsTheSearch();
    void treeToolBarAct_showsAndHidesTheBar();
    void stepping_wrapsThroughTheCanon_data();
    void stepping_wrapsThroughTheCanon();
    void treeChoice_showsChapterWithVerse1();
    void numbering_reshowsOnlyPsalms9To147_data();
    void numbering_reshowsOnlyPsalms9To147();
    void translations_choiceDrivesThePage();
    void translations_rescanned_choicesFollowTheirTranslations();
    void translations_noneInstalledChosen_showsTheFirst();
    void translations_inSystematicReading_reshowPlanChapter();
    void show_afterResultsPage_restoresChapterPage();
    void showChapter_positionOutsideCanon_showsStartPlace();
    void firstRun_showsLeviticusInSecondTranslation();
    void settings_roundTrip();
    void settings_damagedValues_data();
    void settings_damagedValues();
    void close_lastShownWindow_savesAndDeletesModelWithSpare();
    void settings_hugeGeometryAndZoom_openAWindowThatFitsAndClosesAtOnce();
    void settings_unwritable_toldOnce();
    void close_oneOfTwo_keepsModel();
};

void TestMainWindow::init()
{
    // Every test starts from an empty store, which the window reads as a first run.
    store().clear();
}

void TestMainWindow::freshWindow_hasTheInitialState()
{
    // Two generated translations; the window is built by hand so its state before any settings are
    // read can be checked.
    WindowSession session(2);
    // Built and counted, but not yet restored or shown; the session deletes it.
    MainWindow &window = *new MainWindow(session.model);
    session.model->incrementWindowCount();

    QCOMPARE(window.windowTitle(), QStringLiteral("Lumaris"));
    QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window.state().textZoom, 0);
    // One bit per catalogue position, 99 in all, and none set before settings are read.
    QCOMPARE(window.state().activeTrs.size(), 99);
    QCOMPARE(window.state().activeTrs.count(true), 0);
    QCOMPARE(position(&window), QStringLiteral("1.1.1.1"));
    QCOMPARE(window.translationActs().size(), 2);
    QCOMPARE(window.translationActs().at(1)->text(), QStringLiteral("Превод 2"));
    for (const QAction *action : std::as_const(window.translationActs()))
        QVERIFY(action->isCheckable() && !action->isChecked());
    QVERIFY(window.findChild<QAction *>(QStringLiteral("protNumerationAct"))->isChecked());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("pravNumerationAct"))->isChecked());
    QVERIFY(window.findChild<QAction *>(QStringLiteral("normallyReadAct"))->isChecked());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isChecked());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("copyAct"))->isEnabled());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("nextChaptersSysReadAct"))->isEnabled());
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("sysReadToolBar"))->isHidden());
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("treeToolBar"))->isHidden());
    // No popup menu is offered for hiding bars.
    QVERIFY(!window.createPopupMenu());
    QCOMPARE(window.textView()->window(), &window);
    QCOMPARE(window.centralWidget(), window.textView());
    // The tree's width is pinned to one value: at least 151 and at least its content width.
    QCOMPARE(window.booksTree()->minimumWidth(), std::max(151, window.booksTree()->contentWidth()));
    QCOMPARE(window.booksTree()->maximumWidth(), window.booksTree()->minimumWidth());

    // Keys are compared as QKeySequence values, not as text.
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("closeAct"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+W")));
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("helpAct"))->shortcut(), QKeySequence(QStringLiteral("F1")));
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("nextChapterSysReadAct"))->toolTip(),
             QStringLiteral("Режим на ежедневно четене.\nПоказва следващата глава от групата."));

    // Selecting text enables copying.
    window.showChapter(1, 1, 1, 1);
    window.textView()->selectAll();
    QVERIFY(window.findChild<QAction *>(QStringLiteral("copyAct"))->isEnabled());
}

void TestMainWindow::menusAndToolBars_holdTheirEntriesInOrder()
{
    WindowSession session(2);
    MainWindow &window = *new MainWindow(session.model);
    session.model->incrementWindowCount();

    QStringList titles;
    // As shown: the ampersand marks the title's key.
    for (const QAction *action : window.menuBar()->actions())
        titles << QString(action->text()).remove(QLatin1Char('&'));
    QCOMPARE(titles, QStringList({QStringLiteral("Файл"), QStringLiteral("Текст"), QStringLiteral("Четене"),
                                  QStringLiteral("Отметки"), QStringLiteral("Разни"), QStringLiteral("Помощ")}));

    // Object names in menu order, "-" for separators and ">" before submenus, so moving, renaming
    // or reordering an entry fails here.
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("fileMenu"))->actions()),
             split("newWindowAct - saveAsAct exportHtmlAct exportPdfAct - printPreviewAct printAct - closeAct "
                   "closeAllAct"));
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("textMenu"))->actions()),
             split(">textSizeMenu - selectAllAct copyAct copyWithReferenceAct findAct - highlightVerseAct "
                   ">highlightColourMenu noteAct undoStudyAct notesPanelAct - >translationsMenu - "
                   "goToReferenceAct searchFocusAct >searchMenu - treeToolBarAct previousBookAct previousChapterAct "
                   "nextChapterAct nextBookAct - listenAct pauseListenAct"));
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("translationsMenu"))->actions()),
             split("translationAct0 translationAct1 - pravNumerationAct protNumerationAct - translationManagerAct"));
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("readingMenu"))->actions()),
             split("normallyReadAct systematicallyReadAct - previousChaptersSysReadAct previousChapterSysReadAct "
                   "nextChapterSysReadAct nextChaptersSysReadAct"));
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("miscMenu"))->actions()),
             split(">mapsMenu - optionsAct"));
    QVERIFY(window.findChild<QMenu *>(QStringLiteral("mapsMenu"))->actions().isEmpty());
    QCOMPARE(entries(window.findChild<QMenu *>(QStringLiteral("helpMenu"))->actions()),
             split("helpAct translationsInfoAct - aboutAct aboutQtAct"));

    // Only the first four entries are named actions; the fifth is the translations menu's own
    // action and the sixth the sys-read bar's toggle, compared as objects.
    QCOMPARE(entries(window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions()).mid(0, 4),
             split("newWindowAct copyAct listenAct pauseListenAct"));
    QCOMPARE(window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().at(4),
             window.findChild<QMenu *>(QStringLiteral("translationsMenu"))->menuAction());
    QCOMPARE(window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().at(5),
             window.findChild<QAction *>(QStringLiteral("sysReadToolBarAct")));
    QCOMPARE(entries(window.findChild<QToolBar *>(QStringLiteral("navigationToolBar"))->actions()),
             split("treeToolBarAct previousBookAct previousChapterAct nextChapterAct nextBookAct"));
    // The tree bar sits on the left while the search bar is at the top.
    QCOMPARE(window.toolBarArea(window.findChild<QToolBar *>(QStringLiteral("treeToolBar"))), Qt::LeftToolBarArea);
    QCOMPARE(window.toolBarArea(window.findChild<QToolBar *>(QStringLiteral("searchToolBar"))), Qt::TopToolBarArea);
    QCOMPARE(window.searchEdit()->parentWidget(), window.findChild<QToolBar *>(QStringLiteral("searchToolBar")));
    QCOMPARE(window.booksTree()->parentWidget(), window.findChild<QToolBar *>(QStringLiteral("treeToolBar")));
    QCOMPARE(window.sysReadLabel()->parentWidget(), window.findChild<QToolBar *>(QStringLiteral("sysReadToolBar")));
    // Exactly the two numbering actions, in an exclusive group, so choosing one unchecks the
    // other.
    QCOMPARE(window.findChild<QActionGroup *>(QStringLiteral("numerationGroup"))->actions().size(), 2);
    QVERIFY(window.findChild<QActionGroup *>(QStringLiteral("numerationGroup"))->isExclusive());
}

// Every entry of every menu and tool bar as the reader meets it (text, keys,
// tooltip, state, the bars' order on screen), against menulayout.txt: moving
// actions between the window's files must leave all of it as it is. With
// LUMARIS_WRITE_MENU_LAYOUT set the test writes the file from this build.
void TestMainWindow::menusAndToolBars_matchTheStoredLayout()
{
    // Opened with translation position 1, resized and exposed so the bars are laid out; their
    // geometry sets the order of the lines below.
    WindowSession session(2);
    MainWindow *window = session.open({1});
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QStringList lines;
    for (const QAction *action : window->menuBar()->actions()) {
        lines << QStringLiteral("menubar >%1 \"%2\"").arg(action->menu()->objectName(), action->text());
        dumpMenu(action->menu()->objectName(), action->menu()->actions(), lines);
    }
    QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    // Sorted by area, then y, then x, so the lines follow the bars' places on screen rather than
    // their creation order.
    std::sort(bars.begin(), bars.end(), [window](const QToolBar *a, const QToolBar *b) {
        const auto key = [window](const QToolBar *bar) {
            return std::make_tuple(int(window->toolBarArea(bar)), bar->y(), bar->x());
        };
        return key(a) < key(b);
    });
    for (const QToolBar *bar : std::as_const(bars)) {
        lines << QStringLiteral("toolbar %1 \"%2\" area %3%4%5")
                     .arg(bar->objectName(), bar->windowTitle())
                     .arg(int(window->toolBarArea(bar)))
                     .arg(window->toolBarBreak(const_cast<QToolBar *>(bar)) ? QStringLiteral(" break") : QString(),
                          bar->isVisible() ? QString() : QStringLiteral(" hidden"));
        QList<QAction *> plain;
        for (QAction *action : bar->actions()) {
            // Widgets other than plain tool buttons, such as the search edit, are recorded by
            // object name; actions with menus are always dumped as actions.
            if (QWidget *widget = bar->widgetForAction(action);
                widget && !action->menu() && widget->metaObject()->className() != QByteArray("QToolButton"))
                lines << bar->objectName() + QStringLiteral(" widget ") + widget->objectName();
            else
                dumpMenu(bar->objectName(), {action}, lines, false); // the menus are dumped from the menu bar
        }
    }

    const QString path = QStringLiteral(LUMARIS_MENU_LAYOUT);
    if (qEnvironmentVariableIsSet("LUMARIS_WRITE_MENU_LAYOUT")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The trailing newline makes no difference, since empty lines are skipped when reading
        // back.
        out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Lines are compared one by one first so a failure names the first differing line; the size
    // check after it catches lines added or missing at the end.
    for (int i = 0; i < std::min(lines.size(), expected.size()); ++i)
        QCOMPARE(lines.at(i), expected.at(i));
    QCOMPARE(lines.size(), expected.size());
}

void TestMainWindow::zoom_countsNetSteps()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Sizes are compared by difference from this starting point: each zoom step is one point.
    const qreal size = window->textView()->font().pointSizeF();
    for (int i = 0; i < 3; ++i)
        QVERIFY(WindowSession::trigger(window, "zoomOutAct"));
    QCOMPARE(window->textView()->font().pointSizeF(), size - 3);
    for (int i = 0; i < 5; ++i)
        QVERIFY(WindowSession::trigger(window, "zoomInAct"));
    // Net steps: -3 + 5 = 2.
    QCOMPARE(window->state().textZoom, 2);
    QCOMPARE(window->textView()->font().pointSizeF(), size + 2);
    // The count stays within the steps offered, so it cannot overflow.
    for (int i = 0; i < 40; ++i)
        QVERIFY(WindowSession::trigger(window, "zoomOutAct"));
    // From 2, forty steps down stop at -10 and forty up stop at 20; the extra triggers are still
    // accepted.
    QCOMPARE(window->state().textZoom, -10);
    for (int i = 0; i < 40; ++i)
        QVERIFY(WindowSession::trigger(window, "zoomInAct"));
    QCOMPARE(window->state().textZoom, 20);
}

void TestMainWindow::searchEdit_returnRunsTheSearch()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Searching in the first translation gives Return a translation to search.
    window->searchMenu()->searchTrActs.at(0)->trigger();
    window->searchEdit()->setFocus();
    window->searchEdit()->setText(QStringLiteral("песните"));
    // Typing alone does not search; the page stays a text page until Return.
    QCOMPARE(window->state().pageKind, PageKind::Text);
    QTest::keyClick(window->searchEdit(), Qt::Key_Return);
    QCOMPARE(window->state().pageKind, PageKind::Results);
}

void TestMainWindow::treeToolBarAct_showsAndHidesTheBar()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The bar is hidden at start, so the first trigger shows it, with the tree, and the second
    // hides it again.
    QVERIFY(WindowSession::trigger(window, "treeToolBarAct"));
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("treeToolBar"))->isVisible());
    QVERIFY(window->booksTree()->isVisible());
    QVERIFY(WindowSession::trigger(window, "treeToolBarAct"));
    QVERIFY(!window->findChild<QToolBar *>(QStringLiteral("treeToolBar"))->isVisible());
}

void TestMainWindow::stepping_wrapsThroughTheCanon_data()
{
    // Each row starts at a book and chapter, triggers one action and expects
    // testament.book.chapter.verse and the window title.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("title");

    QTest::newRow("previous chapter from Genesis 1") << "previousChapterAct" << 1 << 1 << "2.77.22.1"
                                                     << "Откровение на Йоан 22 - Lumaris";
    QTest::newRow("next chapter from Revelation 22") << "nextChapterAct" << 77 << 22 << "1.1.1.1"
                                                     << "Битие 1 - Lumaris";
    QTest::newRow("next chapter into the next book") << "nextChapterAct" << 46 << 4 << "1.47.1.1"
                                                     << "1 Макавей 1 - Lumaris";
    // Book 50, chapter 16 is the last chapter of the first testament, so the next one is book 51
    // in testament 2.
    QTest::newRow("next chapter into the New Testament") << "nextChapterAct" << 50 << 16 << "2.51.1.1"
                                                         << "Матей 1 - Lumaris";
    // Stepping a book back from the first book wraps to the last book, chapter 1, not to its last
    // chapter.
    QTest::newRow("previous book from Genesis") << "previousBookAct" << 1 << 3 << "2.77.1.1"
                                                << "Откровение на Йоан 1 - Lumaris";
    QTest::newRow("next book from Revelation") << "nextBookAct" << 77 << 5 << "1.1.1.1"
                                               << "Битие 1 - Lumaris";
    QTest::newRow("next book mid-book") << "nextBookAct" << 1 << 5 << "1.2.1.1"
                                        << "Изход 1 - Lumaris";
    QTest::newRow("previous book into the Old Testament") << "previousBookAct" << 51 << 2 << "1.50.1.1"
                                                          << "3 Ездра 1 - Lumaris";
}

void TestMainWindow::stepping_wrapsThroughTheCanon()
{
    QFETCH(QString, action);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(QString, expected);
    QFETCH(QString, title);

    WindowSession session(1);
    MainWindow *window = session.open();
    // The testament is taken from the book, and verse 7 is shown so each row proves that stepping
    // lands on verse 1.
    window->showChapter(CanonTables::testamentOf(book), quint8(book), quint8(chapter), 7);
    QVERIFY(WindowSession::trigger(window, action.toLatin1().constData()));

    QCOMPARE(position(window), expected);
    QCOMPARE(window->windowTitle(), title);
    // The tree follows the step: its selection is the first three fields of the expected position.
    QCOMPARE(treeSelection(window), expected.section(QLatin1Char('.'), 0, 2));
    QCOMPARE(window->state().pageKind, PageKind::Text);
}

void TestMainWindow::treeChoice_showsChapterWithVerse1()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->showChapter(1, 1, 1, 9);
    // Emitting the tree's bookChanged moves the window to that chapter at verse 1, although verse
    // 9 was on show.
    emit window->booksTree()->bookChanged(2, 51, 5);
    QCOMPARE(position(window), QStringLiteral("2.51.5.1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Матей 5 - Lumaris"));
}

void TestMainWindow::numbering_reshowsOnlyPsalms9To147_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<bool>("reshown");

    // Only Psalms 9 to 147 are reshown: the edges 8 and 150 and a chapter of another book are left
    // alone.
    QTest::newRow("Psalm 8") << 22 << 8 << false;
    QTest::newRow("Psalm 9") << 22 << 9 << true;
    QTest::newRow("Psalm 147") << 22 << 147 << true;
    QTest::newRow("Psalm 150") << 22 << 150 << false;
    QTest::newRow("Genesis 3") << 1 << 3 << false;
}

void TestMainWindow::numbering_reshowsOnlyPsalms9To147()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(bool, reshown);

    WindowSession session(1);
    MainWindow *window = session.open();
    // Switches to Orthodox and back to Protestant numbering; the text is replaced by a marker
    // first, so a reshow shows up as changed text.
    for (const char *action : {"pravNumerationAct", "protNumerationAct"}) {
        window->showChapter(1, quint8(book), quint8(chapter), 1);
        window->textView()->setPlainText(QStringLiteral("unchanged"));
        QVERIFY(WindowSession::trigger(window, action));
        QCOMPARE(window->state().numbering,
                 qstrcmp(action, "pravNumerationAct") == 0 ? Numbering::Orthodox : Numbering::Protestant);
        // Reshown just where the row says so, in both directions of the switch.
        QCOMPARE(window->textView()->toPlainText() != QStringLiteral("unchanged"), reshown);
    }

    // In systematic reading the chapter on screen is the plan's, and that one decides.
    const auto [group, place] = planPlace(window->mainObject()->tables, book, chapter);
    QVERIFY(group > 0);
    WindowSession::changeState(window, [&](WindowState &state) {
        state.readingMode = ReadingMode::Systematic;
        state.sysReadGroup = group;
        state.sysReadChapter = place;
    });
    window->showChapter(1, quint8(book), quint8(chapter), 1);
    // The window's own place is moved to Genesis 1, so only the plan's chapter can cause a reshow.
    WindowSession::changeState(window, [&](WindowState &state) {
        state.book = 1;
        state.chapter = 1;
    });
    window->textView()->setPlainText(QStringLiteral("unchanged"));
    QVERIFY(WindowSession::trigger(window, "pravNumerationAct"));
    QCOMPARE(window->textView()->toPlainText() != QStringLiteral("unchanged"), reshown);
}

void TestMainWindow::translations_rescanned_choicesFollowTheirTranslations()
{
    // Three translations; the window is opened with position 2 chosen and searches in position 2.
    WindowSession session(3);
    MainWindow *window = session.open({2});
    window->searchMenu()->searchTrActs.at(2)->trigger();
    window->showChapter(2, 54, 3, 16);
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Йоан 3")));

    // The first file goes: "Превод 3" moves from the third place to the second.
    QVERIFY(QFile::remove(session.dir.filePath(QStringLiteral("translations/translation.1"))));
    window->textView()->setPlainText(QStringLiteral("unchanged"));
    // Choices kept by position are moved so they keep naming the same translation after the
    // catalogue shrinks.
    session.model->rescanTranslations();

    QCOMPARE(window->translationActs().size(), 2);
    QCOMPARE(window->translationActs().at(1)->text(), QStringLiteral("Превод 3"));
    QVERIFY(window->translationActs().at(1)->isChecked());
    QVERIFY(!window->translationActs().at(0)->isChecked());
    // The search choice follows as well, from position 2 to 1.
    QCOMPARE(window->state().searchInTr, quint8(1));
    QVERIFY(window->searchMenu()->searchTrActs.at(1)->isChecked());
    // The page is shown again from the translation in its new place.
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Превод 3")));
}

void TestMainWindow::translations_noneInstalledChosen_showsTheFirst()
{
    // A first run with one file: the empty store's default names position 1.
    WindowSession session(1);
    auto *window = new MainWindow(session.model);
    session.model->incrementWindowCount();
    // Reading the empty store sets bit 1, a position with no installed file in this session.
    window->readSettings();
    QVERIFY(window->state().activeTrs.testBit(1));
    // With no installed file chosen, the window shows the first translation and ticks it, counting
    // one active translation.
    window->showChapter(1, 1, 1, 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 1 - Lumaris"));
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Превод 1")));
    QVERIFY(window->translationActs().at(0)->isChecked());
    QCOMPARE(window->state().activeTrCount, quint8(1));

    // Unticking it is the user's choice: nothing is shown.
    window->translationActs().at(0)->trigger();
    // With nothing chosen, the title holds only the empty-page markers.
    QCOMPARE(window->windowTitle(), QStringLiteral("<<< >>> - Lumaris"));
    QVERIFY(!window->translationActs().at(0)->isChecked());
}

void TestMainWindow::translations_choiceDrivesThePage()
{
    WindowSession session(2);
    // Opened with no translation chosen; ticking both gives a page from two translations.
    MainWindow *window = session.open({});
    window->showChapter(1, 1, 1, 1);

    window->translationActs().at(0)->trigger();
    window->translationActs().at(1)->trigger();
    QCOMPARE(window->state().activeTrCount, quint8(2));
    QVERIFY(window->state().activeTrs.testBit(0) && window->state().activeTrs.testBit(1));
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 1 - Lumaris"));
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Превод 2")));

    // Unticking the first drops its text from the page and the count to 1.
    window->translationActs().at(0)->trigger();
    QCOMPARE(window->state().activeTrCount, quint8(1));
    QVERIFY(!window->textView()->toPlainText().contains(QStringLiteral("Превод 1")));

    window->translationActs().at(1)->trigger();
    QCOMPARE(window->state().activeTrCount, quint8(0));
    QCOMPARE(window->state().activeTrs.count(true), 0);
    QCOMPARE(window->windowTitle(), QStringLiteral("<<< >>> - Lumaris"));
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Няма избран превод на Библията!")));
    // The explanation stays unformatted: no digit of it is coloured.
    QTextBlock block = window->textView()->document()->begin();
    for (; block.isValid(); block = block.next())
        QVERIFY(block.layout()->formats().isEmpty());
    // Both hold at once, no formats and an enabled highlighter, so the check cannot pass just
    // because highlighting is off.
    QVERIFY(window->textView()->highlighter->isEnabled());
}

void TestMainWindow::translations_inSystematicReading_reshowPlanChapter()
{
    WindowSession session(2);
    // The window stays on book 54, chapter 3, verse 16 while the plan points at group 1, chapter
    // 2, verse 4.
    MainWindow *window = session.open({0});
    window->showChapter(2, 54, 3, 16);
    WindowSession::changeState(window, [&](WindowState &state) {
        state.readingMode = ReadingMode::Systematic;
        // The first group is Genesis 1 to 4.
        state.sysReadGroup = 1;
        state.sysReadChapter = 2;
        state.sysReadVerse = 4;
    });

    // Changing translation in systematic reading reshows the plan's chapter, while the window's
    // own place and tree selection stay on 2.54.3.
    window->translationActs().at(1)->trigger();
    QCOMPARE(window->windowTitle(), QStringLiteral("Битие 2 - Lumaris"));
    QCOMPARE(position(window), QStringLiteral("2.54.3.16"));
    QCOMPARE(treeSelection(window), QStringLiteral("2.54.3"));
    // The last highlight rule marks the plan's verse 4: a non-space, a space, 4 and a period.
    QCOMPARE(window->textView()->highlighter->ruleList().last().pattern.pattern(), QStringLiteral("[^ ] 4\\."));
}

void TestMainWindow::show_afterResultsPage_restoresChapterPage()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // The chapter is shown, then turned into a results page by hand, with the results tooltip and
    // text.
    window->showChapter(1, 19, 2, 3);
    window->textView()->setPageKind(PageKind::Results);
    window->textView()->resetPage();
    window->textView()->setToolTip(QStringLiteral("Двойно щракване за показване на главата."));
    window->textView()->setPlainText(QStringLiteral("Иудит 2:3. резултат"));

    // Triggering the translations menu's own action restores the chapter page: text kind, no
    // tooltip, same title and place.
    window->findChild<QMenu *>(QStringLiteral("translationsMenu"))->menuAction()->trigger();
    QCOMPARE(window->state().pageKind, PageKind::Text);
    QVERIFY(window->textView()->toolTip().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Иудит 2 - Lumaris"));
    QCOMPARE(position(window), QStringLiteral("1.19.2.3"));
}

void TestMainWindow::showChapter_positionOutsideCanon_showsStartPlace()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // The book decides the testament: a testament that disagrees keeps the place.
    window->showChapter(2, 3, 1, 4);
    QCOMPARE(position(window), QStringLiteral("1.3.1.4"));
    window->showChapter(1, 54, 3, 16);
    QCOMPARE(position(window), QStringLiteral("2.54.3.16"));
    // Book 78 is past the last book, so the window falls back to the start place 1.3.1.1.
    window->showChapter(1, 78, 1, 4);
    QCOMPARE(position(window), QStringLiteral("1.3.1.1"));
    // Chapter 51 is beyond book 1, so the start place is shown, as the title proves.
    window->showChapter(1, 1, 51, 4);
    QCOMPARE(window->windowTitle(), QStringLiteral("Левит 1 - Lumaris"));
}

void TestMainWindow::firstRun_showsLeviticusInSecondTranslation()
{
    WindowSession session(2);
    auto *window = new MainWindow(session.model);
    session.model->incrementWindowCount();
    window->readSettingsAndShow();

    QCOMPARE(window->pos(), fittedPos(QPoint(200, 100), QSize(700, 512)));
    QCOMPARE(window->size(), QSize(700, 512));
    QCOMPARE(window->windowTitle(), QStringLiteral("Левит 1 - Lumaris"));
    QCOMPARE(position(window), QStringLiteral("1.3.1.1"));
    QCOMPARE(window->state().activeTrCount, quint8(1));
    QVERIFY(!window->translationActs().at(0)->isChecked());
    QVERIFY(window->translationActs().at(1)->isChecked());
    QVERIFY(window->textView()->toPlainText().contains(QStringLiteral("Превод 2")));
    QCOMPARE(window->state().searchInTr, quint8(1));
    QCOMPARE(treeSelection(window), QStringLiteral("1.3.1"));
}

void TestMainWindow::settings_roundTrip()
{
    WindowSession session(2);
    // The first window changes geometry, place, zoom, numbering, search and plan, then writes; a
    // second window must read back the same values.
    MainWindow *first = session.open({0});
    first->move(260, 140);
    first->resize(640, 480);
    first->showChapter(2, 54, 3, 16);
    for (int i = 0; i < 3; ++i)
        QVERIFY(WindowSession::trigger(first, "zoomOutAct"));
    first->findChild<QAction *>(QStringLiteral("pravNumerationAct"))->trigger();
    WindowSession::changeState(first, [&](WindowState &state) {
        state.searchInTr = 0;
        state.sysReadGroup = 12;
        state.sysReadChapter = 3;
        state.sysReadVerse = 5;
    });
    first->writeSettings();

    MainWindow *second = session.open({});
    second->readSettingsAndShow();
    QCOMPARE(second->pos(), fittedPos(QPoint(260, 140), QSize(640, 480)));
    QCOMPARE(second->size(), QSize(640, 480));
    QCOMPARE(second->state().textZoom, -3);
    QCOMPARE(second->textView()->font().pointSizeF(), first->textView()->font().pointSizeF());
    QCOMPARE(position(second), QStringLiteral("2.54.3.16"));
    QCOMPARE(second->state().numbering, Numbering::Orthodox);
    QVERIFY(second->findChild<QAction *>(QStringLiteral("pravNumerationAct"))->isChecked());
    QCOMPARE(second->state().searchInTr, quint8(0));
    // The chosen translations come back as the same bit array.
    QCOMPARE(second->state().activeTrs, first->state().activeTrs);
    QCOMPARE(second->state().activeTrCount, quint8(1));
    QVERIFY(second->translationActs().at(0)->isChecked());
    QCOMPARE(second->state().sysReadGroup, quint16(12));
    QCOMPARE(second->state().sysReadChapter, quint8(3));
    QCOMPARE(second->state().sysReadVerse, quint8(5));
    QCOMPARE(second->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    // The plan is stored as one group^chapter^verse string.
    QCOMPARE(store().value(QStringLiteral("sysRead")).toString(), QStringLiteral("12^3^5"));
}

void TestMainWindow::settings_damagedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Each row stores one damaged value over an otherwise empty store; the third column is a kind
    // and its expected result, split at the first space.
    QBitArray shortBits(98);
    shortBits.setBit(0);
    // A bit array of the wrong length, or a string, is dropped in favour of the default position
    // 1.
    QTest::newRow("activeTrs of 98 bits") << "activeTrs" << QVariant(shortBits) << "trs 0 1";
    QTest::newRow("activeTrs as text") << "activeTrs" << QVariant(QStringLiteral("1")) << "trs 0 1";
    QTest::newRow("sysRead with two parts") << "sysRead" << QVariant(QStringLiteral("7^2")) << "plan 1^1^1";
    QTest::newRow("sysRead with four parts") << "sysRead" << QVariant(QStringLiteral("7^2^1^1")) << "plan 1^1^1";
    QTest::newRow("sysRead not numbers") << "sysRead" << QVariant(QStringLiteral("a^b^c")) << "plan 1^1^1";
    // A group past the end of the plan is brought down to 308, keeping chapter and verse.
    QTest::newRow("sysRead beyond the plan") << "sysRead" << QVariant(QStringLiteral("400^1^3")) << "plan 308^1^3";
    QTest::newRow("book 0") << "book" << QVariant(0) << "at 1.3.1.1";
    QTest::newRow("book 78") << "book" << QVariant(78) << "at 1.3.1.1";
    QTest::newRow("book as text") << "book" << QVariant(QStringLiteral("Битие")) << "at 1.3.1.1";
    QTest::newRow("chapter the book lacks") << "chapter" << QVariant(28) << "at 1.3.1.1";
    // A testament that disagrees with the stored book sends the window to the start place.
    QTest::newRow("testament of another book") << "testament" << QVariant(2) << "at 1.3.1.1";
    QTest::newRow("verse 0") << "verse" << QVariant(0) << "at 1.3.1.1";
    // Chapter 27 is kept for book 3 while 28 is not, so 27 is its last chapter.
    QTest::newRow("chapter 27 is there") << "chapter" << QVariant(27) << "at 1.3.27.1";
    QTest::newRow("searchInTr beyond the catalogue") << "searchInTr" << QVariant(5) << "search 0";
    // An out-of-range numbering of 2 ends up Orthodox, with only its action checked.
    QTest::newRow("numeration 2") << "numeration" << QVariant(2) << "numeration 2";
}

void TestMainWindow::settings_damagedValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    store().setValue(key, value);
    WindowSession session(2);
    MainWindow *window = session.open({});
    window->readSettingsAndShow();

    const QString what = expected.section(QLatin1Char(' '), 0, 0);
    const QString result = expected.section(QLatin1Char(' '), 1);
    if (what == QLatin1String("trs")) {
        QCOMPARE(window->state().activeTrs.size(), 99);
        QCOMPARE(window->state().activeTrs.count(true), 1);
        QVERIFY(window->state().activeTrs.testBit(1));
        QCOMPARE(window->state().activeTrCount, quint8(1));
    } else if (what == QLatin1String("plan")) {
        QCOMPARE(QStringLiteral("%1^%2^%3")
                     .arg(window->state().sysReadGroup)
                     .arg(window->state().sysReadChapter)
                     .arg(window->state().sysReadVerse),
                 result);
    } else if (what == QLatin1String("at")) {
        QCOMPARE(position(window), result);
        // Every damaged place lands in book 3, so the title is that book's name with the state's
        // chapter.
        QCOMPARE(window->windowTitle(), QStringLiteral("Левит %1 - Lumaris").arg(window->state().chapter));
    } else if (what == QLatin1String("search")) {
        QCOMPARE(window->state().searchInTr, quint8(result.toUInt()));
    } else {
        QCOMPARE(window->state().numbering, Numbering::Orthodox);
        QVERIFY(window->findChild<QAction *>(QStringLiteral("pravNumerationAct"))->isChecked());
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("protNumerationAct"))->isChecked());
    }
}

void TestMainWindow::close_lastShownWindow_savesAndDeletesModelWithSpare()
{
    WindowSession session(2);
    // The window is counted and shown and a spare built; the spare stays hidden and uncounted, so
    // the count is 1.
    QPointer<MainObject> model(session.model);
    auto *window = new MainWindow(model);
    model->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    model->buildSpareWindow();
    QPointer<MainWindow> spare(model->spareWindow);
    QPointer<MainWindow> shown(window);
    QVERIFY(spare && !spare->isVisible());
    QCOMPARE(model->windowCount, 1u);

    // Stepping on from 1.3.1 before closing leaves book 3, chapter 2 as the place the store must
    // hold.
    QVERIFY(WindowSession::trigger(window, "nextChapterAct"));
    QVERIFY(WindowSession::trigger(window, "closeAct"));
    // The window is deleted after close returns, so the test waits for the QPointer to clear.
    QTRY_VERIFY(!shown);
    QVERIFY(!model);
    QVERIFY(!spare);
    QCOMPARE(store().value(QStringLiteral("book")).toInt(), 3);
    QCOMPARE(store().value(QStringLiteral("chapter")).toInt(), 2);
    // The stored position is the fitted first-run position, as the window was never moved.
    QCOMPARE(store().value(QStringLiteral("pos")).toPoint(), fittedPos(QPoint(200, 100), QSize(700, 512)));
    // The model is gone with the window: nothing is left for the session to delete.
    session.model = nullptr;
}

void TestMainWindow::close_oneOfTwo_keepsModel()
{
    WindowSession session(1);
    QPointer<MainObject> model(session.model);
    // Two windows from one session; closing one leaves the model alive with a count of 1.
    QPointer<MainWindow> first(session.open());
    MainWindow *second = session.open();
    first->show();
    second->show();
    first->close();
    QTRY_VERIFY(!first);
    QVERIFY(model);
    QCOMPARE(model->windowCount, 1u);
}

void TestMainWindow::settings_hugeGeometryAndZoom_openAWindowThatFitsAndClosesAtOnce()
{
    // A size far beyond any screen, a y of the largest int and a zoom of the largest int.
    store().setValue(QStringLiteral("size"), QSize(100000, 100000));
    store().setValue(QStringLiteral("pos"), QPoint(200, 2147483647));
    store().setValue(QStringLiteral("textZoom"), 2147483647);
    WindowSession session(2);
    QPointer<MainObject> model(session.model);
    auto *window = new MainWindow(model);
    model->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    // The window fills at most the screen, or its own smallest size where the
    // screen is smaller than that.
    const QSize largest = screen.size().expandedTo(window->minimumSizeHint());
    QVERIFY2(screen.contains(window->pos()) && window->size().boundedTo(largest) == window->size(),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    // The stored zoom comes back as the top step, 20, and one more zoom-in keeps it there.
    QCOMPARE(window->state().textZoom, 20);
    QVERIFY(WindowSession::trigger(window, "zoomInAct"));
    QCOMPARE(window->state().textZoom, 20);

    // Closing lays out and saves a window of the fitted size, not of the stored one
    // (asserted above): no wall-clock bound, which ASan would make flaky.
    QPointer<MainWindow> shown(window);
    // Ctrl+W, the close action's key, closes the window.
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!shown);
    // What is written back is the fitted window, so the next start is sound too.
    QVERIFY(screen.contains(store().value(QStringLiteral("pos")).toPoint()));
    // The saved size fits the same bound as the shown window.
    QCOMPARE(store().value(QStringLiteral("size")).toSize().boundedTo(largest),
             store().value(QStringLiteral("size")).toSize());
    QCOMPARE(store().value(QStringLiteral("textZoom")).toInt(), 20);
    session.model = nullptr;
}

void TestMainWindow::settings_unwritable_toldOnce()
{
    // A folder where the settings file should be: nothing can be saved there, and
    // QSettings keeps the values in memory only.
    const QString path = store().fileName();
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
    QList<Dialogs::Message> messages;
    Dialogs::setMessageHook([&messages](const Dialogs::Message &m) {
        messages.append(m);
        return QMessageBox::Ok;
    });
    {
        // Three saves in one session, two windows' settings and a bookmark, all fail on the
        // folder.
        WindowSession session(2);
        MainWindow *first = session.open();
        MainWindow *second = session.open();
        first->writeSettings();
        second->writeSettings();
        session.model->setBookmark(0, 3, 1, 1);
    }
    // The hook and the folder are removed before the checks, so a failing check leaves neither
    // behind.
    Dialogs::setMessageHook({});
    QVERIFY(QDir(path).removeRecursively());
    // Only one warning for all three saves, its text starting with the sentence that names the
    // file in native separators.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Warning);
    QVERIFY2(
        messages.first().text.startsWith(
            QStringLiteral("Настройките не могат да бъдат записани във файла %1.").arg(QDir::toNativeSeparators(path))),
        qPrintable(messages.first().text));
}

LUMARIS_TEST_MAIN(QApplication, TestMainWindow)
#include "tst_mainwindow.moc"
