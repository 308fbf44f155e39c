/*
 * A silent text-to-speech engine for tests, plus the plugin that creates it. Each say() is first
 * appended to a process-wide log behind a mutex as "<locale>|<voice>|<text>". It then moves the
 * state to Speaking and back to Ready on timers. A counter stamps each say() and stop(), so only
 * the timers of the latest call change the state. The plugin can sleep for a time taken from the
 * environment before creating an engine. It can also wait at a static gate that hold() closes and
 * release() opens.
 */
#include "fakeengine.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

namespace {
constexpr int SpeakingMilliseconds = 60;
}

namespace {
struct Log {
    QMutex mutex;
    QStringList lines;
};

Log &sharedLog()
{
    static Log log;
    return log;
}
} // namespace

QStringList FakeEngine::said()
{
    QMutexLocker lock(&sharedLog().mutex);
    return sharedLog().lines;
}

void FakeEngine::clearLog()
{
    QMutexLocker lock(&sharedLog().mutex);
    sharedLog().lines.clear();
}

FakeEngine::FakeEngine(QObject *parent)
    : QTextToSpeechEngine(parent)
{
    // The default locale is en_US, so a new engine starts on "Fake English".
    currentVoice = availableVoices().first();
}

QList<QLocale> FakeEngine::availableLocales() const
{
    return {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
            QLocale(QLocale::Spanish, QLocale::Spain)};
}

QList<QVoice> FakeEngine::availableVoices() const
{
    // Any language other than Bulgarian or Spanish gets the two English voices.
    if (currentLocale.language() == QLocale::Bulgarian) {
        return {createVoice(QStringLiteral("Fake Bulgarian"), currentLocale, QVoice::Female, QVoice::Adult, 1),
                createVoice(QStringLiteral("Fake Bulgarian 2"), currentLocale, QVoice::Male, QVoice::Adult, 2)};
    }
    if (currentLocale.language() == QLocale::Spanish)
        return {createVoice(QStringLiteral("Fake Spanish"), currentLocale, QVoice::Female, QVoice::Adult, 5)};
    return {createVoice(QStringLiteral("Fake English"), currentLocale, QVoice::Male, QVoice::Adult, 3),
            createVoice(QStringLiteral("Fake English 2"), currentLocale, QVoice::Female, QVoice::Adult, 4)};
}

bool FakeEngine::setLocale(const QLocale &locale)
{
    currentLocale = locale;
    // Every locale change also resets the voice to the first one of the new locale:
    // setLocale(bg_BG) gives "Fake Bulgarian", never a voice of the old language.
    currentVoice = availableVoices().first();
    return true;
}

bool FakeEngine::setVoice(const QVoice &voice)
{
    currentVoice = voice;
    return true;
}

void FakeEngine::say(const QString &text)
{
    {
        QMutexLocker lock(&sharedLog().mutex);
        // The line is logged before any state change, so a say() that a stop() cancels at once is
        // still in the log.
        sharedLog().lines.append(currentLocale.name() + QLatin1Char('|') + currentVoice.name() + QLatin1Char('|') +
                                 text);
    }
    // A later say() or stop() raises the counter, and the pending timers below then find a stale
    // token and do nothing.
    const int token = ++saying;
    if (currentState == QTextToSpeech::Speaking)
        setState(QTextToSpeech::Ready);
    // Speaking is reported from the event loop, never from within say() itself.
    QTimer::singleShot(0, this, [this, token] {
        if (token == saying)
            setState(QTextToSpeech::Speaking);
    });
    QTimer::singleShot(SpeakingMilliseconds, this, [this, token] {
        if (token == saying)
            setState(QTextToSpeech::Ready);
    });
}

void FakeEngine::stop(QTextToSpeech::BoundaryHint)
{
    // Raising the counter cancels the pending Speaking and Ready of the last say(). If Speaking
    // was never reported, no state change follows at all.
    const int token = ++saying;
    if (currentState == QTextToSpeech::Speaking) {
        QTimer::singleShot(1, this, [this, token] {
            if (token == saying)
                setState(QTextToSpeech::Ready);
        });
    }
}

void FakeEngine::setState(QTextToSpeech::State state)
{
    // Repeated states are dropped, so each stateChanged marks a real change.
    if (currentState == state)
        return;
    currentState = state;
    emit stateChanged(state);
}

namespace {
struct Gate {
    QMutex mutex;
    QWaitCondition opened;
    bool held = false;
};

Gate &creationGate()
{
    static Gate gate;
    return gate;
}

constexpr int HoldLimitMilliseconds = 60000;
} // namespace

void FakeEnginePlugin::hold()
{
    QMutexLocker lock(&creationGate().mutex);
    creationGate().held = true;
}

void FakeEnginePlugin::release()
{
    QMutexLocker lock(&creationGate().mutex);
    creationGate().held = false;
    creationGate().opened.wakeAll();
}

QTextToSpeechEngine *FakeEnginePlugin::createTextToSpeechEngine(const QVariantMap &, QObject *parent, QString *) const
{
    // Unset or non-numeric values read as 0, which means no sleep.
    const int block = qEnvironmentVariableIntValue("LUMARIS_FAKE_ENGINE_BLOCK_MS");
    if (block > 0)
        QThread::msleep(block);
    {
        Gate &gate = creationGate();
        QMutexLocker lock(&gate.mutex);
        QDeadlineTimer limit(HoldLimitMilliseconds);
        // The deadline is set once, so the whole wait is capped at a minute. The loop goes on
        // after a spurious wakeup while the gate is still held, and ends once wait() times out.
        while (gate.held && gate.opened.wait(&gate.mutex, limit)) {
        }
    }
    return new FakeEngine(parent);
}
