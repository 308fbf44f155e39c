#include "common/testmain.h"
#include "core/windowstate.h"
#include "settingswriterstates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

// Killing the reader while it saves its state must leave a settings file that
// reads as the state before or the state being written, never as a mix or as
// nothing. The saving is done by a child process, killed (SIGKILL on Unix) at
// random moments while it writes.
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
    for (int i = 0; i < kills; ++i) {
        QFile::remove(path + QStringLiteral(".ready"));
        QProcess writer;
        writer.start(QStringLiteral(LUMARIS_SETTINGSWRITER), {path});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path + QStringLiteral(".ready")) && waited.elapsed() < 60000)
            QTest::qWait(5);
        QVERIFY2(QFile::exists(path + QStringLiteral(".ready")), "the writer never saved a state");
        QTest::qWait(int(QRandomGenerator::global()->bounded(10, 300)));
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
