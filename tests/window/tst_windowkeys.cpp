// The window from the keyboard and for assistive technology: every command has a
// key of its own, the common moves are one key, toggles agree whichever way they
// are toggled, and the main controls are named.
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "panels/label.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
// Returns the accessible Name text, or an empty string when Qt has no accessible interface for the
// object, so controls_haveNames fails in both cases.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// Returns the first QToolBar descendant with that object name, or null when there is none.
QToolBar *bar(MainWindow *window, const char *name)
{
    return window->findChild<QToolBar *>(QString::fromLatin1(name));
}
} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void shortcuts_noTwoCommandsShareAKey();
    void keys_stepAndZoom_data();
    void keys_stepAndZoom();
    void bookmarks_filledAndShownFromTheKeyboard();
    void treeKey_showsTheTreeWithTheKeyboardInIt();
    void f10_opensTheMenus_escapeGivesTheKeyboardBack();
    void plan_treeKeyOff_bookmarkTakesThePlanChapter();
    void toggles_followTheCheckedState();
    void controls_haveNames();
};

// Each shortcut's portable text is mapped to the objectName of the first action holding it. A
// later action with a different name fails and both names are reported. The same action listing a
// key twice passes, because its owner matches.
void TestWindowKeys::shortcuts_noTwoCommandsShareAKey()
{
    WindowSession session(2);
    MainWindow *window = session.open();
    QHash<QString, QString> owner;
    for (const QAction *action : window->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            // Portable text gives one spelling per key sequence, such as "Ctrl+B", so keys are
            // compared as text.
            const QString text = key.toString(QKeySequence::PortableText);
            QVERIFY2(!owner.contains(text) || owner.value(text) == action->objectName(),
                     qPrintable(QStringLiteral("%1: %2 and %3").arg(text, owner.value(text), action->objectName())));
            owner.insert(text, action->objectName());
        }
    }
    // The menus' titles are reached with Alt and a letter of their own.
    QSet<QChar> letters;
    // Each top-level menu title needs an '&' mnemonic. The letter after it is lowercased, so
    // "&File" and "&find" would collide.
    for (const QAction *menu : window->menuBar()->actions()) {
        const qsizetype at = menu->text().indexOf(QLatin1Char('&'));
        QVERIFY2(at >= 0, qPrintable(menu->text()));
        const QChar letter = menu->text().at(at + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(menu->text()));
        letters.insert(letter);
    }
}

// Every row starts from place 1.1.3 (testament.book.chapter) with zoom 0, set in keys_stepAndZoom.
// Ctrl+PageDown gives 1.1.4, Ctrl+PageUp gives 1.1.2, Ctrl+Shift+PageDown gives chapter 1 of the
// next book (1.2.1), and each zoom key moves the zoom one step.
void TestWindowKeys::keys_stepAndZoom_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("zoom");

    // Keys and modifiers are stored as ints and cast back to Qt::Key and Qt::KeyboardModifiers
    // when the test reads them.
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("next chapter") << int(Qt::Key_PageDown) << ctrl << "1.1.4" << 0;
    QTest::newRow("previous chapter") << int(Qt::Key_PageUp) << ctrl << "1.1.2" << 0;
    QTest::newRow("next book") << int(Qt::Key_PageDown) << int(ctrl | Qt::ShiftModifier) << "1.2.1" << 0;
    QTest::newRow("larger text") << int(Qt::Key_Plus) << ctrl << "1.1.3" << 1;
    // Ctrl+= counts as Ctrl++, since + shares that key on many layouts.
    QTest::newRow("larger text, = beside it") << int(Qt::Key_Equal) << ctrl << "1.1.3" << 1;
    QTest::newRow("smaller text") << int(Qt::Key_Minus) << ctrl << "1.1.3" << -1;
}

void TestWindowKeys::keys_stepAndZoom()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, place);
    QFETCH(int, zoom);

    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Opens testament 1, book 1, chapter 3, verse 1: the 1.1.3 starting place the data rows are
    // measured from.
    window->showChapter(1, 1, 3, 1);
    window->textView()->setFocus();
    QTest::keyClick(window->textView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const WindowState state = window->state();
    // Formats the state as the data rows do, e.g. testament 1, book 1, chapter 4 gives "1.1.4".
    QCOMPARE(QStringLiteral("%1.%2.%3").arg(state.testament).arg(state.book).arg(state.chapter), place);
    QCOMPARE(state.textZoom, zoom);
}

void TestWindowKeys::bookmarks_filledAndShownFromTheKeyboard()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Opens verse 16 of chapter 3 of book 54. Ctrl+Alt+3 stores it in slot 3, which is index 2 of
    // the zero-based bookmarks and labels arrays.
    window->showChapter(2, 54, 3, 16);
    QTest::keyClick(window->textView(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(session.model->bookmarks[2].book, quint8(54));
    QVERIFY(!window->bookmarkPanel()->labels[2]->isEmpty);
    // The show action is enabled only while its slot is filled, and its text starts with the &3
    // mnemonic followed by the reference.
    auto *show = window->findChild<QAction *>(QStringLiteral("showBookmarkAct3"));
    QVERIFY(show->isEnabled());
    QVERIFY(show->text().startsWith(QStringLiteral("&3 Йоан 3:16")));

    // Moving to 1.1.1 first means the return to book 54, verse 16 can only come from the Alt+3
    // bookmark.
    window->showChapter(1, 1, 1, 1);
    QTest::keyClick(window->textView(), Qt::Key_3, Qt::AltModifier);
    QCOMPARE(window->state().book, quint8(54));
    QCOMPARE(window->state().verse, quint8(16));

    // Clearing the slot must empty its label and disable the show action again.
    QVERIFY(WindowSession::trigger(window, "clearBookmarkAct3"));
    QVERIFY(window->bookmarkPanel()->labels[2]->isEmpty);
    QVERIFY(!show->isEnabled());
}

void TestWindowKeys::treeKey_showsTheTreeWithTheKeyboardInIt()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    // Waits for the window to be active, not just exposed, because the focus checks below need an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Ctrl+B toggles the tree. The first press shows it, and focus may arrive a few events later,
    // hence QTRY. The second press, sent from the tree, hides it.
    QTest::keyClick(window->textView(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(bar(window, "treeToolBar")->isVisible());
    QTRY_VERIFY(window->booksTree()->hasFocus());
    QTest::keyClick(window->booksTree(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!bar(window, "treeToolBar")->isVisible());
}

void TestWindowKeys::plan_treeKeyOff_bookmarkTakesThePlanChapter()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Book 54 is open before the plan starts, so a bookmark taken afterwards can show whether it
    // used the plan's chapter or this place.
    window->showChapter(2, 54, 3, 16);
    // A fresh plan starts at its first group: Genesis 1.
    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));
    // In plan reading the tree toggle is disabled, so the Ctrl+B that follows must leave the tree
    // bar hidden.
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isEnabled());
    QTest::keyClick(window->textView(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!bar(window, "treeToolBar")->isVisible());

    // The place on show is the plan's chapter, not the reading position left behind.
    QTest::keyClick(window->textView(), Qt::Key_4, Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+Alt+4 fills index 3 (slot 4) with book 1, chapter 1, the plan's first group, not book
    // 54.
    QCOMPARE(session.model->bookmarks[3].book, quint8(1));
    QCOMPARE(session.model->bookmarks[3].chapter, quint8(1));
}

void TestWindowKeys::f10_opensTheMenus_escapeGivesTheKeyboardBack()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->textView()->setFocus();
    QTRY_VERIFY(window->textView()->hasFocus());
    // F10 must make the first menu title the menu bar's active action.
    QTest::keyClick(window->textView(), Qt::Key_F10);
    QMenuBar *bar = window->menuBar();
    QTRY_COMPARE(bar->activeAction(), bar->actions().constFirst());
    // Each Escape goes to an open popup if there is one, else to the menu bar. Two presses must
    // hand focus back to the text view.
    for (int i = 0; i < 2; ++i) {
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar;
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QTRY_VERIFY(window->textView()->hasFocus());
}

// Assistive technology toggles a tool bar button without "triggering" it.
void TestWindowKeys::toggles_followTheCheckedState()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // setChecked changes the checked state without triggering the action. The tool bar must still
    // follow it.
    window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->setChecked(true);
    QVERIFY(bar(window, "treeToolBar")->isVisible());

    auto *plan = window->findChild<QAction *>(QStringLiteral("sysReadToolBarAct"));
    // Checking the plan toggle must switch the mode to Systematic, show the plan bar, check
    // systematicallyReadAct and uncheck the tree toggle. Unchecking it must restore Normal and
    // check normallyReadAct.
    plan->setChecked(true);
    QCOMPARE(window->state().readingMode, ReadingMode::Systematic);
    QVERIFY(bar(window, "sysReadToolBar")->isVisible());
    QVERIFY(window->findChild<QAction *>(QStringLiteral("systematicallyReadAct"))->isChecked());
    // Entering the plan hides the tree, and its toggle says so.
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("treeToolBarAct"))->isChecked());
    plan->setChecked(false);
    QCOMPARE(window->state().readingMode, ReadingMode::Normal);
    QVERIFY(!bar(window, "sysReadToolBar")->isVisible());
    QVERIFY(window->findChild<QAction *>(QStringLiteral("normallyReadAct"))->isChecked());
}

void TestWindowKeys::controls_haveNames()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Text in the reference field; the test then requires a QToolButton child of it to exist and
    // to have a name.
    window->referenceEdit()->setText(QStringLiteral("Йоан"));
    QToolButton *clear = window->referenceEdit()->findChild<QToolButton *>();
    QVERIFY(clear);
    const QList<QObject *> controls = {window->textView(),  window->searchEdit(),   window->referenceEdit(), clear,
                                       window->booksTree(), window->bookmarkPanel()};
    // The failure message is the objectName of the control that has no accessible name.
    for (QObject *control : controls)
        QVERIFY2(!accessibleName(control).isEmpty(), qPrintable(control->objectName()));
}

LUMARIS_TEST_MAIN(QApplication, TestWindowKeys)
#include "tst_windowkeys.moc"
