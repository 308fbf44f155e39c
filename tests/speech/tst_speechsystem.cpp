#include "common/testmain.h"
#include "core/canontables.h"
#include "core/readaloud.h"
#include "speech/enginespeaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextToSpeech>

#include <csignal>

// Reads through the machine's own speech engine (speech-dispatcher), with the
// daemon of this test playing into ALSA's null device: without an audio output
// speech never ends and the daemon can hang.
class TestSpeechSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAChapterAloud();
    void cleanupTestCase();

private:
    void stopOwnDaemon();

    CanonTables canon;
    QTemporaryDir runtimeDir;
    QString socketPath;
};

void TestSpeechSystem::initTestCase()
{
    if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
        QSKIP("No speech engine here: the Qt speech-dispatcher plugin (qt6-speech-speechd-plugin) is not installed.");
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        QSKIP("No speech engine here: speech-dispatcher is not installed.");
    QFile systemConfig(QStringLiteral("/etc/speech-dispatcher/speechd.conf"));
    if (!systemConfig.open(QIODevice::ReadOnly))
        QSKIP("No speech engine here: speech-dispatcher has no configuration in /etc/speech-dispatcher.");

    // The test's own daemon: its configuration in the test's XDG_CONFIG_HOME, its
    // socket in a private runtime folder.
    const QString configDir = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/speech-dispatcher");
    QVERIFY(QDir().mkpath(configDir));
    QFile config(configDir + QStringLiteral("/speechd.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(systemConfig.readAll());
    config.write("\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n");
    config.close();
    QVERIFY(runtimeDir.isValid());
    QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    socketPath = runtimeDir.path() + QStringLiteral("/speech-dispatcher/speechd.sock");
}

void TestSpeechSystem::readsAChapterAloud()
{
    QElapsedTimer clock;
    clock.start();
    EngineSpeaker speaker;
    // The engine is set up in its own thread: the caller (the window) goes on at
    // once (shown against an engine that does not finish, in tst_enginespeaker).
    const qint64 constructed = clock.elapsed();
    QCOMPARE(speaker.state(), Speaker::State::Preparing);
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() != Speaker::State::Preparing; }, 240000));
    const qint64 prepared = clock.elapsed();
    QVERIFY2(speaker.state() == Speaker::State::Ready, qPrintable(speaker.errorText()));
    qInfo("Engine %s constructed in %lld ms, ready after %lld ms with %d voices", qPrintable(speaker.engineName()),
          constructed, prepared, speaker.voiceCount());

    const QStringList verses = {"1.В началото беше Словото.", "2.То в начало беше у Бога."};
    ReadAloud reader(canon, &speaker, [&](quint8, quint8) { return verses; });
    QSignalSpy marked(&reader, &ReadAloud::verseStarted);
    QSignalSpy finished(&reader, &ReadAloud::finished);
    QSignalSpy failed(&reader, &ReadAloud::failed);
    clock.restart();
    reader.start(54, 1);
    QVERIFY2(finished.wait(60000), failed.isEmpty() ? "no end" : qPrintable(failed.first().first().toString()));
    qInfo("Two verses read in %lld ms", clock.elapsed());
    QCOMPARE(marked.count(), 2);
    QCOMPARE(marked.at(1), (QVariantList{quint8(54), quint8(1), 2}));

    // Stopping is prompt: the engine is Ready again well within a second or two.
    reader.start(54, 1);
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Speaking; }, 10000));
    clock.restart();
    reader.stop();
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Ready; }, 5000));
    qInfo("Stopped in %lld ms", clock.elapsed());
    QCOMPARE(marked.count(), 3);
}

void TestSpeechSystem::cleanupTestCase()
{
    stopOwnDaemon();
}

void TestSpeechSystem::stopOwnDaemon()
{
    // The daemon this test started is the one whose command line names its private socket.
    if (socketPath.isEmpty())
        return;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray arguments = cmdline.readAll();
        if (arguments.startsWith("/usr/bin/speech-dispatcher") && arguments.contains(socketPath.toLocal8Bit()))
            ::kill(pid, SIGTERM);
    }
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSpeechSystem)
#include "tst_speechsystem.moc"
