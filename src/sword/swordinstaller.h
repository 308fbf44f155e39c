#pragma once

#include "modulelist.h"
#include "swordsource.h"

#include <QList>
#include <QString>

#include <memory>

// Module sources and downloads. libsword keeps the list of sources (in
// InstallMgr/InstallMgr.conf of the user's SWORD folder, ~/.sword, shared with
// the other SWORD programs) and reads the module lists once they are on disk;
// every transfer is our own (Transfer, libcurl), and nothing a server sends
// decides where a file is written: the module list is unpacked by a checked
// untar, and a module is fetched as the fixed set of files its driver reads,
// into folders named by a checked DataPath. Calls block; the reader runs them
// on a worker thread through TranslationManager. libsword never prints to the
// terminal or reads from it here.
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
        TimedOut,       // the source sent nothing for the stall time
        Closed,         // the source ended the connection before a file was whole
        NotFound,       // the source has no such file (404)
        ServerError,    // the source answered with an error; detail() has its code
        TooLarge,       // a file larger than its ceiling
        Redirected,     // sent to another server, which is not followed
        Insecure,       // the secure connection or its certificate failed
        BrokenModule,   // what arrived is not a readable module; detail() says why
        WriteFailed,    // a local file could not be written
    };

    // The module list may be this large as downloaded, and SafeUntar caps it unpacked.
    static constexpr qint64 MaxModuleListBytes = qint64(16) << 20;
    // No module is taken beyond this, whatever its InstallSize says.
    static constexpr qint64 MaxModuleBytes = qint64(256) << 20;
    // The most a module of `installSize` bytes (0: not known) may take to download.
    static qint64 moduleCeiling(qint64 installSize);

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
    int timeoutMilliseconds() const { return timeout; }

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
    // Only what the driver reads is fetched; the module's File= lines, and any
    // listing of the server's, are not followed. The index of every testament
    // that arrived is checked before this returns Done.
    Result download(const QString &source, const QString &module, const QString &destination,
                    Progress *progress = nullptr);
    // Index entries with text in the last module downloaded: what an import of
    // it should come near.
    int downloadedEntries() const { return entries; }

    // What went wrong in the last call, for message(): a status code, a file, a reason.
    QString detail() const { return lastDetail; }
    // What a result means to the user, in Bulgarian; `detail` as detail() gave it.
    static QString message(Result result, const QString &source, const QString &module = QString(),
                           const QString &detail = QString());
    QString errorMessage(Result result, const QString &source, const QString &module = QString()) const
    {
        return message(result, source, module, lastDetail);
    }

private:
    class Manager;
    class Fetcher;
    std::unique_ptr<Manager> open() const;
    QString detailOf(Result result, long status, const QString &file) const;
    QString saveSources(const QList<SwordSource> &sources);

    QString folder;
    bool disclaimerConfirmed = false;
    int timeout = 30000;
    int entries = 0;
    QString lastDetail;
};
