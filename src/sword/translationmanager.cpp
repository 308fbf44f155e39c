/*
 * Runs SWORD source work for the dialog on a worker thread, one task at a time. start() refuses
 * while the state is not Idle, checks the stored agreement for network tasks, and runs a task
 * returning an Outcome on a fresh QThread. finish() gets that Outcome back on the manager's thread
 * through a queued call, caches any module list sorted by the preferred language, returns to Idle
 * and emits failed or installed, then finished. QueuedProgress carries progress back and reads the
 * cancel flag that cancel() and the destructor set. Source edits and settings run directly on the
 * caller's thread.
 */
#include "translationmanager.h"

#include "core/settingsstore.h"
#include "core/translationfolders.h"

#include "remoteinstall.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const char kDisclaimerKey[] = "sword/disclaimerConfirmed";
const char kSourceKey[] = "sword/lastSource";

// libsword is not made for two threads at once: one task at a time, and no edits
// of the sources while it runs.
QString busyMessage()
{
    return QStringLiteral("Изчакайте да завърши започнатото.");
}

// Reports a transfer to the manager's thread, at most once per percent (or per
// 64 KiB when the size is not known), and passes the cancel request down.
class QueuedProgress : public SwordInstaller::Progress
{
public:
    // The cancel flag is held by reference, so the manager must outlive this object; the
    // destructor waits for the worker before the flag goes away.
    QueuedProgress(TranslationManager *owner, const std::atomic_bool &cancelRequest, QString label)
        : manager(owner)
        , cancel(cancelRequest)
        , message(std::move(label))
    {
    }

    void transferred(qint64 bytes, qint64 total, int percent) override
    {
        // Skips a report only when the percentage is unchanged. With a known percent, each new
        // value passes; with -1 (size unknown), a report passes once 64 KiB more have arrived,
        // e.g. last at 100000 bytes, the next at 165536 or more. lastPercent starts at -2 so the
        // first call always passes.
        if (percent == lastPercent && (percent >= 0 || bytes - lastBytes < 65536))
            return;
        lastPercent = percent;
        lastBytes = bytes;
        // The lambda copies the values and the message, so the queued call never reads this
        // object, which lives on the task's stack and is gone when the task returns.
        QMetaObject::invokeMethod(
            manager,
            [manager = manager, bytes, total, percent, text = message] {
                emit manager->progress(bytes, total, percent, text);
            },
            Qt::QueuedConnection);
    }

    bool cancelled() const override { return cancel.load(); }

private:
    TranslationManager *manager;
    const std::atomic_bool &cancel;
    QString message;
    int lastPercent = -2;
    qint64 lastBytes = 0;
};

} // namespace

// What a task hands to finish(): `listed` replaces the cached list of `source` with `modules`, and
// a success with a non-empty path also emits installed.
struct TranslationManager::Outcome {
    bool success = false;
    QString error;
    QString source;
    bool listed = false;
    QList<RemoteModule> modules;
    QString module;
    QString path; // the translation file written
};

TranslationManager::TranslationManager(const QString &translationFolder, const QString &configFolder, QObject *parent)
    : QObject(parent)
    , translations(translationFolder)
    , config(configFolder)
{
}

TranslationManager::~TranslationManager()
{
    // The flag is set first so a running task sees the cancel through its progress object before
    // wait() blocks on the thread.
    cancelRequested = true;
    if (worker) {
        worker->wait();
        delete worker;
    }
}

QString TranslationManager::defaultTranslationFolder()
{
    return TranslationFolders::userFolder();
}

QString TranslationManager::disclaimerText()
{
    return QStringLiteral(
        "Модулите се изтеглят от хранилища в интернет. Връзката с тях може да бъде видяна от други: "
        "ако живеете в страна, където четенето на Библията е опасно, не изтегляйте модули оттук.\n\n"
        "Хранилищата извън CrossWire не се проверяват от никого; в тях може да има модули със съмнително "
        "съдържание или такива, които не е законно да се разпространяват навсякъде. Изтегляте на свой риск.\n\n"
        "Съгласни ли сте да изтегляте модули?");
}

bool TranslationManager::isDisclaimerConfirmed(const SettingsStore &store)
{
    return store.value(QLatin1String(kDisclaimerKey), false).toBool();
}

bool TranslationManager::confirmDisclaimer(bool confirmed)
{
    if (!settings)
        return false;
    settings->setValue(QLatin1String(kDisclaimerKey), confirmed);
    return settings->save();
}

QString TranslationManager::rememberedSource() const
{
    return settings ? settings->value(QLatin1String(kSourceKey)).toString() : QString();
}

void TranslationManager::rememberSource(const QString &name)
{
    // Saves only on a change, so picking the same source again writes nothing.
    if (!settings || settings->value(QLatin1String(kSourceKey)).toString() == name)
        return;
    settings->setValue(QLatin1String(kSourceKey), name);
    // Only a convenience: a source that is not remembered is picked again by hand.
    settings->save();
}

QList<SwordSource> TranslationManager::sources() const
{
    return SwordInstaller(config).sources();
}

QString TranslationManager::addSource(const SwordSource &source)
{
    // Edits go straight to the configuration on this thread, so they are refused while a worker
    // task may be reading the sources.
    if (current != State::Idle)
        return busyMessage();
    return SwordInstaller(config).addSource(source);
}

QString TranslationManager::updateSource(const QString &name, const SwordSource &source)
{
    if (current != State::Idle)
        return busyMessage();
    return SwordInstaller(config).updateSource(name, source);
}

QString TranslationManager::removeSource(const QString &name)
{
    if (current != State::Idle)
        return busyMessage();
    return SwordInstaller(config).removeSource(name);
}

QList<RemoteModule> TranslationManager::modules(const QString &source) const
{
    return lists.value(source);
}

QString TranslationManager::removeTranslation(const QString &module)
{
    // Looked up by the lower-cased module name; an empty path means no file was imported from this
    // module.
    const auto imported = ModuleList::importedModules(translations).value(module.toLower());
    if (imported.path.isEmpty())
        return QStringLiteral("Няма превод, внесен от модула „%1“.").arg(module);
    if (!QFile::remove(imported.path))
        return QStringLiteral("Файлът %1 не можа да бъде изтрит.").arg(QDir::toNativeSeparators(imported.path));
    // Clears the imported mark in every cached list, matching names case-insensitively, so the
    // lists agree without fetching again; no modulesChanged is emitted here.
    for (QList<RemoteModule> &list : lists) {
        for (RemoteModule &entry : list) {
            if (entry.name.compare(module, Qt::CaseInsensitive) == 0) {
                entry.imported = false;
                entry.importedPath.clear();
            }
        }
    }
    return {};
}

void TranslationManager::setState(State state)
{
    if (state == current)
        return;
    current = state;
    emit stateChanged(state);
}

bool TranslationManager::start(State state, Network network, std::function<Outcome()> task)
{
    // A busy manager emits failed but not finished, because the running task will still emit its
    // own finished.
    if (current != State::Idle) {
        emit failed(busyMessage());
        return false;
    }
    // A refused network task emits both failed and finished, so a caller waiting for finished is
    // released as after any task.
    if (network == Network::Used && !isDisclaimerConfirmed()) {
        emit failed(SwordInstaller::message(SwordInstaller::Result::DisclaimerNotConfirmed, QString()));
        emit finished(false);
        return false;
    }
    // State is Idle only after finish(), which the old thread queued just before ending, so this
    // wait is short.
    if (worker) {
        worker->wait();
        delete worker;
    }
    // Reset before the new task so a cancel meant for the previous task does not stop this one.
    cancelRequested = false;
    setState(state);
    // The Outcome is copied into a queued call, so finish() and every change to lists and state
    // happen on the manager's thread.
    worker = QThread::create([this, task = std::move(task)] {
        const Outcome outcome = task();
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
    worker->start();
    return true;
}

void TranslationManager::finish(const Outcome &outcome)
{
    // Only listing outcomes touch the cache; a failed install keeps the list as it was.
    if (outcome.listed) {
        QList<RemoteModule> list = outcome.modules;
        ModuleList::sort(list, language);
        lists.insert(outcome.source, list);
        emit modulesChanged(outcome.source);
    }
    // Idle is set before the signals, so a slot reacting to failed or finished can start the next
    // task at once.
    setState(State::Idle);
    if (!outcome.success)
        emit failed(outcome.error);
    else if (!outcome.path.isEmpty())
        emit installed(outcome.module, outcome.path);
    emit finished(outcome.success);
}

TranslationManager::Outcome TranslationManager::listModules(const QString &source)
{
    Outcome outcome;
    outcome.source = source;
    outcome.listed = true;
    outcome.modules = SwordInstaller(config).modules(source, translations);
    outcome.success = true;
    return outcome;
}

void TranslationManager::refresh(const QString &source)
{
    // stallTimeout is copied when the task starts, so a later setStallTimeout does not affect it.
    start(State::Refreshing, Network::Used, [this, source, timeout = stallTimeout] {
        SwordInstaller installer(config);
        // start() has already checked the stored agreement for this network task, so the installer
        // is told it is given.
        installer.setDisclaimerConfirmed(true);
        installer.setTimeout(timeout);
        QueuedProgress reporter(this, cancelRequested, QStringLiteral("Изтегляне на списъка с модули…"));
        const SwordInstaller::Result result = installer.refresh(source, &reporter);
        // On failure `listed` stays false, so this source's cached list is kept.
        if (result != SwordInstaller::Result::Done) {
            Outcome outcome;
            outcome.error = installer.errorMessage(result, source);
            return outcome;
        }
        return listModules(source);
    });
}

void TranslationManager::loadModules(const QString &source)
{
    // Reading the module list on disk needs no agreement and no network.
    start(State::Refreshing, Network::NotUsed, [this, source] { return listModules(source); });
}

void TranslationManager::install(const QString &source, const QString &module)
{
    // The shared folders are copied here, so an install already running keeps the set it started
    // with.
    start(State::Installing, Network::Used, [this, source, module, timeout = stallTimeout, folders = shared] {
        SwordInstaller installer(config);
        installer.setDisclaimerConfirmed(true);
        installer.setTimeout(timeout);
        QueuedProgress reporter(this, cancelRequested, QStringLiteral("Изтегляне на модула %1…").arg(module));
        RemoteInstall::Request request;
        request.source = source;
        request.module = module;
        request.translationFolder = translations;
        request.sharedFolders = folders;
        // The callback posts, through a queued call, a progress of 99 percent with 0 of 0 bytes
        // and the import message.
        const RemoteInstall::Outcome installed = RemoteInstall::run(installer, request, &reporter, [this, module] {
            QMetaObject::invokeMethod(
                this, [this, module] { emit progress(0, 0, 99, QStringLiteral("Внасяне на превода %1…").arg(module)); },
                Qt::QueuedConnection);
        });
        Outcome outcome;
        if (!installed.ok()) {
            outcome.source = source;
            outcome.module = module;
            outcome.error = installed.error;
            return outcome;
        }
        // After a success the source is listed again so the new imported mark shows; module and
        // path are then set so finish() emits installed.
        outcome = listModules(source);
        outcome.module = module;
        outcome.path = installed.path;
        return outcome;
    });
}

void TranslationManager::cancel()
{
    // Does nothing when idle. Otherwise the task reads the flag through
    // QueuedProgress::cancelled(), and the state stays Cancelling until finish() sets Idle.
    if (current == State::Idle)
        return;
    cancelRequested = true;
    setState(State::Cancelling);
}
