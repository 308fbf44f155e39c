#pragma once

#include "core/speaker.h"
#include "core/voicecatalogue.h"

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
    void say(const QString &text, const QString &voice, QLocale::Language language) override;
    void stop() override;
    void setRate(double rate) override;
    QString errorText() const override { return error; }

    // Every voice the engine has, in its order, once Ready (VoiceCatalogue folds
    // them for choosing). Any of their names can be used with say().
    QList<VoiceCatalogue::Voice> voices() const { return allVoices; }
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
    // Ends the engine and its thread, or leaves a set-up still under way to end
    // by itself; the speaker is silent after it. At the application's quit and in
    // the destructor.
    void shutDown();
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
    QList<VoiceCatalogue::Voice> allVoices;
    // The folded list: a language's voice of each gender, for following the text's language.
    QList<VoiceCatalogue::Entry> byLanguage;
    QHash<QString, VoiceCatalogue::Gender> genders;
    QLocale bulgarian;
    bool hasBulgarian = false;
    QLocale systemLocale;
    QString engineInUse;
    QString lastChoice;
    double rate = 0;
};
