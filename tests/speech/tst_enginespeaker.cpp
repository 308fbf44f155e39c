/*
 * Tests EngineSpeaker, and ReadAloud driving it, against the silent engine linked into this
 * binary. Each test clears the engine's shared log first. It then drives the speaker or reader and
 * compares the logged "<locale>|<voice>|<text>" lines with what should have been said. A speaker
 * that is still preparing, a missing engine, and a quit during the engine's set-up are each
 * checked. The quit test runs a separate program, because only a whole process can show that exit
 * is not held up.
 */
#include "common/childquit.h"
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/readaloud.h"
#include "core/textlanguage.h"
#include "fakeengine.h"
#include "speech/enginespeaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtPlugin>

// Links the static plugin so that the engine name "lumarisfake" resolves without any plugin files
// on disk.
Q_IMPORT_PLUGIN(FakeEnginePlugin)

namespace {

bool waitUntilPrepared(const EngineSpeaker &speaker)
{
    // Returns true as soon as preparing ends, whether in Ready or in Error, and false after 20 s.
    return QTest::qWaitFor([&] { return speaker.state() != Speaker::State::Preparing; }, 20000);
}

// Says a text of its own and returns once the engine has said it: the engine's
// thread takes commands in order, so whatever was sent to it before is in the
// log by then, before this text.
bool sayMarker(EngineSpeaker &speaker)
{
    const QString marker = QStringLiteral("marker");
    speaker.say(marker, QString(), QLocale::AnyLanguage);
    return QTest::qWaitFor(
        [&] {
            const QStringList said = FakeEngine::said();
            // Logged lines carry the locale and voice in front, so only the end of the last line
            // is matched.
            return !said.isEmpty() && said.last().endsWith(QLatin1Char('|') + marker);
        },
        5000);
}

// How long the fake engine waits at most while held.
constexpr int HoldMilliseconds = 60000;

// A quit, from the moment the program asks for it to the end of the process, as
// closing the last window must take.
constexpr int QuitMilliseconds = 2000;

} // namespace

// The speaker and the reading sequence through Qt TextToSpeech with an engine
// that makes no sound.
class TestEngineSpeaker : public QObject
{
    Q_OBJECT

private slots:
    // The log is shared by all engines in the process, so every test starts from an empty one.
    void init() { FakeEngine::clearLog(); }
    void preparesWithoutBlockingTheCaller();
    void readsAChapterInTheVoiceOfItsScript();
    void pauseAndResumeReadTheVerseAgain();
    void namedVoiceOverridesTheScript();
    void voiceFollowsTheTranslationsLanguage_data();
    void voiceFollowsTheTranslationsLanguage();
    void explainsAMissingEngine();
    void quitWhileTheEngineStarts_endsTheProcess_data();
    void quitWhileTheEngineStarts_endsTheProcess();
    void recognisesCyrillicText_data();
    void recognisesCyrillicText();

private:
    CanonTables canon;
    // Verses keep their printed numbers. The expected log lines below show the text spoken without
    // the "16." prefix.
    QHash<int, QStringList> chapters{{3, {"16.Защото Бог толкова възлюби света", "17.Понеже Бог не е пратил Сина"}},
                                     {4, {"1.Then Jesus"}}};
    // The book is ignored. A chapter that is not in the table yields an empty list, which ends the
    // reading.
    QStringList source(quint8, quint8 chapter) const { return chapters.value(chapter); }
};

void TestEngineSpeaker::preparesWithoutBlockingTheCaller()
{
    // The engine cannot be made until released below: a speaker that waited for
    // it would not be constructed before the hold's minute is over.
    FakeEnginePlugin::hold();
    auto release = qScopeGuard([] { FakeEnginePlugin::release(); });
    QElapsedTimer clock;
    clock.start();
    EngineSpeaker speaker(QStringLiteral("lumarisfake"));
    // 30 s is half the hold. A constructor that waited for the engine could only finish after the
    // 60 s hold, so it would fail this check.
    QVERIFY2(clock.elapsed() < HoldMilliseconds / 2, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(speaker.state(), Speaker::State::Preparing);
    QSignalSpy changed(&speaker, &Speaker::stateChanged);
    // The guard is dropped so the gate is not released twice. It only releases when a check above
    // returns early.
    release.dismiss();
    FakeEnginePlugin::release();
    QVERIFY(waitUntilPrepared(speaker));
    QCOMPARE(speaker.state(), Speaker::State::Ready);
    // Only one change, from Preparing to Ready, with nothing in between.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(speaker.engineName(), QStringLiteral("lumarisfake"));
    // 2 English, 2 Bulgarian and 1 Spanish voice, in the order of the engine's locales: en_US,
    // bg_BG, es_ES.
    QCOMPARE(speaker.voiceCount(), 5);
    QStringList names;
    for (const VoiceCatalogue::Voice &voice : speaker.voices())
        names << voice.name;
    QCOMPARE(names,
             (QStringList{"Fake English", "Fake English 2", "Fake Bulgarian", "Fake Bulgarian 2", "Fake Spanish"}));
}

void TestEngineSpeaker::readsAChapterInTheVoiceOfItsScript()
{
    EngineSpeaker speaker(QStringLiteral("lumarisfake"));
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    reader.setContinueToNextChapter(true);
    QSignalSpy marked(&reader, &ReadAloud::verseStarted);
    QSignalSpy chapterStarted(&reader, &ReadAloud::chapterStarted);
    reader.start(54, 3); // starts while the engine is still being prepared
    QCOMPARE(reader.status(), ReadAloud::Status::Preparing);

    // John 5 is not in this source: reading goes on into chapter 4 and stops there.
    QVERIFY(QTest::qWaitFor([&] { return reader.status() == ReadAloud::Status::Idle; }, 20000));
    // Each verse is read in the first voice of its script's language: the Cyrillic ones in Fake
    // Bulgarian, the Latin one in Fake English.
    QCOMPARE(FakeEngine::said(),
             (QStringList{"bg_BG|Fake Bulgarian|Защото Бог толкова възлюби света",
                          "bg_BG|Fake Bulgarian|Понеже Бог не е пратил Сина", "en_US|Fake English|Then Jesus"}));
    QCOMPARE(marked.count(), 3);
    // The third value is 2, the verse's place in the chapter's list, not its printed number 17.
    QCOMPARE(marked.at(1), (QVariantList{quint8(54), quint8(3), 2}));
    // Only one chapterStarted is seen over a reading that spans chapters 3 and 4.
    QCOMPARE(chapterStarted.count(), 1);
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);
}

void TestEngineSpeaker::pauseAndResumeReadTheVerseAgain()
{
    EngineSpeaker speaker(QStringLiteral("lumarisfake"));
    QVERIFY(waitUntilPrepared(speaker));
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    QSignalSpy finished(&reader, &ReadAloud::finished);
    reader.start(54, 3);
    // Waiting for Speaking makes the pause land in the middle of the first verse.
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Speaking; }, 5000));
    reader.pause();
    // The engine's Ready after the stop is what a reader that ignored the pause
    // would go on from; anything it said then lands in the log before the resumed verse.
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Ready; }, 5000));
    QCOMPARE(reader.status(), ReadAloud::Status::Paused);
    reader.resume();
    QVERIFY(finished.wait(5000));
    // Three lines: the first verse, the same verse again after resume, and then the second verse.
    QCOMPARE(FakeEngine::said().size(), 3);
    // The resumed verse is spoken again from its start.
    QCOMPARE(FakeEngine::said().at(0), FakeEngine::said().at(1));

    // Stop right after a say(), before the engine reports Speaking: nothing more is said.
    FakeEngine::clearLog();
    reader.start(54, 3);
    reader.stop();
    // The marker is said after anything the reader could have sent, so nothing said late is
    // missed.
    QVERIFY(sayMarker(speaker));
    // Only two lines: the verse already sent before the stop, and the marker.
    QCOMPARE(FakeEngine::said().size(), 2);
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);
}

void TestEngineSpeaker::namedVoiceOverridesTheScript()
{
    EngineSpeaker speaker(QStringLiteral("lumarisfake"));
    QVERIFY(waitUntilPrepared(speaker));
    // The named voice wins over the English script: the log shows bg_BG and Fake Bulgarian 2.
    speaker.say(QStringLiteral("Then Jesus"), QStringLiteral("Fake Bulgarian 2"), QLocale::AnyLanguage);
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Speaking; }, 5000));
    speaker.stop();
    QVERIFY(QTest::qWaitFor([&] { return speaker.state() == Speaker::State::Ready; }, 5000));
    // A voice the engine does not have: chosen by the script as if none was named.
    speaker.say(QStringLiteral("Then Jesus"), QStringLiteral("No Such Voice"), QLocale::AnyLanguage);
    // Waits for the second line, because a Ready state alone cannot show that the second say() has
    // been logged.
    QVERIFY(QTest::qWaitFor([] { return FakeEngine::said().size() == 2; }, 5000));
    QCOMPARE(FakeEngine::said(), (QStringList{"bg_BG|Fake Bulgarian 2|Then Jesus", "en_US|Fake English|Then Jesus"}));
}

void TestEngineSpeaker::voiceFollowsTheTranslationsLanguage_data()
{
    const QStringList bulgarian{"1.В началото Бог създаде небето и земята.",
                                "2.А земята беше пуста и празна; и тъмнина покриваше бездната."};
    const QStringList english{
        "1.In the beginning God created the heaven and the earth.",
        "2.And the earth was without form, and void; and darkness was upon the face of the deep."};
    const QStringList spanish{
        "1.EN el principio crió Dios los cielos y la tierra.",
        "2.Y la tierra estaba desordenada y vacía, y las tinieblas estaban sobre la haz del abismo."};
    QTest::addColumn<QStringList>("verses");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("voice");
    // True means setVoice gets false as its second argument below: the voice is kept whatever the
    // text's language.
    QTest::addColumn<bool>("ownVoice"); // chosen for this very translation
    QTest::addColumn<QString>("expected");

    QTest::newRow("Bulgarian, no voice chosen") << bulgarian << ""
                                                << "" << false << "bg_BG|Fake Bulgarian|";
    QTest::newRow("English, no voice chosen") << english << ""
                                              << "" << false << "en_US|Fake English|";
    QTest::newRow("Spanish, no voice chosen") << spanish << ""
                                              << "" << false << "es_ES|Fake Spanish|";
    // The voice's gender is carried over: Fake Bulgarian is female, so English is read in Fake
    // English 2, the female English voice.
    QTest::newRow("English under a Bulgarian female voice: English, female")
        << english << ""
        << "Fake Bulgarian" << false << "en_US|Fake English 2|";
    QTest::newRow("English under a Bulgarian male voice: English, male")
        << english << ""
        << "Fake Bulgarian 2" << false << "en_US|Fake English|";
    QTest::newRow("Bulgarian keeps the chosen Bulgarian voice")
        << bulgarian << ""
        << "Fake Bulgarian 2" << false << "bg_BG|Fake Bulgarian 2|";
    // "Amén." alone decides nothing, so the language comes from the recorded "Lang=es".
    QTest::newRow("language from the information text") << QStringList{"1.Amén."} << "Lang=es"
                                                        << "Fake Bulgarian" << false << "es_ES|Fake Spanish|";
    // No fake voice speaks German, so the chosen voice stays even though it is Bulgarian.
    QTest::newRow("a language without a voice: the chosen voice")
        << QStringList{"1.Im Anfang schuf Gott Himmel und Erde."} << "Lang=de"
        << "Fake Bulgarian 2" << false << "bg_BG|Fake Bulgarian 2|";
    // Here ownVoice is true, so English text is read with the Bulgarian voice unchanged.
    QTest::newRow("a voice chosen for the translation reads it as it is")
        << english << ""
        << "Fake Bulgarian" << true << "bg_BG|Fake Bulgarian|";
}

void TestEngineSpeaker::voiceFollowsTheTranslationsLanguage()
{
    QFETCH(QStringList, verses);
    QFETCH(QString, info);
    QFETCH(QString, voice);
    QFETCH(bool, ownVoice);
    QFETCH(QString, expected);
    EngineSpeaker speaker(QStringLiteral("lumarisfake"));
    ReadAloud reader(canon, &speaker, [&](quint8, quint8) { return verses; });
    // For the rows where ownVoice is false, the second argument is true.
    reader.setVoice(voice, !ownVoice);
    reader.setLanguage(TextLanguage::recorded(info));
    QSignalSpy finished(&reader, &ReadAloud::finished);
    reader.start(1, 1);
    QVERIFY(finished.wait(20000));
    const QStringList said = FakeEngine::said();
    // There is one log line per verse, and every line must start with the same locale and voice.
    QCOMPARE(said.size(), verses.size());
    for (const QString &line : said)
        QVERIFY2(line.startsWith(expected), qPrintable(line));
}

void TestEngineSpeaker::explainsAMissingEngine()
{
    // No engine has this name, so preparing ends in Error.
    EngineSpeaker speaker(QStringLiteral("nosuchengine"));
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    QSignalSpy failed(&reader, &ReadAloud::failed);
    reader.start(54, 3);
    QVERIFY(failed.wait(20000));
    QCOMPARE(speaker.state(), Speaker::State::Error);
    // The reader passes the speaker's explanation on as the text of failed.
    QCOMPARE(failed.first().first().toString(), EngineSpeaker::missingEngineText());
    QVERIFY(EngineSpeaker::missingEngineText().contains(QStringLiteral("qt6-speech-speechd-plugin")));
    // A speaker in Error must take say() and stop() without failing.
    speaker.say(QStringLiteral("текст"), QString(), QLocale::Bulgarian); // harmless
    speaker.stop();
}

void TestEngineSpeaker::quitWhileTheEngineStarts_endsTheProcess_data()
{
    QTest::addColumn<int>("blockMilliseconds");
    // The sleep ends while the program is shutting down, which then has to go on past it.
    QTest::newRow("the engine's set-up ends soon after") << 300;
    // The sleep lasts a minute, far past the 2 s allowed for the quit, so the program must not
    // wait for it.
    QTest::newRow("the engine's set-up is stuck") << 60000;
}

void TestEngineSpeaker::quitWhileTheEngineStarts_endsTheProcess()
{
    QFETCH(int, blockMilliseconds);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The plugin in the child reads this and sleeps that long while creating its engine.
    environment.insert(QStringLiteral("LUMARIS_FAKE_ENGINE_BLOCK_MS"), QString::number(blockMilliseconds));
    // Under ThreadSanitizer a process sleeps a second at exit by default, for its
    // own reasons: that second is no part of the program's quit.
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       environment.value(QStringLiteral("TSAN_OPTIONS")) + QStringLiteral(" atexit_sleep_ms=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMARIS_SPEECHQUIT));
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QByteArray output;
    // Reads until "quitting" appears, or until 30 s pass with no output at all.
    while (!output.contains("quitting") && program.waitForReadyRead(30000))
        output += program.readAllStandardOutput();
    QVERIFY2(output.contains("quitting"), output.constData());
    // The whole quit must take at most QuitMilliseconds, 2000 ms.
    QVERIFY2(endsWithin(program, QuitMilliseconds), "the program still ran after the quit");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The program returns 3 when the engine was ready before the quit. A 0 shows that the quit
    // happened while preparing and that the event loop ended normally.
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
}

void TestEngineSpeaker::recognisesCyrillicText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cyrillic");
    QTest::newRow("Bulgarian") << "В началото беше Словото" << true;
    QTest::newRow("English") << "In the beginning" << false;
    // A few Latin letters do not outweigh the Cyrillic ones.
    QTest::newRow("mostly Bulgarian with a Latin word") << "Алфа и Омега (Alpha)" << true;
    // Digits and punctuation count as no script, so this is not Cyrillic.
    QTest::newRow("digits only") << "3:16" << false;
}

void TestEngineSpeaker::recognisesCyrillicText()
{
    QFETCH(QString, text);
    QFETCH(bool, cyrillic);
    QCOMPARE(EngineSpeaker::isCyrillic(text), cyrillic);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestEngineSpeaker)
#include "tst_enginespeaker.moc"
