#pragma once

#include "core/speaker.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <memory>

class QTextToSpeech;
class QThread;

// The system's speech engine (Qt TextToSpeech) as a Speaker.
//
// Setting the engine up takes seconds (speech-dispatcher lists thousands of
// voices), so construction only starts it in a worker thread and the speaker
// reports Preparing until it is Ready: create it on first use, never on the
// start-up path. Without an engine or a voice it reports Error with a Bulgarian
// explanation of what to install.
class EngineSpeaker : public Speaker
{
    Q_OBJECT
public:
    // engine: a Qt TextToSpeech engine name; empty picks the system's default.
    explicit EngineSpeaker(const QString &engine = QString(), QObject *parent = nullptr);
    ~EngineSpeaker() override;

    State state() const override { return current; }
    // While Preparing the text is not said: wait for Ready (ReadAloud does).
    void say(const QString &text, const QString &voice) override;
    void stop() override;
    void setRate(double rate) override;
    QString errorText() const override { return error; }

    // Voices offered for choosing, once Ready: those of Bulgarian and English and of
    // the system's language. Any voice name the engine knows can be used with say().
    QStringList voiceNames() const { return offered; }
    // All voice names the engine knows, once Ready.
    int voiceCount() const { return int(voiceLocales.size()); }
    // Name of the engine in use, once Ready.
    QString engineName() const { return engineInUse; }

    // What to install for reading aloud.
    static QString missingEngineText();
    // True when most letters of text are Cyrillic.
    static bool isCyrillic(const QString &text);

private:
    struct Setup;
    void adopt();
    void onEngineState(int state);
    void setState(State state);
    void fail();

    std::shared_ptr<Setup> setup;
    QThread *worker = nullptr;
    QObject *engineContext = nullptr;
    // Lives in the worker thread: used only through queued calls and its signals.
    QTextToSpeech *speech = nullptr;
    State current = State::Preparing;
    QString error;
    QHash<QString, QLocale> voiceLocales;
    QStringList offered;
    QLocale bulgarian;
    bool hasBulgarian = false;
    QLocale systemLocale;
    QString engineInUse;
    QString lastChoice;
    double rate = 0;
};
