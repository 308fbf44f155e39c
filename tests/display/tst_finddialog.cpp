/*
 * Tests FindDialog against a real, shown top-level widget that init makes fresh and cleanup
 * destroys, so each dialog has a live, placed parent. openDialog builds the dialog with the given
 * text, then shows and activates it and waits until the field holds focus. It returns null when
 * the window system never gets there, which is why each test checks the pointer first. Tests reach
 * the controls through the dialog's findEdit, caseCheck, findButton and cancelButton members,
 * watch findGo with QSignalSpy and hold the dialog in a QPointer, since the dialog deletes itself
 * on close and isNull reveals the deletion. Layout and accessibility checks use DialogChecks and
 * the shared font rows.
 */
#include "common/dialogchecks.h"
#include "common/testmain.h"
#include "display/finddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

class TestFindDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction_laysOutTheDialogBesideItsWindow();
    void search_emitsStringAndCaseThenCloses_data();
    void search_emitsStringAndCaseThenCloses();
    void keys_returnOrEnterInTheFieldSearches_data();
    void keys_returnOrEnterInTheFieldSearches();
    void cancel_closesWithoutSearching();
    void closeKeys_closeWithoutSearching_data();
    void closeKeys_closeWithoutSearching();
    void accessibility_aNamedDialogEveryControlNamedAndReachedByTab();
    void layout_nothingClipped_data();
    void layout_nothingClipped();

private:
    QPointer<FindDialog> openDialog(const QString &text);

    // Any dialog still open is a child of this window, so cleanup's reset deletes it too.
    QScopedPointer<QWidget> window;
};

void TestFindDialog::init()
{
    window.reset(new QWidget);
    window->setGeometry(200, 150, 600, 400);
    window->show();
    // The window must be exposed before the dialog is made, so that the window's position, which
    // the dialog is placed from, is final.
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
}

void TestFindDialog::cleanup()
{
    window.reset();
}

QPointer<FindDialog> TestFindDialog::openDialog(const QString &text)
{
    // Parented to the window and not deleted here: the dialog deletes itself once it closes.
    auto *dialog = new FindDialog(text, window.data());
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    dialog->findEdit->setFocus();
    // The window system's activation reaches the widgets a moment later: keys
    // and shortcuts go to the dialog only from then on.
    if (!QTest::qWaitFor([dialog] { return QApplication::focusWidget() == dialog->findEdit; }))
        return nullptr;
    return dialog;
}

void TestFindDialog::construction_laysOutTheDialogBesideItsWindow()
{
    QPointer<FindDialog> dialog = openDialog(QStringLiteral("Бог"));
    QVERIFY(dialog);

    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->parentWidget(), window.data());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // Placed 50 to the right of and 30 below its window's own position.
    QCOMPARE(dialog->pos(), window->pos() + QPoint(50, 30));
    // Fixed at the size its content asks for.
    QCOMPARE(dialog->size(), dialog->sizeHint());
    QCOMPARE(dialog->minimumSize(), dialog->sizeHint());
    QCOMPARE(dialog->maximumSize(), dialog->sizeHint());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Търсене в текста"));

    QCOMPARE(dialog->findEdit->text(), QStringLiteral("Бог"));
    // The whole starting text is selected, so typing replaces it.
    QCOMPARE(dialog->findEdit->selectedText(), QStringLiteral("Бог"));
    QVERIFY(dialog->findEdit->width() >= 200);
    QCOMPARE(dialog->caseCheck->text(), QStringLiteral("Различава главни/малки букви"));
    QVERIFY(!dialog->caseCheck->isChecked());
    // The whole label shows.
    QVERIFY2(dialog->caseCheck->width() >= dialog->caseCheck->sizeHint().width(),
             qPrintable(
                 QStringLiteral("%1 < %2").arg(dialog->caseCheck->width()).arg(dialog->caseCheck->sizeHint().width())));
    // The check box sits under the field, the buttons form a column to the right, and Cancel sits
    // under Search.
    QVERIFY(dialog->caseCheck->geometry().top() >= dialog->findEdit->geometry().bottom());
    QCOMPARE(dialog->findButton->text(), QStringLiteral("Търси"));
    QVERIFY(dialog->findButton->geometry().left() > dialog->findEdit->geometry().right());
    QCOMPARE(dialog->cancelButton->text(), QStringLiteral("Отказ"));
    QCOMPARE(dialog->cancelButton->geometry().left(), dialog->findButton->geometry().left());
    QVERIFY(dialog->cancelButton->geometry().top() > dialog->findButton->geometry().bottom());
    for (QWidget *child : {static_cast<QWidget *>(dialog->findEdit), static_cast<QWidget *>(dialog->caseCheck),
                           static_cast<QWidget *>(dialog->findButton), static_cast<QWidget *>(dialog->cancelButton)})
        QCOMPARE(child->parentWidget(), dialog.data());
    // Closing also deletes the dialog through WA_DeleteOnClose.
    dialog->close();
}

void TestFindDialog::search_emitsStringAndCaseThenCloses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseTicked");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("sensitivity");

    QTest::newRow("case off") << QStringLiteral("Господ") << false << 1 << int(Qt::CaseInsensitive);
    QTest::newRow("case on") << QStringLiteral("Господ") << true << 1 << int(Qt::CaseSensitive);
    // An empty field emits nothing but still closes the dialog, since the visibility and deletion
    // checks below run for every row.
    QTest::newRow("empty field") << QString() << false << 0 << 0;
}

void TestFindDialog::search_emitsStringAndCaseThenCloses()
{
    QFETCH(QString, text);
    QFETCH(bool, caseTicked);
    QFETCH(int, emitted);
    QFETCH(int, sensitivity);

    QPointer<FindDialog> dialog = openDialog(text);
    QVERIFY(dialog);
    QSignalSpy spy(dialog.data(), &FindDialog::findGo);
    dialog->caseCheck->setChecked(caseTicked);
    QTest::mouseClick(dialog->findButton, Qt::LeftButton);

    QCOMPARE(spy.size(), emitted);
    if (emitted) {
        QCOMPARE(spy.at(0).at(0).toString(), text);
        // findGo's second argument carries a Qt::CaseSensitivity, so it is read back as that enum.
        QCOMPARE(int(spy.at(0).at(1).value<Qt::CaseSensitivity>()), sensitivity);
    }
    QVERIFY(!dialog->isVisible());
    // The deletion is deferred to the event loop, so QTRY_VERIFY spins it until the QPointer
    // clears.
    QTRY_VERIFY(dialog.isNull());
}

void TestFindDialog::keys_returnOrEnterInTheFieldSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inField");
    QTest::addColumn<bool>("searches");

    QTest::newRow("Return in the field") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << true;
    // The keypad key arrives as Key_Enter with KeypadModifier, unlike the main Return key.
    QTest::newRow("keypad Enter in the field") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
    // Return with focus on the check box does not search, so the field alone starts a search from
    // the keyboard.
    QTest::newRow("Return on the check box") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << false;
    QTest::newRow("Escape in the field") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << false;
}

void TestFindDialog::keys_returnOrEnterInTheFieldSearches()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inField);
    QFETCH(bool, searches);

    QPointer<FindDialog> dialog = openDialog(QStringLiteral("светлина"));
    QVERIFY(dialog);
    QSignalSpy spy(dialog.data(), &FindDialog::findGo);
    QWidget *target = inField ? static_cast<QWidget *>(dialog->findEdit) : dialog->caseCheck;
    target->setFocus();
    // Focus arrives through events, so this waits for it before sending the key.
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(spy.size(), searches ? 1 : 0);
    if (searches) {
        QTRY_VERIFY(dialog.isNull());
        return;
    }
    // Escape and keys elsewhere leave the dialog open.
    QVERIFY(dialog->isVisible());
    dialog->close();
}

void TestFindDialog::cancel_closesWithoutSearching()
{
    QPointer<FindDialog> dialog = openDialog(QStringLiteral("светлина"));
    QVERIFY(dialog);
    QSignalSpy spy(dialog.data(), &FindDialog::findGo);
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    QCOMPARE(spy.size(), 0);
    QTRY_VERIFY(dialog.isNull());
}

void TestFindDialog::closeKeys_closeWithoutSearching_data()
{
    QTest::addColumn<bool>("inField");
    QTest::newRow("Ctrl+W in the field") << true;
    QTest::newRow("Ctrl+W on the check box") << false;
}

// Escape stays with the field; Ctrl+W closes the dialog as Cancel does.
void TestFindDialog::closeKeys_closeWithoutSearching()
{
    QFETCH(bool, inField);
    QPointer<FindDialog> dialog = openDialog(QStringLiteral("светлина"));
    QVERIFY(dialog);
    QSignalSpy spy(dialog.data(), &FindDialog::findGo);
    QWidget *target = inField ? static_cast<QWidget *>(dialog->findEdit) : dialog->caseCheck;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // Ctrl+W must close the dialog from either control without emitting findGo.
    QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(spy.size(), 0);
}

void TestFindDialog::accessibility_aNamedDialogEveryControlNamedAndReachedByTab()
{
    QPointer<FindDialog> dialog = openDialog(QStringLiteral("Бог"));
    QVERIFY(dialog);
    // A dialog to a screen reader, not a filler, named by its title.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(dialog.data());
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Dialog);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Търсене в текста"));
    // The field itself must report a non-empty accessible name.
    QVERIFY(!QAccessible::queryAccessibleInterface(dialog->findEdit)->text(QAccessible::Name).isEmpty());

    const QStringList unnamed = DialogChecks::unnamed(dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // Field, case, Search, Cancel.
    const QList<QWidget *> walked = DialogChecks::tabWalk(dialog);
    // The order in which Tab moves through the controls must be exactly these four.
    QCOMPARE(walked, (QList<QWidget *>{dialog->findEdit, dialog->caseCheck, dialog->findButton, dialog->cancelButton}));
    dialog->close();
}

void TestFindDialog::layout_nothingClipped_data()
{
    // Adds the pointSize column and one row per font size, from the shared test helpers.
    addFontRows();
}

// Run once more at QT_SCALE_FACTOR=2 (see CMakeLists.txt).
void TestFindDialog::layout_nothingClipped()
{
    QFETCH(int, pointSize);
    // Held in a named local, so the value lives until the test returns.
    const auto restore = withApplicationFont(pointSize);
    QPointer<FindDialog> dialog = openDialog(QStringLiteral("Бог"));
    QVERIFY(dialog);
    const QStringList cut = DialogChecks::clipped(dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // Some 30 characters of the font fit in the field.
    QVERIFY(dialog->findEdit->width() >= 30 * dialog->findEdit->fontMetrics().averageCharWidth());
    dialog->close();
}

// Needs QApplication, since it builds and shows widgets.
LUMARIS_TEST_MAIN(QApplication, TestFindDialog)
#include "tst_finddialog.moc"
