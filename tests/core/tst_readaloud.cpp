/*
 * Drives ReadAloud through a fake speaker whose state changes the tests trigger by hand, then
 * checks what was said, with which voice, which signals fired and the reader's status. Chapters
 * come from a hash keyed by book and chapter, handed to the reader through a lambda, and init
 * refills it before each test. Because the fake emits stateChanged synchronously, the reader's
 * reaction has happened by the time each call returns, so checks can follow each step directly.
 * The last test instead reads a written fixture through TranslationCatalogue in both chapter
 * tables.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/readaloud.h"
#include "core/speaker.h"
#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Records what it was asked to say; the test decides when a verse ends.
class FakeSpeaker : public Speaker
{
public:
    // Tests sometimes assign this directly, changing what state() returns without any signal, to
    // set up a speaker that is preparing or still speaking.
    State current = State::Ready;
    QStringList said;
    QStringList voices;
    int stops = 0;
    // Returned by errorText(); the missing-engine test expects the reader to pass it on through
    // failed().
    QString error = QStringLiteral("Няма гласов модул.");

    State state() const override { return current; }
    // Each call records text and voice before the state changes, so said and voices hold one entry
    // per say().
    void say(const QString &text, const QString &voice, QLocale::Language) override
    {
        said.append(text);
        voices.append(voice);
        // Like speech-dispatcher: a say() while speaking first reports Ready.
        if (current == State::Speaking)
            setState(State::Ready);
        setState(State::Speaking);
    }
    // stop() reports Ready at once, the same signal finishVerse() sends, so the reader has to tell
    // a pause or stop from a verse end.
    void stop() override
    {
        ++stops;
        setState(State::Ready);
    }
    void setRate(double) override {}
    QString errorText() const override { return error; }

    // emit runs the connected slots before returning here, so the reader reacts within this call.
    void setState(State state)
    {
        current = state;
        emit stateChanged(state);
    }
    // A verse ends when the speaker goes back to Ready.
    void finishVerse() { setState(State::Ready); }
};

} // namespace

class TestReadAloud : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsVerseByVerseAndMarksEach();
    void stopsAndPausesByStoppingTheSpeaker();
    void goesOnToTheNextChapterWhenAsked_data();
    void goesOnToTheNextChapterWhenAsked();
    void waitsForAPreparingSpeaker();
    void explainsAMissingEngine();
    void restartWhileSpeakingIgnoresTheInterimReady();
    void skipsEmptyVersesAndSpeaksWithoutNumbers();
    void readsTheChapterAsTheWindowShowsIt();

private:
    CanonTables canon;
    // Verse strings carry their number first, as in "1.Първи"; the reader speaks them without it.
    QHash<QPair<int, int>, QStringList> chapters;
    // A chapter not in the hash yields an empty list, which is how the "goes on" row runs out of
    // text after 54:4.
    QStringList source(quint8 book, quint8 chapter) const { return chapters.value({book, chapter}); }
};

// Qt Test calls init before each test function, so a test that overwrites a chapter does not
// affect the next one.
void TestReadAloud::init()
{
    chapters.clear();
    chapters[{54, 3}] = {"1.Първи", "2.Втори", "3.Трети"};
    chapters[{54, 4}] = {"1.Четвърта глава"};
    // The data rows treat 77:22 as the canon's last chapter.
    chapters[{77, 22}] = {"1.Последен"};
}

void TestReadAloud::readsVerseByVerseAndMarksEach()
{
    FakeSpeaker speaker;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    reader.setVoice(QStringLiteral("bulgarian"));
    QSignalSpy marked(&reader, &ReadAloud::verseStarted);
    QSignalSpy finished(&reader, &ReadAloud::finished);

    // The third argument starts at verse 2; only its text, without "2.", is said, and the reader
    // is Reading already.
    reader.start(54, 3, 2);
    QCOMPARE(reader.status(), ReadAloud::Status::Reading);
    QCOMPARE(speaker.said, QStringList{"Втори"});
    // Ending verse 2 makes the reader say verse 3 within this call.
    speaker.finishVerse();
    QCOMPARE(speaker.said, (QStringList{"Втори", "Трети"}));
    QCOMPARE(reader.verse(), 3);
    speaker.finishVerse();

    // Back to Idle after the last verse: verse() reads 0, each started verse was marked once with
    // book, chapter and verse, and every say() used the set voice.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);
    QCOMPARE(reader.verse(), 0);
    QCOMPARE(marked.count(), 2);
    QCOMPARE(marked.at(0), (QVariantList{quint8(54), quint8(3), 2}));
    QCOMPARE(marked.at(1), (QVariantList{quint8(54), quint8(3), 3}));
    QCOMPARE(speaker.voices, (QStringList{"bulgarian", "bulgarian"}));
}

void TestReadAloud::stopsAndPausesByStoppingTheSpeaker()
{
    FakeSpeaker speaker;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    QSignalSpy finished(&reader, &ReadAloud::finished);

    // With no start verse, reading begins at verse 1.
    reader.start(54, 3);
    reader.pause();
    QCOMPARE(reader.status(), ReadAloud::Status::Paused);
    QCOMPARE(speaker.stops, 1);
    // The Ready the stop brought did not move on.
    QCOMPARE(reader.verse(), 1);
    // Resume says the paused verse again from its start.
    reader.resume();
    QCOMPARE(speaker.said, (QStringList{"Първи", "Първи"}));
    QCOMPARE(reader.status(), ReadAloud::Status::Reading);

    reader.stop();
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);
    QCOMPARE(speaker.stops, 2);
    // A Ready after stop() says nothing more and does not count as finishing.
    speaker.finishVerse();
    QCOMPARE(speaker.said.size(), 2);
    QCOMPARE(finished.count(), 0);
    reader.resume(); // nothing to resume after a stop
    QCOMPARE(speaker.said.size(), 2);
}

void TestReadAloud::goesOnToTheNextChapterWhenAsked_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<bool>("continueOn");
    QTest::addColumn<QStringList>("said");
    // Columns: start chapter, whether to go on, the first texts said and how many chapterStarted
    // signals come.
    QTest::addColumn<int>("chaptersStarted");

    QTest::newRow("stops at the chapter end") << 54 << 3 << false << QStringList{"Първи", "Втори", "Трети"} << 0;
    QTest::newRow("goes on") << 54 << 3 << true << QStringList{"Първи", "Втори", "Трети", "Четвърта глава"} << 1;
    // With going on allowed, the last chapter still ends reading and no chapterStarted comes.
    QTest::newRow("never past the canon's last chapter") << 77 << 22 << true << QStringList{"Последен"} << 0;
}

void TestReadAloud::goesOnToTheNextChapterWhenAsked()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(bool, continueOn);
    QFETCH(QStringList, said);
    QFETCH(int, chaptersStarted);

    FakeSpeaker speaker;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    reader.setContinueToNextChapter(continueOn);
    QSignalSpy started(&reader, &ReadAloud::chapterStarted);
    QSignalSpy failed(&reader, &ReadAloud::failed);
    reader.start(quint8(book), quint8(chapter));
    // At most ten verse ends, so a reader that never goes idle ends the loop instead of hanging
    // the test.
    for (int i = 0; i < 10 && reader.isActive(); ++i)
        speaker.finishVerse();
    // Only the leading entries are compared, as many as the row lists.
    QCOMPARE(speaker.said.mid(0, said.size()), said);
    QCOMPARE(started.count(), chaptersStarted);
    // Only the "goes on" row starts a chapter, 54:4, after whose one verse the next chapter is
    // missing from the hash.
    if (chaptersStarted) {
        QCOMPARE(started.first(), (QVariantList{quint8(54), quint8(4)}));
        // John 5 has no text in this source: reading stops and says why.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("В тази глава няма текст за четене."));
    }
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);
}

void TestReadAloud::waitsForAPreparingSpeaker()
{
    FakeSpeaker speaker;
    // Set without a signal: the speaker is preparing when reading starts.
    speaker.current = Speaker::State::Preparing;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    reader.start(54, 3);
    QCOMPARE(reader.status(), ReadAloud::Status::Preparing);
    QVERIFY(speaker.said.isEmpty());
    // Its Ready lets the reader say the first verse.
    speaker.setState(Speaker::State::Ready);
    QCOMPARE(speaker.said, QStringList{"Първи"});
    QCOMPARE(reader.status(), ReadAloud::Status::Reading);
}

void TestReadAloud::explainsAMissingEngine()
{
    FakeSpeaker speaker;
    speaker.current = Speaker::State::Preparing;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    QSignalSpy failed(&reader, &ReadAloud::failed);
    reader.start(54, 3);
    // The engine fails while the reader waits for it.
    speaker.setState(Speaker::State::Error);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), speaker.error);
    QCOMPARE(reader.status(), ReadAloud::Status::Idle);

    // Once known to be missing, a new start fails at once.
    reader.start(54, 3);
    // speaker.current is still Error at this start, and nothing was ever said.
    QCOMPARE(failed.count(), 2);
    QVERIFY(speaker.said.isEmpty());
}

void TestReadAloud::restartWhileSpeakingIgnoresTheInterimReady()
{
    FakeSpeaker speaker;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    reader.start(54, 3);
    // A speaker whose stop() takes a while: still speaking when the new verse is said.
    speaker.current = Speaker::State::Speaking;
    // pause() calls stop(), which returns the fake to Ready; the next line makes it Speaking
    // again, so resume's say() first reports Ready.
    reader.pause();
    speaker.current = Speaker::State::Speaking;
    reader.resume();
    // The resume's say() brought Ready then Speaking; the verse is still the first.
    QCOMPARE(reader.verse(), 1);
    QCOMPARE(speaker.said.last(), QStringLiteral("Първи"));
    // Only a Ready after that moves on to verse 2.
    speaker.finishVerse();
    QCOMPARE(reader.verse(), 2);
}

void TestReadAloud::skipsEmptyVersesAndSpeaksWithoutNumbers()
{
    // Verse 1 is only a number, verse 2 has markup and an entity, verse 3 is a bare number with no
    // dot.
    chapters[{54, 3}] = {"1.", "2. <i>Текст</i> &amp; още", "3"};
    FakeSpeaker speaker;
    ReadAloud reader(canon, &speaker, [this](quint8 b, quint8 c) { return source(b, c); });
    QSignalSpy finished(&reader, &ReadAloud::finished);
    reader.start(54, 3);
    // start() passes over verse 1 to verse 2, spoken with tags stripped, the entity decoded and no
    // number.
    QCOMPARE(reader.verse(), 2);
    QCOMPARE(speaker.said, QStringList{"Текст & още"});
    speaker.finishVerse();
    // Verse 3 is skipped too, so one verse end finishes the chapter.
    QCOMPARE(finished.count(), 1);
}

void TestReadAloud::readsTheChapterAsTheWindowShowsIt()
{
    // An Orthodox file shown in Protestant numbering: Psalm 10 (Protestant) is
    // the second half of the Orthodox Psalm 9.
    QTemporaryDir dir;
    FixtureShape shape;
    shape.numbering = QStringLiteral("2");
    // The fixture's verse text names its own chapter and verse, as the expected strings below
    // show.
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("translation.1")), canon, shape));
    const QList<TranslationEntry> entries = TranslationCatalogue::scanDirectory(dir.path(), canon);
    QCOMPARE(entries.size(), 1);

    // With the file's own table, 22:10 starts at 10:1 and has that table's verse count.
    const QStringList own =
        TranslationCatalogue::chapterVerses(canon, entries.first(), canon.chapterTable(true), 22, 10);
    QCOMPARE(own.size(), canon.verseCount(22, 10, true));
    QCOMPARE(own.first(), QStringLiteral("1. Псалми 10:1"));
    // With the other table, the same chapter starts at 9:21 in the file's text.
    const QStringList shown =
        TranslationCatalogue::chapterVerses(canon, entries.first(), canon.chapterTable(false), 22, 10);
    QCOMPARE(shown.size(), canon.verseCount(22, 10, false));
    QCOMPARE(shown.first(), QStringLiteral("21. Псалми 9:21"));
    // Chapter 152 in that table gives an empty list.
    QVERIFY(TranslationCatalogue::chapterVerses(canon, entries.first(), canon.chapterTable(false), 22, 152).isEmpty());
}

LUMARIS_TEST_MAIN(QCoreApplication, TestReadAloud)
#include "tst_readaloud.moc"
