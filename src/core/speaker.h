#pragma once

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
    // Reads text with the named voice, or with a voice suited to the text's script
    // when voice is empty.
    virtual void say(const QString &text, const QString &voice) = 0;
    virtual void stop() = 0;
    // Speed from -1 (slowest) through 0 (normal) to 1 (fastest).
    virtual void setRate(double rate) = 0;
    virtual QString errorText() const = 0;

signals:
    void stateChanged(Speaker::State state);
};
