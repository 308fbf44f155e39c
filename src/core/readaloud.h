#pragma once

#include "canontables.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <functional>

class Speaker;

// Reads a chapter aloud verse by verse through a Speaker: it says one verse,
// and when the speaker is Ready again says the next, so the verse being read is
// always known and can be marked. Pausing stops the speaker and resuming reads
// the current verse again from its start (engines resume unreliably).
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Idle,
        // Waiting for the speaker to become ready (its engine is being set up).
        Preparing,
        Reading,
        Paused,
    };
    Q_ENUM(Status)

    // Verse texts of a chapter as the window shows them, row by row: normally
    // TranslationCatalogue::chapterVerses() of the first shown translation.
    using ChapterSource = std::function<QStringList(quint8 book, quint8 chapter)>;

    ReadAloud(const CanonTables &canon, Speaker *speaker, ChapterSource source, QObject *parent = nullptr);

    // Go on with the next chapter when one ends (not past the last chapter of the canon).
    void setContinueToNextChapter(bool on) { continueToNextChapter = on; }
    // Voice for the following verses; empty chooses by the text's language. A voice
    // that does not follow the language (one chosen for this very translation) reads
    // whatever the text.
    void setVoice(const QString &name, bool followsLanguage = true)
    {
        voice = name;
        voiceFollowsLanguage = followsLanguage;
    }
    // The language the translation records; AnyLanguage has each chapter's text
    // guessed (see TextLanguage).
    void setLanguage(QLocale::Language language) { recordedLanguage = language; }
    // The language of the chapter being read, as the voice is chosen by it.
    QLocale::Language language() const { return chapterLanguage; }

    // Reads from verse fromVerse (1-based row of the chapter) to the end; a reading
    // in progress stops first.
    void start(quint8 book, quint8 chapter, int fromVerse = 1);
    void stop();
    void pause();
    void resume();

    Status status() const { return current; }
    bool isActive() const { return current != Status::Idle; }
    quint8 book() const { return bookCode; }
    quint8 chapter() const { return chapterNumber; }
    // 1-based row being read, or 0.
    int verse() const { return verseIndex + 1; }

    // What is spoken of a verse line: without its leading verse number ("16."),
    // markup and surrounding spaces.
    static QString spokenText(const QString &line);

signals:
    void statusChanged(ReadAloud::Status status);
    // The verse now read: the window marks it and keeps it in sight.
    void verseStarted(quint8 book, quint8 chapter, int verse);
    // Reading went on into the next chapter: the window shows it.
    void chapterStarted(quint8 book, quint8 chapter);
    // The chapter (or the canon) ended and reading stopped by itself.
    void finished();
    // Reading cannot go on; reason is a Bulgarian sentence for the status bar or a box.
    void failed(const QString &reason);

private:
    void onSpeakerState(int state);
    void sayCurrent();
    void setStatus(Status status);
    bool loadChapter(quint8 book, quint8 chapter);
    void fail(const QString &reason);

    const CanonTables &canon;
    Speaker *speaker;
    ChapterSource source;
    bool continueToNextChapter = false;
    QString voice;
    bool voiceFollowsLanguage = true;
    QLocale::Language recordedLanguage = QLocale::AnyLanguage;
    QLocale::Language chapterLanguage = QLocale::AnyLanguage;

    Status current = Status::Idle;
    quint8 bookCode = 0;
    quint8 chapterNumber = 0;
    QStringList verses;
    int verseIndex = -1;
    // A say() while the speaker still speaks brings a Ready before the new
    // Speaking; that Ready does not mean the verse ended.
    bool ignoreNextReady = false;
};
