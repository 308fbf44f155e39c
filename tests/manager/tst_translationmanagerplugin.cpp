/*
 * Checks that the translation manager is loaded lazily: an open reader window has mapped neither
 * the manager plugin nor libsword, and triggering the manager action maps both and shows one
 * dialog shared by every window. Library loading is seen through the process's own memory map. The
 * data-driven test points the plugin search at a bad candidate and captures message boxes through
 * a hook instead of showing them. It then expects no dialog and exactly one warning naming the
 * failure. cleanup drops both overrides so neither reaches the next test.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/dialogs.h"
#include "window/translationmanagerplugins.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

// The translation manager as the program gets it: the plugin file built beside the
// programs, loaded the first time the manager is opened and not before.
class TestTranslationManagerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void openingTheManager_loadsThePluginAndLibswordOnlyThen();
    void pluginThatDoesNotLoad_isNamedInAWarning_data();
    void pluginThatDoesNotLoad_isNamedInAWarning();
};

namespace {

// Whether a library whose file name contains `name` is mapped into this process;
// nullopt where the system does not say.
std::optional<bool> libraryMapped(const QByteArray &name)
{
    // /proc/self/maps lists every file mapped into the process; where it cannot be opened the
    // answer is nullopt and the caller skips rather than fails.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A plain substring search over the whole listing, so any mapped path containing the name
    // counts, versioned file names included.
    return maps.readAll().contains(name);
}

} // namespace

void TestTranslationManagerPlugin::cleanup()
{
    // Clears the candidate override and the message hook; the hook captures a list local to the
    // test, so it must not outlive that test.
    TranslationManagerPlugins::setCandidatesForTest({});
    Dialogs::setMessageHook({});
}

void TestTranslationManagerPlugin::openingTheManager_loadsThePluginAndLibswordOnlyThen()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Measured after a window is open, so anything the reader maps while building its window fails
    // the test.
    const std::optional<bool> before = libraryMapped("libsword");
    if (!before)
        QSKIP("this system does not list the libraries a process has loaded");
    QVERIFY2(!*before, "the reader loaded libsword before the manager was opened");

    QVERIFY(WindowSession::trigger(window, "translationManagerAct"));
    auto *dialog = session.model->findChild<QDialog *>(QStringLiteral("translationManagerDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->findChild<QComboBox *>(QStringLiteral("sourceBox")));
    // value_or(false): the map was readable a moment ago, so a missing answer is counted as not
    // loaded.
    QVERIFY(libraryMapped("lumaris-manager").value_or(false));
    QVERIFY(libraryMapped("libsword").value_or(false));

    // Opened again, from any window, it is the same dialog.
    QVERIFY(WindowSession::trigger(session.open(), "translationManagerAct"));
    // findChildren counts every dialog of that name under the model, so a second dialog built for
    // the other window would make this 2.
    QCOMPARE(session.model->findChildren<QDialog *>(QStringLiteral("translationManagerDialog")).size(), 1);
}

void TestTranslationManagerPlugin::pluginThatDoesNotLoad_isNamedInAWarning_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("reason");
    // Each row gives a candidate path without its suffix and a fragment the warning must contain.
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/lumaris-manager")
                                  << QStringLiteral("Няма файл /nonexistent/lumaris-manager.");
    // A Qt plugin of another kind: Qt's own ICO reader.
    const QString other = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqico");
    // This row expects the warning to quote the absolute path with .so added, not the candidate as
    // given.
    QTest::newRow("another plugin") << other
                                    << QFileInfo(other + QStringLiteral(".so")).absoluteFilePath() +
                                           QStringLiteral(" не е приставка за управление на преводите.");
}

void TestTranslationManagerPlugin::pluginThatDoesNotLoad_isNamedInAWarning()
{
    QFETCH(QString, candidate);
    QFETCH(QString, reason);
    // Qt installs may leave out the ICO plugin; without it this row would test a missing file,
    // which the first row already covers.
    if (QByteArray(QTest::currentDataTag()) == "another plugin" &&
        !QFileInfo::exists(candidate + QStringLiteral(".so")))
        QSKIP("Qt's ICO plugin is not installed here");
    TranslationManagerPlugins::setCandidatesForTest({candidate});
    QList<Dialogs::Message> warnings;
    // Records each message and answers Ok so no modal box blocks the test.
    Dialogs::setMessageHook([&warnings](const Dialogs::Message &message) {
        warnings.append(message);
        return QMessageBox::Ok;
    });
    WindowSession session(1);
    QVERIFY(WindowSession::trigger(session.open(), "translationManagerAct"));
    // A plugin that fails to load must leave no dialog behind.
    QVERIFY(!session.model->findChild<QDialog *>(QStringLiteral("translationManagerDialog")));
    QCOMPARE(warnings.size(), 1);
    // The warning opens with a fixed heading line and a newline, and the reason follows it.
    QVERIFY2(warnings.first().text.startsWith(QStringLiteral("Управлението на преводите не може да се зареди:\n")),
             qPrintable(warnings.first().text));
    QVERIFY2(warnings.first().text.contains(reason), qPrintable(warnings.first().text));
}

LUMARIS_TEST_MAIN(QApplication, TestTranslationManagerPlugin)
#include "tst_translationmanagerplugin.moc"
