#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

// What reads text aloud. The reading logic talks to this; the speech library
// provides the real one, tests a fake.
class Speaker : public QObject
{
    Q_OBJECT
public:
    enum class State {
        // The engine is being set up (it can take seconds); say() waits for Ready.
        Preparing,
        Ready,
        Speaking,
        // No engine or voice: errorText() says what to install.
        Error,
    };
    Q_ENUM(State)

    using QObject::QObject;

    virtual State state() const = 0;
    // Reads text written in language (AnyLanguage when not known). The named voice
    // reads it when it speaks that language, or when the engine has no voice for
    // the language; else a voice of the language does, of the named voice's gender
    // where there is one. With neither, a voice suited to the text's script.
    virtual void say(const QString &text, const QString &voice, QLocale::Language language) = 0;
    virtual void stop() = 0;
    // Speed from -1 (slowest) through 0 (normal) to 1 (fastest).
    virtual void setRate(double rate) = 0;
    virtual QString errorText() const = 0;

signals:
    void stateChanged(Speaker::State state);
};
