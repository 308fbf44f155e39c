#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QVoice>

// A speech engine without sound for tests, found by Qt as the engine
// "lumarisfake". Each text "takes" a few milliseconds; like speech-dispatcher, a
// say() while speaking reports Ready before the new Speaking. With
// LUMARIS_FAKE_ENGINE_BLOCK_MS set, creating it blocks that long, as
// speech-dispatcher's set-up does for seconds.
class FakeEngine : public QTextToSpeechEngine
{
    Q_OBJECT
public:
    // What was said, each as "<locale>|<voice>|<text>", across all instances. The
    // engine says it in its own thread: said() and clearLog() lock the list and can
    // be called at any time.
    static QStringList said();
    static void clearLog();

    explicit FakeEngine(QObject *parent = nullptr);

    QList<QLocale> availableLocales() const override;
    QList<QVoice> availableVoices() const override;
    void say(const QString &text) override;
    void stop(QTextToSpeech::BoundaryHint) override;
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}
    double rate() const override { return currentRate; }
    bool setRate(double rate) override
    {
        currentRate = rate;
        return true;
    }
    double pitch() const override { return 0; }
    bool setPitch(double) override { return false; }
    QLocale locale() const override { return currentLocale; }
    bool setLocale(const QLocale &locale) override;
    double volume() const override { return 1; }
    bool setVolume(double) override { return false; }
    QVoice voice() const override { return currentVoice; }
    bool setVoice(const QVoice &voice) override;
    QTextToSpeech::State state() const override { return currentState; }
    QTextToSpeech::ErrorReason errorReason() const override { return QTextToSpeech::ErrorReason::NoError; }
    QString errorString() const override { return QString(); }

private:
    void setState(QTextToSpeech::State state);

    QTextToSpeech::State currentState = QTextToSpeech::Ready;
    QLocale currentLocale{QLocale::English, QLocale::UnitedStates};
    QVoice currentVoice;
    double currentRate = 0;
    int saying = 0;
};

class FakeEnginePlugin : public QObject, public QTextToSpeechPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "fakeengine.json")
    Q_INTERFACES(QTextToSpeechPlugin)
public:
    QTextToSpeechEngine *createTextToSpeechEngine(const QVariantMap &, QObject *parent, QString *) const override;

    // While held, creating an engine waits (at most a minute) until release().
    static void hold();
    static void release();
};
