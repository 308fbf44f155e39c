#include "enginespeaker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

namespace {

const char kMissingEngine[] =
    "Четенето на глас се нуждае от гласов модул, а в системата няма такъв или той не отговаря. "
    "Инсталирайте пакетите qt6-speech-speechd-plugin, speech-dispatcher, speech-dispatcher-espeak-ng и espeak-ng "
    "(например с „sudo apt install qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng "
    "espeak-ng“) и опитайте отново.";
const char kNoVoice[] = "Гласовият модул няма нито един глас. Инсталирайте пакетите speech-dispatcher-espeak-ng и "
                        "espeak-ng и опитайте отново.";

QString message(const char *text)
{
    return QCoreApplication::translate("EngineSpeaker", text);
}

VoiceCatalogue::Gender genderOf(QVoice::Gender gender)
{
    switch (gender) {
    case QVoice::Male:
        return VoiceCatalogue::Gender::Male;
    case QVoice::Female:
        return VoiceCatalogue::Gender::Female;
    case QVoice::Unknown:
        break;
    }
    return VoiceCatalogue::Gender::Unknown;
}

// How long a speaker that goes while its engine is still being set up waits for
// the engine's thread: a quit must not wait out the seconds of a set-up.
constexpr int OrphanWaitMilliseconds = 500;

// Engine threads whose speaker went before their set-up ended, and which did not
// end within OrphanWaitMilliseconds: the engine is stuck in a call that cannot be
// interrupted (speech-dispatcher listing its voices). They are deleted once they
// have ended, at the next speaker's start; one still running when the program
// ends ends with the process. Never destroyed, so that such a thread is no leak.
struct Orphans {
    QMutex mutex;
    QList<QThread *> threads;
};

Orphans &orphans()
{
    static auto *all = new Orphans;
    return *all;
}

void deleteEndedOrphans()
{
    Orphans &all = orphans();
    QMutexLocker lock(&all.mutex);
    all.threads.removeIf([](QThread *thread) {
        if (!thread->isFinished())
            return false;
        // Ended: wait() returns at once and makes its end visible to this thread.
        thread->wait();
        delete thread;
        return true;
    });
}

} // namespace

// What the engine's thread builds and hands over. The mutex settles who deletes
// the engine when the speaker goes away while it is still being set up.
struct EngineSpeaker::Setup {
    QMutex mutex;
    bool finished = false;
    bool orphaned = false;
    QTextToSpeech *speech = nullptr;
    bool usable = false;
    QString engineName;
    QHash<QString, QLocale> voiceLocales;
    QList<VoiceCatalogue::Voice> voices;
    QList<VoiceCatalogue::Entry> byLanguage;
    QHash<QString, VoiceCatalogue::Gender> genders;
    QList<QLocale> locales;
    QLocale systemLocale;
};

EngineSpeaker::EngineSpeaker(const QString &engine, QObject *parent)
    : Speaker(parent)
    , setup(std::make_shared<Setup>())
{
    deleteEndedOrphans();
    // The engine lives in a thread of its own for good: its set-up blocks for
    // seconds, and its events (speech-dispatcher's callbacks) are handled there.
    // Commands go to it queued; its state comes back queued.
    worker = new QThread;
    worker->setObjectName(QStringLiteral("speech engine"));
    auto *context = new QObject;
    context->moveToThread(worker);
    engineContext = context;
    connect(worker, &QThread::finished, context, &QObject::deleteLater);
    worker->start();
    // The engine's thread loads plugins and reads the application's paths: it
    // must be done with them before the application object goes, which is
    // before this speaker goes when the application owns it.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &EngineSpeaker::shutDown);

    std::shared_ptr<Setup> shared = setup;
    QPointer<EngineSpeaker> self(this);
    QMetaObject::invokeMethod(context, [shared, engine, self, context] {
        // Checked between the steps of the set-up: a speaker that went meanwhile
        // (the program quits) does not wait for the rest.
        const auto abandoned = [&shared] {
            QMutexLocker lock(&shared->mutex);
            return shared->orphaned;
        };
        const auto endAbandoned = [](QTextToSpeech *tts) {
            delete tts;
            QThread::currentThread()->quit();
        };
        const QStringList engines = QTextToSpeech::availableEngines();
        auto *tts = engines.isEmpty()  ? nullptr
                    : engine.isEmpty() ? new QTextToSpeech(context)
                                       : new QTextToSpeech(engine, context);
        if (abandoned()) {
            endAbandoned(tts);
            return;
        }
        QHash<QString, QLocale> localeOfVoice;
        QList<VoiceCatalogue::Voice> voices;
        QList<QLocale> locales;
        QLocale defaultLocale;
        if (tts && tts->state() != QTextToSpeech::Error) {
            defaultLocale = tts->locale();
            locales = tts->availableLocales();
            for (const QLocale &locale : std::as_const(locales)) {
                if (abandoned()) {
                    endAbandoned(tts);
                    return;
                }
                tts->setLocale(locale);
                for (const QVoice &voice : tts->availableVoices()) {
                    localeOfVoice.insert(voice.name(), locale);
                    voices.append({voice.name(), locale, genderOf(voice.gender())});
                }
            }
            tts->setLocale(defaultLocale);
        }
        // Folded here, not in the window's thread: thousands of names.
        QList<VoiceCatalogue::Entry> folded = VoiceCatalogue::offered(voices, true);
        QHash<QString, VoiceCatalogue::Gender> genderOfVoice;
        for (const VoiceCatalogue::Entry &entry : VoiceCatalogue::offered(voices, false))
            genderOfVoice.insert(entry.name, entry.gender);
        const bool usable = tts && tts->state() != QTextToSpeech::Error;
        const QString engineName = tts ? tts->engine() : QString();
        QMutexLocker lock(&shared->mutex);
        if (shared->orphaned) {
            lock.unlock();
            endAbandoned(tts);
            return;
        }
        shared->finished = true;
        shared->speech = tts;
        shared->usable = usable;
        shared->engineName = engineName;
        shared->voiceLocales = std::move(localeOfVoice);
        shared->voices = std::move(voices);
        shared->byLanguage = std::move(folded);
        shared->genders = std::move(genderOfVoice);
        shared->locales = std::move(locales);
        shared->systemLocale = defaultLocale;
        QMetaObject::invokeMethod(self, &EngineSpeaker::adopt, Qt::QueuedConnection);
    });
}

EngineSpeaker::~EngineSpeaker()
{
    shutDown();
}

void EngineSpeaker::shutDown()
{
    if (!worker)
        return;
    QThread *thread = worker;
    worker = nullptr;
    speech = nullptr;
    QMutexLocker lock(&setup->mutex);
    if (!setup->finished) {
        // Still setting up: the engine's thread deletes the engine and ends by
        // itself at its next step. No event loop may be counted on here (the
        // program quits), and the set-up is not waited out.
        setup->orphaned = true;
        lock.unlock();
        if (thread->wait(QDeadlineTimer(OrphanWaitMilliseconds))) {
            delete thread;
        } else {
            Orphans &all = orphans();
            QMutexLocker orphansLock(&all.mutex);
            all.threads.append(thread);
        }
        return;
    }
    lock.unlock();
    // The engine is a child of the context object: both go in their own thread.
    QObject *context = engineContext;
    QMetaObject::invokeMethod(
        context, [context] { delete context; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete thread;
}

void EngineSpeaker::adopt()
{
    if (!worker) // shut down meanwhile: the engine is gone
        return;
    {
        QMutexLocker lock(&setup->mutex);
        speech = setup->speech;
        voiceLocales = setup->voiceLocales;
        allVoices = setup->voices;
        byLanguage = setup->byLanguage;
        genders = setup->genders;
        systemLocale = setup->systemLocale;
        engineInUse = setup->engineName;
        for (const QLocale &locale : std::as_const(setup->locales)) {
            if (locale.language() == QLocale::Bulgarian && !hasBulgarian) {
                bulgarian = locale;
                hasBulgarian = true;
            }
        }
    }
    bool usable = false;
    {
        QMutexLocker lock(&setup->mutex);
        usable = setup->usable;
    }
    if (!usable) {
        fail();
        return;
    }
    if (voiceLocales.isEmpty()) {
        error = message(kNoVoice);
        setState(State::Error);
        return;
    }
    connect(speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) { onEngineState(state); });
    setRate(rate);
    setState(State::Ready);
}

void EngineSpeaker::fail()
{
    error = message(kMissingEngine);
    setState(State::Error);
}

void EngineSpeaker::onEngineState(int state)
{
    switch (QTextToSpeech::State(state)) {
    case QTextToSpeech::Ready:
        setState(State::Ready);
        break;
    case QTextToSpeech::Speaking:
        setState(State::Speaking);
        break;
    case QTextToSpeech::Paused: // never asked for; treat as still busy
        break;
    case QTextToSpeech::Error:
        fail();
        break;
    }
}

void EngineSpeaker::setState(State state)
{
    if (current == state)
        return;
    current = state;
    emit stateChanged(state);
}

bool EngineSpeaker::isCyrillic(const QString &text)
{
    int cyrillic = 0;
    int letters = 0;
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        ++letters;
        if (c.script() == QChar::Script_Cyrillic)
            ++cyrillic;
    }
    return letters > 0 && cyrillic * 2 > letters;
}

void EngineSpeaker::say(const QString &text, const QString &voice, QLocale::Language language)
{
    if (!speech || current == State::Error || current == State::Preparing)
        return;
    // The named voice where it speaks the text's language (or the engine has no voice
    // for that language); else the language's voice of the named voice's gender;
    // else a Bulgarian voice for Cyrillic text; else the system's language and its
    // default voice.
    QString choice;
    QLocale locale = systemLocale;
    const bool known = !voice.isEmpty() && voiceLocales.contains(voice);
    const VoiceCatalogue::Gender gender = genders.value(voice, VoiceCatalogue::Gender::Unknown);
    const VoiceCatalogue::Entry *ofLanguage =
        language == QLocale::AnyLanguage ? nullptr : VoiceCatalogue::find(byLanguage, language, gender);
    if (known && (!ofLanguage || voiceLocales.value(voice).language() == language)) {
        choice = voice;
        locale = voiceLocales.value(voice);
    } else if (ofLanguage) {
        choice = ofLanguage->name;
        locale = voiceLocales.value(choice);
    } else if (hasBulgarian && isCyrillic(text)) {
        locale = bulgarian;
    }
    const QString key = locale.name() + QLatin1Char('/') + choice;
    const bool change = key != lastChoice;
    lastChoice = key;
    QTextToSpeech *engine = speech;
    QMetaObject::invokeMethod(engine, [engine, change, locale, choice, text] {
        if (change) {
            engine->setLocale(locale);
            const QList<QVoice> voices = engine->availableVoices();
            for (const QVoice &candidate : voices) {
                if (candidate.name() == choice) {
                    engine->setVoice(candidate);
                    break;
                }
            }
        }
        engine->say(text);
    });
}

void EngineSpeaker::stop()
{
    if (!speech || current == State::Error)
        return;
    QTextToSpeech *engine = speech;
    QMetaObject::invokeMethod(engine, [engine] { engine->stop(QTextToSpeech::BoundaryHint::Immediate); });
}

void EngineSpeaker::setRate(double value)
{
    rate = qBound(-1.0, value, 1.0);
    if (!speech)
        return;
    QTextToSpeech *engine = speech;
    const double newRate = rate;
    QMetaObject::invokeMethod(engine, [engine, newRate] { engine->setRate(newRate); });
}

QString EngineSpeaker::missingEngineText()
{
    return message(kMissingEngine);
}
