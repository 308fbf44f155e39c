#include "common/testmain.h"
#include "common/windowsession.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>

// The translation manager as the program gets it: the plugin file built beside the
// programs, loaded the first time the manager is opened and not before.
class TestTranslationManagerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void openingTheManager_loadsThePluginAndLibswordOnlyThen();
};

namespace {

// Whether a library whose file name contains `name` is mapped into this process;
// nullopt where the system does not say.
std::optional<bool> libraryMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    return maps.readAll().contains(name);
}

} // namespace

void TestTranslationManagerPlugin::openingTheManager_loadsThePluginAndLibswordOnlyThen()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    const std::optional<bool> before = libraryMapped("libsword");
    if (!before)
        QSKIP("this system does not list the libraries a process has loaded");
    QVERIFY2(!*before, "the reader loaded libsword before the manager was opened");

    QVERIFY(WindowSession::trigger(window, "translationManagerAct"));
    auto *dialog = session.model->findChild<QDialog *>(QStringLiteral("translationManagerDialog"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->findChild<QComboBox *>(QStringLiteral("sourceBox")));
    QVERIFY(libraryMapped("lumaris-manager").value_or(false));
    QVERIFY(libraryMapped("libsword").value_or(false));

    // Opened again, from any window, it is the same dialog.
    QVERIFY(WindowSession::trigger(session.open(), "translationManagerAct"));
    QCOMPARE(session.model->findChildren<QDialog *>(QStringLiteral("translationManagerDialog")).size(), 1);
}

LUMARIS_TEST_MAIN(QApplication, TestTranslationManagerPlugin)
#include "tst_translationmanagerplugin.moc"
