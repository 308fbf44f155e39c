/*
 * Reads a chapter aloud one verse at a time. start loads the chapter through the source callback,
 * sayCurrent skips verses with nothing to speak and hands the next one to the speaker, and
 * onSpeakerState moves on when the speaker reports Ready again. When a chapter runs out,
 * sayCurrent either goes on to the canon's next chapter or finishes. The status is set to Idle
 * before the speaker is stopped, so a Ready caused by stopping is not taken as a finished verse.
 */
#include "readaloud.h"

#include "speaker.h"
#include "textlanguage.h"
#include "versetext.h"

#include <QCoreApplication>

namespace {

QString message(const char *text)
{
    return QCoreApplication::translate("ReadAloud", text);
}

const char kNothingToRead[] = "В тази глава няма текст за четене.";
const char kNoSpeech[] = "Четенето на глас не е възможно.";

} // namespace

ReadAloud::ReadAloud(const CanonTables &canonTables, Speaker *systemSpeaker, ChapterSource chapterSource,
                     QObject *parent)
    : QObject(parent)
    , canon(canonTables)
    , speaker(systemSpeaker)
    , source(std::move(chapterSource))
{
    connect(speaker, &Speaker::stateChanged, this, [this](Speaker::State state) { onSpeakerState(int(state)); });
}

QString ReadAloud::spokenText(const QString &line)
{
    return VerseText::body(line);
}

bool ReadAloud::loadChapter(quint8 book, quint8 chapter)
{
    bookCode = book;
    chapterNumber = chapter;
    verses = source ? source(book, chapter) : QStringList();
    // A recorded language wins; otherwise it is guessed from each loaded chapter, so chapters may
    // differ.
    chapterLanguage = recordedLanguage != QLocale::AnyLanguage ? recordedLanguage : TextLanguage::guess(verses);
    return !verses.isEmpty();
}

void ReadAloud::start(quint8 book, quint8 chapter, int fromVerse)
{
    if (current != Status::Idle) {
        setStatus(Status::Idle);
        speaker->stop();
    }
    if (!loadChapter(book, chapter)) {
        fail(message(kNothingToRead));
        return;
    }
    // fromVerse 0 or below starts at row 0, and a number past the end starts at the last row;
    // verses is never empty here.
    verseIndex = qBound(0, fromVerse - 1, int(verses.size()) - 1);
    sayCurrent();
}

void ReadAloud::stop()
{
    if (current == Status::Idle)
        return;
    setStatus(Status::Idle);
    speaker->stop();
}

void ReadAloud::pause()
{
    if (current != Status::Reading && current != Status::Preparing)
        return;
    setStatus(Status::Paused);
    speaker->stop();
}

void ReadAloud::resume()
{
    if (current == Status::Paused)
        sayCurrent();
}

void ReadAloud::sayCurrent()
{
    // While the speaker prepares, nothing is said; its later Ready brings onSpeakerState back
    // here.
    switch (speaker->state()) {
    case Speaker::State::Error:
        fail(speaker->errorText().isEmpty() ? message(kNoSpeech) : speaker->errorText());
        return;
    case Speaker::State::Preparing:
        setStatus(Status::Preparing);
        return;
    case Speaker::State::Ready:
    case Speaker::State::Speaking:
        break;
    }

    for (;;) {
        while (verseIndex < verses.size() && spokenText(verses.at(verseIndex)).isEmpty())
            ++verseIndex;
        if (verseIndex < verses.size())
            break;
        // The chapter ended: go on, or stop after the canon's last chapter.
        const bool last = canon.chapterIndex(bookCode, chapterNumber) == CanonTables::ChapterCount - 1;
        if (!continueToNextChapter || last) {
            setStatus(Status::Idle);
            emit finished();
            return;
        }
        quint8 testament = CanonTables::testamentOf(bookCode);
        quint8 book = bookCode;
        quint8 chapter = chapterNumber;
        // nextChapter changes book and chapter in place, and loadChapter then records them as the
        // chapter being read.
        canon.nextChapter(testament, book, chapter);
        if (!loadChapter(book, chapter)) {
            fail(message(kNothingToRead));
            return;
        }
        verseIndex = 0;
        emit chapterStarted(bookCode, chapterNumber);
    }

    // When the speaker is still speaking, the Ready that follows belongs to the interrupted verse.
    ignoreNextReady = speaker->state() == Speaker::State::Speaking;
    setStatus(Status::Reading);
    emit verseStarted(bookCode, chapterNumber, verseIndex + 1);
    speaker->say(spokenText(verses.at(verseIndex)), voice,
                 voiceFollowsLanguage ? chapterLanguage : QLocale::AnyLanguage);
}

void ReadAloud::onSpeakerState(int state)
{
    switch (Speaker::State(state)) {
    case Speaker::State::Error:
        // Errors are reported only while a reading is active.
        if (current != Status::Idle)
            fail(speaker->errorText().isEmpty() ? message(kNoSpeech) : speaker->errorText());
        return;
    case Speaker::State::Speaking:
        ignoreNextReady = false;
        return;
    case Speaker::State::Preparing:
        return;
    case Speaker::State::Ready:
        break;
    }
    // Preparing retries the same verse; Reading treats Ready as the verse's end. Paused and Idle
    // ignore it.
    if (current == Status::Preparing) {
        sayCurrent();
    } else if (current == Status::Reading) {
        if (ignoreNextReady) {
            ignoreNextReady = false;
            return;
        }
        ++verseIndex;
        sayCurrent();
    }
}

void ReadAloud::setStatus(Status status)
{
    if (current == status)
        return;
    current = status;
    if (status == Status::Idle) {
        // verseIndex -1 makes verse() return 0.
        verseIndex = -1;
        ignoreNextReady = false;
    }
    emit statusChanged(status);
}

void ReadAloud::fail(const QString &reason)
{
    setStatus(Status::Idle);
    emit failed(reason);
}
