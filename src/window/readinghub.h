#pragma once

#include "core/readeroptions.h"

#include <QObject>
#include <QString>

class EngineSpeaker;
class MainObject;

// What every window of a run shares for reading: the reader's options and the one
// speech engine. It lives as a child of the MainObject, so it goes when the
// windows go; the engine is created only when a window first reads aloud.
class ReadingHub : public QObject
{
    Q_OBJECT
public:
    // The hub of a model (never null), created on first use (options read from the store).
    static ReadingHub *of(MainObject *model);

    const ReaderOptions &options() const { return m_options; }
    // Takes the options, saves them and tells every window; false when they could
    // not be saved (they still hold until the program ends).
    [[nodiscard]] bool setOptions(const ReaderOptions &options);

    // The speaker, created now if it was not; null before speaker() was called.
    EngineSpeaker *speaker();
    // Has the speaker created in a while, so that its seconds of set-up are over
    // before the reader first listens: called once the first window is painted.
    void prepareSpeakerLater();
    static constexpr int PrepareSpeakerDelayMs = 2000;
    EngineSpeaker *existingSpeaker() const { return m_speaker; }

signals:
    void optionsChanged(const ReaderOptions &options, const ReaderOptions &previous);
    // A window started reading: the others stop theirs (there is one engine).
    void readingStarted(QObject *reader);

private:
    explicit ReadingHub(MainObject *model);

    ReaderOptions m_options;
    EngineSpeaker *m_speaker = nullptr;
};
