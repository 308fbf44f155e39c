#include "common/testmain.h"
#include "core/windowstate.h"
#include "settingswriterstates.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

// Killing the reader while it saves its state must leave a settings file that
// reads as the state before or the state being written, never as a mix or as
// nothing. The saving is done by a child process, killed (SIGKILL on Unix) at
// random moments while it writes. The moments come from a seed the test prints;
// LUMARIS_TEST_SEED=<seed> runs the same moments again.
class TestSettingsKill : public QObject
{
    Q_OBJECT

private slots:
    void killedMidWrite_leavesAWholeState();
};

void TestSettingsKill::killedMidWrite_leavesAWholeState()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumaris.conf"));
    const CanonTables canon;
    constexpr int kills = 8;
    int firstSeen = 0;
    int secondSeen = 0;
    bool replay = false;
    const quint32 given = qEnvironmentVariable("LUMARIS_TEST_SEED").toUInt(&replay);
    const quint32 seed = replay ? given : QRandomGenerator::system()->generate();
    QRandomGenerator moments(seed);
    qInfo("seed %u (LUMARIS_TEST_SEED=%u replays these kills)", seed, seed);
    for (int i = 0; i < kills; ++i) {
        QFile::remove(path + QStringLiteral(".ready"));
        QProcess writer;
        writer.start(QStringLiteral(LUMARIS_SETTINGSWRITER), {path});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // Once it has saved the first state, it saves the two in turn until killed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path + QStringLiteral(".ready")), 60000);
        QTest::qWait(int(moments.bounded(10, 300)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QSettings settings(path, QSettings::NativeFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        const WindowState read = WindowStateCodec::read(settings, canon, 3);
        const bool second = read == SettingsWriterStates::state(true);
        QVERIFY2(second || read == SettingsWriterStates::state(false), qPrintable(QString::number(read.book)));
        QCOMPARE(settings.value(SettingsWriterStates::FillerKey).toString(), SettingsWriterStates::filler(second));
        ++(second ? secondSeen : firstSeen);
    }
    qInfo("after %d kills: %d times the first state, %d times the second", kills, firstSeen, secondSeen);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSettingsKill)
#include "tst_settingskill.moc"
