#pragma once

#include "modulelist.h"
#include "swordinstaller.h"
#include "swordsource.h"
#include "transfer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QThread;
class SettingsStore;

// The translation manager behind the reader's dialog: SWORD sources, their Bible
// modules, and installing a module as a translation file of the user's folder.
// Network work runs on a worker thread, one task at a time; results, progress
// and errors (in Bulgarian) come back as signals on the manager's thread, so a
// window never waits on a server.
class TranslationManager : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Refreshing, Installing, Cancelling };
    Q_ENUM(State)

    // `configFolder`: SWORD's InstallMgr folder (~/.sword/InstallMgr);
    // `translationFolder`: where translation files are written.
    explicit TranslationManager(const QString &translationFolder = defaultTranslationFolder(),
                                const QString &configFolder = SwordInstaller::defaultConfigFolder(),
                                QObject *parent = nullptr);
    ~TranslationManager() override;

    static QString defaultTranslationFolder();
    QString translationFolder() const { return translations; }
    // The other folders the reader takes translations from: a new file gets a
    // number none of them uses, so it is never hidden behind another
    // translation of that number, and numbers stay what they were. An install
    // already running keeps the folders it started with.
    void setSharedFolders(const QStringList &folders) { shared = folders; }

    // The reader's settings, where the agreement and the source last looked at are
    // kept; the caller's, alive as long as the manager. Without them nothing is
    // agreed and nothing remembered.
    void setSettings(SettingsStore *store) { settings = store; }

    // The user's once-given agreement that downloading modules is at their own
    // risk, remembered in the program's settings.
    static QString disclaimerText();
    static bool isDisclaimerConfirmed(const SettingsStore &store);
    bool isDisclaimerConfirmed() const { return settings && isDisclaimerConfirmed(*settings); }
    // False when the answer could not be saved (it holds for this run).
    bool confirmDisclaimer(bool confirmed = true);

    // The source the user last looked at, shown first the next time.
    QString rememberedSource() const;
    void rememberSource(const QString &name);

    // Sources in InstallMgr.conf; edits return an empty string or a message
    // (refused while a task runs).
    QList<SwordSource> sources() const;
    QString addSource(const SwordSource &source);
    QString updateSource(const QString &name, const SwordSource &source);
    QString removeSource(const QString &name);

    // The Bible modules of the source as last listed, the interface language's
    // first. Empty until refresh() or loadModules() finished for it.
    QList<RemoteModule> modules(const QString &source) const;
    QString preferredLanguage() const { return language; }
    void setPreferredLanguage(const QString &code) { language = code; }

    State state() const { return current; }

    // Removes the translation file made from `module` (the caller asked the user).
    QString removeTranslation(const QString &module);

    // A transfer that receives nothing for this long is given up.
    void setStallTimeout(int milliseconds) { stallTimeout = milliseconds; }

public slots:
    // Fetches the source's module list from the network, then lists it.
    void refresh(const QString &source);
    // Lists the source's module list as fetched before, without the network.
    void loadModules(const QString &source);
    // Downloads the module into a temporary folder and imports it: over the
    // translation file made from it before (an update), else as the first free
    // translation.N. The old file stays on any failure or cancel.
    void install(const QString &source, const QString &module);
    void cancel();

signals:
    void stateChanged(TranslationManager::State state);
    void modulesChanged(const QString &source);
    // Bytes received of `total` (0 when not known) and the overall percentage
    // (-1 when not known); `message` says what happens, in Bulgarian.
    void progress(qint64 bytes, qint64 total, int percent, const QString &message);
    void installed(const QString &module, const QString &path);
    void failed(const QString &message);
    // After every task, successful or not.
    void finished(bool success);

private:
    struct Outcome;
    // Whether a task fetches from a source, which needs the user's agreement.
    enum class Network { Used, NotUsed };
    // Runs `task` on a new worker thread. The task reads only what it captured
    // and the members that never change after construction (`translations`,
    // `config`), so a setter called meanwhile touches nothing it reads.
    bool start(State state, Network network, std::function<Outcome()> task);
    void finish(const Outcome &outcome);
    void setState(State state);
    Outcome listModules(const QString &source);

    QString translations;
    QString config;
    QStringList shared;
    SettingsStore *settings = nullptr;
    QString language = QStringLiteral("bg");
    State current = State::Idle;
    QHash<QString, QList<RemoteModule>> lists;
    QThread *worker = nullptr;
    std::atomic_bool cancelRequested{false};
    int stallTimeout = Transfer::DefaultStallMilliseconds;
};
