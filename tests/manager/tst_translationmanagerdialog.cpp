/*
 * Drives the translation manager dialog end to end, against a SWORD repository that imp2vs builds
 * from two modules, LumEn and LumBg. A scripted server serves that repository and follows the
 * rules in rules.json. Hooks stand in for every message box and for the add-source prompt, and
 * record what was asked. Qt Test runs the slots in the order they are declared, and they share
 * state: the dialog and the "Test" source from the disclaimer slot, and the translation.2 that the
 * install slot leaves behind. The quit slot ends the shared session, so the keyboard and layout
 * slots each build a LocalManager of their own.
 */
#include "common/dialogchecks.h"
#include "common/folderserver.h"
#include "common/swordrepository.h"
#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/chapterrenderer.h"
#include "core/translationfolders.h"
#include "display/dialogs.h"
#include "display/textview.h"
#include "manager/translationmanagerdialog.h"
#include "search/searchbooksmenu.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <algorithm>

// The translation manager as a reader meets it: opened from a window, which loads
// the plugin file the program loads, against a repository served over HTTP on
// 127.0.0.1, its questions answered by the hooks this test sets in the libraries
// that plugin shares with it.
class TestTranslationManagerDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void texts_data();
    void texts();
    // From here on, each slot expects what the slots above it left in the shared session, so
    // moving one changes what the slots after it find.
    void disclaimer_isAskedOnceAndRemembered();
    void list_bulgarianFirstAndFiltered();
    void install_showsProgressAndReachesEveryWindow();
    void cancel_leavesNoTranslation();
    void cancel_duringAStall_isImmediate();
    void deadServer_isExplained();
    void remove_asksAndLeavesEveryWindow();
    void noTranslationsPage_opensTheManager();
    void quit_duringAStall_endsAtOnce();
    void keyboard_everyControlNamedAndReachedByTab();
    void layout_fitsTheScreenNothingClipped_data();
    void layout_fitsTheScreenNothingClipped();

private:
    // Opens the manager from the window's menu entry.
    TranslationManagerDialog *openManager(MainWindow *window);
    // Clicks the button and waits until the manager's task has finished; false when it failed.
    bool clickAndWait(TranslationManagerDialog *dialog, QPushButton *button);
    // Only the file names in the user folder are listed, so the appDir's translation.1 never
    // appears in the result.
    QStringList userTranslations() const;
    // What the server does wrong from now on (see tests/common/hostileserver.py).
    bool setRules(const QByteArray &json);
    // Where the server notes each path it stalls on, as the stall begins.
    QString stalledList() const { return scratch.filePath(QStringLiteral("rules.json.stalled")); }
    // False while the stalled list does not exist yet; true only once the server has written this
    // exact path as a line of its own.
    bool stallsOn(const QByteArray &path) const
    {
        // Reading a second time is fine, because setRules removes the file and the server writes
        // it again when a new stall begins.
        QFile file(stalledList());
        return file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(path);
    }

    // Holds the repository built in initTestCase; the server serves this folder.
    QTemporaryDir site;
    // Holds rules.json and the stalled list beside it.
    QTemporaryDir scratch;
    std::unique_ptr<FolderServer> server;
    // The windows that every slot up to quit_duringAStall_endsAtOnce shares.
    std::unique_ptr<WindowSession> session;
    // Each question the message hook received since the last init(), in the order asked.
    QList<Dialogs::Message> asked;
    // What the message hook answers; init() sets it back to Yes.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // What the source hook hands back when addSourceButton is clicked; set it before each click.
    SwordSource nextSource;
};

// All the fixtures are built once for the whole run: the repository, the server, the hooks, and a
// session whose windows already go through those hooks.
void TestTranslationManagerDialog::initTestCase()
{
    // Without imp2vs no module can be built, so every slot is skipped rather than failed.
    if (!QFileInfo(QStringLiteral(LUMARIS_IMP2VS_PATH)).isExecutable())
        QSKIP("imp2vs (libsword-utils) is not installed");
    QVERIFY(SwordRepository::build(
        site.filePath(QStringLiteral("repo")), QStringLiteral(LUMARIS_IMP2VS_PATH),
        {{QStringLiteral("LumEn"), QStringLiteral("en"), QStringLiteral("KJV"), QStringLiteral("English test Bible")},
         {QStringLiteral("LumBg"), QStringLiteral("bg"), QStringLiteral("KJV"),
          QStringLiteral("Българска тестова Библия")}}));
    // Written before the server starts, so the server is given a rules file with no rules in it.
    QVERIFY(setRules("{}"));
    // The server is given its script, the folder to serve and the rules file, which it reads again
    // as each slot rewrites it.
    server = std::make_unique<FolderServer>(QStringList{QStringLiteral(LUMARIS_HOSTILE_SERVER), site.path(),
                                                        scratch.filePath(QStringLiteral("rules.json"))});
    QVERIFY(server->isRunning());
    // No real box ever opens: each message is recorded and answered with the current value of
    // answer.
    Dialogs::setMessageHook([this](const Dialogs::Message &message) {
        asked.append(message);
        return answer;
    });
    // The source passed in is ignored, so the dialog gets whatever the running slot last put in
    // nextSource.
    TranslationManagerDialog::setSourceHook([this](const SwordSource &) { return std::optional(nextSource); });
    session = std::make_unique<WindowSession>(1);
}

// After quit_duringAStall_endsAtOnce the session is already empty, and reset() on an empty
// unique_ptr does nothing; the hooks are cleared only after the windows are gone.
void TestTranslationManagerDialog::cleanupTestCase()
{
    session.reset();
    Dialogs::setMessageHook({});
    TranslationManagerDialog::setSourceHook({});
}

// Every slot starts with no recorded questions, a Yes answer, and a server that does nothing
// wrong.
void TestTranslationManagerDialog::init()
{
    asked.clear();
    answer = QMessageBox::Yes;
    QVERIFY(setRules("{}"));
}

// The stalled list is removed first, so stallsOn cannot take a stall noted under the old rules for
// one under the new rules. Returns true only when every byte of the JSON was written; the file
// closes at the end of the function.
bool TestTranslationManagerDialog::setRules(const QByteArray &json)
{
    QFile::remove(stalledList());
    QFile file(scratch.filePath(QStringLiteral("rules.json")));
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

// Returns null when the menu action cannot be triggered, when no visible dialog is found, or when
// the manager is not Idle within 60 s.
TranslationManagerDialog *TestTranslationManagerDialog::openManager(MainWindow *window)
{
    if (!WindowSession::trigger(window, "translationManagerAct"))
        return nullptr;
    auto *dialog = window->mainObject()->findChild<TranslationManagerDialog *>();
    if (!dialog || !dialog->isVisible())
        return nullptr;
    // The list of the source on show is read from disk first.
    const TranslationManager *manager = dialog->manager();
    if (!QTest::qWaitFor([manager] { return manager->state() == TranslationManager::State::Idle; }, 60000))
        return nullptr;
    return dialog;
}

// The spy exists before the click, so a finished signal sent during click() itself is caught. In
// that case isEmpty() is false and the wait is skipped, because waiting would only block until a
// second finished arrived. A disabled button counts as a failure and is never clicked. The result
// is the first argument of the first finished signal.
bool TestTranslationManagerDialog::clickAndWait(TranslationManagerDialog *dialog, QPushButton *button)
{
    QSignalSpy finished(dialog->manager(), &TranslationManager::finished);
    if (!button->isEnabled())
        return false;
    button->click();
    if (finished.isEmpty() && !finished.wait(60000))
        return false;
    return finished.constFirst().constFirst().toBool();
}

QStringList TestTranslationManagerDialog::userTranslations() const
{
    return QDir(TranslationFolders::userFolder()).entryList({QStringLiteral("translation.*")}, QDir::Files);
}

// Known codes come back as a Bulgarian language name followed by the code in parentheses; an
// unknown code comes back as it is, and an empty code gives an empty name.
void TestTranslationManagerDialog::texts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bulgarian") << QStringLiteral("bg") << QStringLiteral("български (bg)");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("английски (en)");
    QTest::newRow("Spanish of a country") << QStringLiteral("es-ES") << QStringLiteral("испански (es-ES)");
    QTest::newRow("Ancient Greek") << QStringLiteral("grc") << QStringLiteral("древногръцки (grc)");
    QTest::newRow("not a language") << QStringLiteral("zzx") << QStringLiteral("zzx");
    QTest::newRow("none") << QString() << QString();
}

void TestTranslationManagerDialog::texts()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(ManagerTexts::languageName(code), name);
    // Only installed is set; every other field keeps its default.
    RemoteModule system;
    system.installed = true;
    // A module of SWORD's own folder is not yet a translation of the reader's.
    QVERIFY(ManagerTexts::state(system).contains(QStringLiteral("може да се добави в Lumaris")));
}

// Opens the window and the manager that later slots find again, and adds the "Test" source that
// points at the served repository.
void TestTranslationManagerDialog::disclaimer_isAskedOnceAndRemembered()
{
    MainWindow *window = session->open();
    TranslationManagerDialog *dialog = openManager(window);
    QVERIFY(dialog);
    nextSource = {QStringLiteral("Test"), server->url(QStringLiteral("repo"))};
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("addSourceButton")));
    dialog->findChild<QPushButton *>(QStringLiteral("addSourceButton"))->click();
    QCOMPARE(dialog->currentSource(), QStringLiteral("Test"));
    // Adding a source starts work of its own, so the refresh clicks below wait until the manager
    // is Idle again.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);

    // Refused: nothing is fetched, and the question comes again next time.
    answer = QMessageBox::No;
    dialog->refreshButton()->click();
    // One question and nothing started: refusing leaves the manager Idle and unconfirmed.
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.constFirst().text.contains(QStringLiteral("Изтегляте на свой риск")));
    QCOMPARE(dialog->manager()->state(), TranslationManager::State::Idle);
    QVERIFY(dialog->statusLabel()->text().contains(QStringLiteral("съгласие")));
    QVERIFY(!dialog->manager()->isDisclaimerConfirmed());

    answer = QMessageBox::Yes;
    QVERIFY(clickAndWait(dialog, dialog->refreshButton()));
    QCOMPARE(asked.size(), 2);
    // The message line says what just happened.
    QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("Списъкът на хранилището „Test“ е обновен: 2 Библии."));
    QCOMPARE(dialog->manager()->rememberedSource(), QStringLiteral("Test"));
    QVERIFY(dialog->manager()->isDisclaimerConfirmed());
    // In the reader's one store, on disk, where the next run finds it.
    QVERIFY(TranslationManager::isDisclaimerConfirmed(SettingsStore(SettingsStore::readerPath())));
    QVERIFY(clickAndWait(dialog, dialog->refreshButton()));
    // A third refresh asks nothing: the count stays at 2 because the confirmation was stored.
    QCOMPARE(asked.size(), 2);
}

// Reuses the dialog and the Test source, whose list the disclaimer slot already fetched.
void TestTranslationManagerDialog::list_bulgarianFirstAndFiltered()
{
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QVERIFY(dialog);
    QTreeWidget *tree = dialog->moduleTree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // LumBg comes first although LumEn was built first.
    QCOMPARE(tree->topLevelItem(0)->text(TranslationManagerDialog::NameColumn), QStringLiteral("LumBg"));
    QCOMPARE(tree->topLevelItem(0)->text(TranslationManagerDialog::LanguageColumn), QStringLiteral("български (bg)"));
    QCOMPARE(tree->topLevelItem(1)->text(TranslationManagerDialog::DescriptionColumn),
             QStringLiteral("English test Bible"));
    QCOMPARE(tree->topLevelItem(1)->text(TranslationManagerDialog::VersionColumn), QStringLiteral("1.0"));
    QCOMPARE(tree->topLevelItem(1)->text(TranslationManagerDialog::SizeColumn), QStringLiteral("3,0 МБ"));

    // Filters by the language code that each combo box entry carries as its data.
    dialog->languageBox()->setCurrentIndex(dialog->languageBox()->findData(QStringLiteral("en")));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(TranslationManagerDialog::NameColumn), QStringLiteral("LumEn"));
    // Index 0 shows every language: with the text filter cleared below, both modules are back.
    dialog->languageBox()->setCurrentIndex(0);
    // "тестова" appears only in the Bulgarian description, so the text filter matches descriptions
    // as well as names.
    dialog->filterEdit()->setText(QStringLiteral("тестова"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(TranslationManagerDialog::NameColumn), QStringLiteral("LumBg"));
    dialog->filterEdit()->clear();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Nothing chosen, nothing to do.
    QVERIFY(!dialog->installButton()->isEnabled());
    QVERIFY(!dialog->removeButton()->isEnabled());
}

void TestTranslationManagerDialog::install_showsProgressAndReachesEveryWindow()
{
    // Two more windows are opened so the install can be checked in each window except the first.
    const QList<MainWindow *> windows = {session->open({0}), session->open({0})};
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QVERIFY(dialog->selectModule(QStringLiteral("LumEn")));
    QCOMPARE(dialog->installButton()->text(), QStringLiteral("Инсталирай"));

    QList<int> percents;
    // Every progress signal checks that the dialog looks busy; once one check fails, the && keeps
    // the flag false.
    bool busyWhileProgress = true;
    const QMetaObject::Connection watch =
        connect(dialog->manager(), &TranslationManager::progress, this, [&](qint64, qint64, int percent) {
            percents.append(percent);
            busyWhileProgress = busyWhileProgress && dialog->cancelButton()->isEnabled() &&
                                !dialog->installButton()->isEnabled() && !dialog->progressLabel()->text().isEmpty();
        });
    const bool installed = clickAndWait(dialog, dialog->installButton());
    // Disconnected before any QVERIFY, because a failing check returns from the slot while the
    // lambda still holds references to these locals.
    disconnect(watch);
    QVERIFY(installed);
    // The list is read again to show the module as imported.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    QVERIFY(!percents.isEmpty());
    QVERIFY(busyWhileProgress);
    // At least one report above zero, so the progress really moved and did not stay at its start.
    QVERIFY(*std::max_element(percents.begin(), percents.end()) > 0);
    // The number after the appDir's translation.1, so neither hides the other.
    QCOMPARE(userTranslations(), QStringList{QStringLiteral("translation.2")});
    QVERIFY(dialog->statusLabel()->text().contains(QStringLiteral("Покажи превод")));
    QCOMPARE(dialog->moduleTree()->currentItem()->text(TranslationManagerDialog::StateColumn),
             QStringLiteral("Внесен"));
    QVERIFY(!dialog->installButton()->isEnabled());
    QVERIFY(dialog->removeButton()->isEnabled());

    for (MainWindow *window : windows) {
        QCOMPARE(window->translationActs().size(), 2);
        QCOMPARE(window->translationActs().at(1)->text(), QStringLiteral("LumEn"));
        QVERIFY(window->translationActs().at(0)->isChecked());
        QVERIFY(!window->translationActs().at(1)->isChecked());
        QCOMPARE(window->searchMenu()->searchTrActs.size(), 2);
    }
    // A new column, without a restart.
    windows.at(1)->translationActs().at(1)->trigger();
    windows.at(1)->showChapter(1, 1, 1, 1);
    QVERIFY(windows.at(1)->textView()->toPlainText().contains(QStringLiteral("God created the heaven")));
    QVERIFY(!windows.at(0)->textView()->toPlainText().contains(QStringLiteral("God created the heaven")));
}

// Depends on the translation.2 that the install slot left, and asks for LumBg this time.
void TestTranslationManagerDialog::cancel_leavesNoTranslation()
{
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    QVERIFY(dialog->selectModule(QStringLiteral("LumBg")));
    QSignalSpy failed(dialog->manager(), &TranslationManager::failed);
    QSignalSpy finished(dialog->manager(), &TranslationManager::finished);
    dialog->installButton()->click();
    QVERIFY(dialog->cancelButton()->isEnabled());
    // Clicked right after install starts, before anything has been written.
    dialog->cancelButton()->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QVERIFY(dialog->statusLabel()->text().contains(QStringLiteral("прекъснато")));
    // Still only the LumEn file, and the model still holds two translations.
    QCOMPARE(userTranslations(), QStringList{QStringLiteral("translation.2")});
    QCOMPARE(dialog->progressBar()->value(), 0);
    QVERIFY(!dialog->cancelButton()->isEnabled());
    QCOMPARE(session->model->translations.size(), 2);
}

void TestTranslationManagerDialog::cancel_duringAStall_isImmediate()
{
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    // A plain http:// source says so in the picker.
    QVERIFY(dialog->sourceBox()->currentText().endsWith(QStringLiteral("(без шифроване)")));
    // The server stalls partway through this file, so the cancel lands while a transfer is open.
    QVERIFY(setRules("{\"/repo/modules/texts/rawtext/lumbg/nt\": \"stall-mid\"}"));
    QVERIFY(dialog->selectModule(QStringLiteral("LumBg")));
    QSignalSpy finished(dialog->manager(), &TranslationManager::finished);
    dialog->installButton()->click();
    // Waits until the server has noted the stall, so the cancel is certain to hit it and not a
    // finished download.
    QTRY_VERIFY_WITH_TIMEOUT(stallsOn("/repo/modules/texts/rawtext/lumbg/nt"), 60000);
    QCOMPARE(dialog->manager()->state(), TranslationManager::State::Installing);
    QElapsedTimer clock;
    clock.start();
    dialog->cancelButton()->click();
    // Well before the 30 s after which the stall itself would end it, with another message.
    QVERIFY(finished.wait(20000));
    qInfo("the cancel took %lld ms", clock.elapsed());
    QVERIFY(dialog->statusLabel()->text().contains(QStringLiteral("по ваше желание")));
    QVERIFY(dialog->installButton()->isEnabled());
    QCOMPARE(userTranslations(), QStringList{QStringLiteral("translation.2")});
}

// The server lives only inside the braces, so deadUrl names an address where nothing answers once
// the braces close.
void TestTranslationManagerDialog::deadServer_isExplained()
{
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QTemporaryDir empty;
    QString deadUrl;
    {
        FolderServer gone(empty.path());
        QVERIFY(gone.isRunning());
        deadUrl = gone.url(QStringLiteral("repo"));
    }
    nextSource = {QStringLiteral("Dead"), deadUrl};
    dialog->findChild<QPushButton *>(QStringLiteral("addSourceButton"))->click();
    QCOMPARE(dialog->currentSource(), QStringLiteral("Dead"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    // The disclaimer was confirmed earlier, so this refresh asks nothing; that is why asked holds
    // exactly one entry after the delete below.
    QVERIFY(!clickAndWait(dialog, dialog->refreshButton()));
    QVERIFY(dialog->statusLabel()->text().contains(QStringLiteral("не отговаря")));

    // Removing the source asks first.
    answer = QMessageBox::Yes;
    dialog->findChild<QPushButton *>(QStringLiteral("deleteSourceButton"))->click();
    QCOMPARE(asked.size(), 1);
    // The deleted source is no longer an entry of the picker.
    QCOMPARE(dialog->sourceBox()->findData(QStringLiteral("Dead")), -1);
    dialog->selectSource(QStringLiteral("Test"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    QCOMPARE(dialog->moduleTree()->topLevelItemCount(), 2);
}

// LumEn is the file installed as translation.2; refusing once must leave it in place.
void TestTranslationManagerDialog::remove_asksAndLeavesEveryWindow()
{
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QVERIFY(dialog->selectModule(QStringLiteral("LumEn")));
    answer = QMessageBox::No;
    dialog->removeButton()->click();
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.constFirst().text.contains(QStringLiteral("LumEn")));
    QCOMPARE(userTranslations().size(), 1);

    answer = QMessageBox::Yes;
    dialog->removeButton()->click();
    QCOMPARE(asked.size(), 2);
    QVERIFY(userTranslations().isEmpty());
    // Both the model and each open window drop back to the appDir translation alone.
    QCOMPARE(session->model->translations.size(), 1);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget)) {
            QCOMPARE(window->translationActs().size(), 1);
            QCOMPARE(window->searchMenu()->searchTrActs.size(), 1);
        }
    }
    // The row stays selected, and its state column goes blank once the module is removed.
    QCOMPARE(dialog->moduleTree()->currentItem()->text(TranslationManagerDialog::StateColumn), QString());
}

void TestTranslationManagerDialog::noTranslationsPage_opensTheManager()
{
    // A session of its own, so the shared session and its dialog are not touched.
    WindowSession empty(0);
    MainWindow *window = empty.open({});
    window->showChapter(1, 1, 1, 1);
    QVERIFY(window->textView()->toHtml().contains(ChapterRenderer::translationManagerLink()));
    // No manager exists until the link is followed.
    QVERIFY(!empty.model->findChild<TranslationManagerDialog *>());
    emit window->textView()->linkActivated(ChapterRenderer::translationManagerLink());
    auto *dialog = empty.model->findChild<TranslationManagerDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
}

// Must be the last slot that uses the shared session, because it resets that session.
void TestTranslationManagerDialog::quit_duringAStall_endsAtOnce()
{
    // The last window goes while the source says nothing: the program ends at once.
    auto *dialog = session->model->findChild<TranslationManagerDialog *>();
    QVERIFY(dialog);
    dialog->selectSource(QStringLiteral("Test"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->manager()->state(), TranslationManager::State::Idle, 60000);
    // This stall is on the repository index, so the refresh hangs while the manager is Refreshing.
    QVERIFY(setRules("{\"/repo/mods.d.tar.gz\": \"stall-headers\"}"));
    dialog->refreshButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(stallsOn("/repo/mods.d.tar.gz"), 60000);
    QCOMPARE(dialog->manager()->state(), TranslationManager::State::Refreshing);
    QElapsedTimer clock;
    clock.start();
    // Closing every window while the stall is still open must not wait for the stalled request.
    session.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

namespace {
// A dialog of its own on a manager whose one source has a long address, as the
// sources people add do; nothing is fetched.
struct LocalManager {
    // Declared before manager, so the folders exist when the manager is built from them.
    QTemporaryDir folders;
    TranslationManager manager{folders.filePath(QStringLiteral("translations")),
                               folders.filePath(QStringLiteral("InstallMgr"))};
    // Declared last, so it is destroyed before the manager it points to.
    std::unique_ptr<TranslationManagerDialog> dialog;

    bool open()
    {
        // addSource returns an empty string on success, so any text it returns counts as a
        // failure.
        if (!manager
                 .addSource({QStringLiteral("Огледало на библейското дружество"),
                             QStringLiteral("https://mirror.example.org/pub/sword/raw/modules/bibles/bulgarian/"
                                            "current")})
                 .isEmpty())
            return false;
        dialog = std::make_unique<TranslationManagerDialog>(&manager);
        dialog->show();
        dialog->activateWindow();
        // True only when the dialog holds focus and the manager has gone Idle within 60 s.
        return QTest::qWaitForWindowActive(dialog.get()) &&
               QTest::qWaitFor([this] { return manager.state() == TranslationManager::State::Idle; }, 60000);
    }
};
} // namespace

// Every control is a Tab stop with a name; Escape closes the dialog.
void TestTranslationManagerDialog::keyboard_everyControlNamedAndReachedByTab()
{
    LocalManager local;
    QVERIFY(local.open());
    TranslationManagerDialog *dialog = local.dialog.get();
    // The Tab walk starts from the source picker.
    dialog->sourceBox()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->sourceBox());
    const QStringList missed = DialogChecks::unreachable(dialog);
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
    const QStringList unnamed = DialogChecks::unnamed(dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // The tree and the progress bar each need a non-empty accessible name.
    for (QWidget *part : {static_cast<QWidget *>(dialog->moduleTree()), static_cast<QWidget *>(dialog->progressBar())})
        QVERIFY(!QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name).isEmpty());
    // Escape is sent to whichever widget holds focus at that moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void TestTranslationManagerDialog::layout_fitsTheScreenNothingClipped_data()
{
    // One row for each font size that addFontRows adds, read as pointSize.
    addFontRows();
}

// Run again at QT_SCALE_FACTOR=1.5 and 2 (see CMakeLists.txt). At 200 % a
// 1280 x 1024 screen is 640 x 512 logical pixels, less the title bar and a
// panel: the dialog's smallest size must fit 640 x 480, or "Затвори", "Обнови
// списъка" and "Прекъсни" end up off the screen. At that size no text is cut.
void TestTranslationManagerDialog::layout_fitsTheScreenNothingClipped()
{
    QFETCH(int, pointSize);
    // Holds the changed application font until the slot returns.
    const auto restore = withApplicationFont(pointSize);
    LocalManager local;
    QVERIFY(local.open());
    TranslationManagerDialog *dialog = local.dialog.get();
    // The message line wraps: at the smallest width it takes more lines.
    QSize smallest = dialog->minimumSizeHint();
    // At the smallest width the wrapping message line can need more height than minimumSizeHint
    // gives, so the larger of the two heights is used.
    smallest.setHeight(std::max(smallest.height(), dialog->heightForWidth(smallest.width())));
    qInfo("smallest size %dx%d", smallest.width(), smallest.height());
    // Only the row whose pointSize is 0 is held to 640 x 480; every row is still checked for cut
    // text.
    if (pointSize == 0)
        QVERIFY2(smallest.width() <= 640 && smallest.height() <= 480,
                 qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
    dialog->resize(smallest);
    // Lets the resize reach the layout before the widgets are checked for clipping.
    QApplication::processEvents();
    const QStringList cut = DialogChecks::clipped(dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

LUMARIS_TEST_MAIN(QApplication, TestTranslationManagerDialog)
#include "tst_translationmanagerdialog.moc"
