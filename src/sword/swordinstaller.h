#pragma once

#include "modulelist.h"
#include "swordsource.h"

#include <QList>
#include <QString>

#include <memory>

// libsword's install manager, used the way every SWORD program uses it: the
// sources live in InstallMgr/InstallMgr.conf of the user's SWORD folder
// (~/.sword), each with a local copy of its module list. Calls block; the
// reader runs them on a worker thread through TranslationManager. libsword never
// prints to the terminal or reads from it here: its disclaimer prompt is
// replaced by the answer the program passes in, its log is silenced, and peers
// are always verified.
class SwordInstaller
{
public:
    enum class Result {
        Done,
        Cancelled,
        DisclaimerNotConfirmed,
        UnknownSource,
        Unreachable,    // no answer, or no repository at the address
        NoModuleList,   // the source's module list could not be read (a broken archive)
        UnknownModule,  // the source has no Bible of that name
        HostileModule,  // a name or a data path that could reach outside the target folder
        DownloadFailed, // the module's files did not all arrive
    };

    // Told about a transfer; asked whether to stop. Called on the thread that runs
    // the transfer.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        // `total` is 0 and `percent` -1 when the size is not known.
        virtual void transferred(qint64 bytes, qint64 total, int percent) = 0;
        virtual bool cancelled() const = 0;
    };

    // `configFolder` holds InstallMgr.conf and the module lists of the sources;
    // made when missing, with the public CrossWire repository as its one source.
    explicit SwordInstaller(const QString &configFolder = defaultConfigFolder());
    ~SwordInstaller();
    SwordInstaller(const SwordInstaller &) = delete;
    SwordInstaller &operator=(const SwordInstaller &) = delete;

    // ~/.sword/InstallMgr, shared with the other SWORD programs.
    static QString defaultConfigFolder();

    // Network calls fail with DisclaimerNotConfirmed until the user agreed that
    // downloading is at their own risk.
    void setDisclaimerConfirmed(bool confirmed);
    // Gives up a transfer that receives nothing for this long.
    void setTimeout(int milliseconds);

    QList<SwordSource> sources() const;
    // Each returns an empty string, or what is wrong in Bulgarian.
    QString addSource(const SwordSource &source);
    QString updateSource(const QString &name, const SwordSource &source);
    QString removeSource(const QString &name);

    // Fetches the module list of a source (mods.d.tar.gz).
    Result refresh(const QString &source, Progress *progress = nullptr);
    // Bible modules of the source's last fetched list (no network), unsorted,
    // with their state against the user's SWORD library and `translationFolder`.
    QList<RemoteModule> modules(const QString &source, const QString &translationFolder) const;
    // Downloads a Bible module into `destination`, a SWORD folder of its own
    // (mods.d and modules are made there).
    Result download(const QString &source, const QString &module, const QString &destination,
                    Progress *progress = nullptr);

    // What a result means to the user, in Bulgarian.
    static QString message(Result result, const QString &source, const QString &module = QString());

private:
    class Manager;
    std::unique_ptr<Manager> open(Progress *progress = nullptr) const;
    QString saveSources(const QList<SwordSource> &sources);

    QString folder;
    bool disclaimerConfirmed = false;
    int timeout = 30000;
};
