/*
 * Manages the list of SWORD sources and fetches module lists and Bible modules over the program's
 * own transfers. libsword is used only to keep the source configuration and to parse module lists
 * already on disk. Every public call builds a fresh Manager through open(), which first writes a
 * starter InstallMgr.conf when there is none, so no libsword state outlives a call. Source edits
 * read the whole list, change it in memory and write it back through saveSources(). refresh() must
 * have stored a source's list before modules() or download() can see its modules; download() then
 * fetches the driver's files through one Fetcher, checks each testament and writes a conf built
 * from the list's section, leaving the reason for any failure in lastDetail for message().
 */
#include "swordinstaller.h"

#include "modulefiles.h"
#include "safeuntar.h"
#include "transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <installmgr.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>

#include <algorithm>
#include <cstring>

namespace {

// Gives the path in the file system's 8-bit encoding, the form libsword's constructor takes as a C
// string.
QByteArray local8(const QString &text)
{
    return QFile::encodeName(text);
}

// A missing key gives a null QString, so callers treat an absent value and an empty one alike
// through isEmpty().
QString configEntry(sword::SWModule *module, const char *key)
{
    const char *value = module->getConfigEntry(key);
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// Compares the module's type string with libsword's Bible type; only such modules are listed or
// downloaded.
bool isBible(sword::SWModule *module)
{
    return std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0;
}

// Maps each transfer outcome to the installer result of the same name. The return after the switch
// is reached only for a value outside the enumerators, which is reported as Closed.
SwordInstaller::Result resultOf(Transfer::Result result)
{
    switch (result) {
    case Transfer::Result::Done:
        return SwordInstaller::Result::Done;
    case Transfer::Result::Cancelled:
        return SwordInstaller::Result::Cancelled;
    case Transfer::Result::TimedOut:
        return SwordInstaller::Result::TimedOut;
    case Transfer::Result::Unreachable:
        return SwordInstaller::Result::Unreachable;
    case Transfer::Result::Closed:
        return SwordInstaller::Result::Closed;
    case Transfer::Result::NotFound:
        return SwordInstaller::Result::NotFound;
    case Transfer::Result::ServerError:
        return SwordInstaller::Result::ServerError;
    case Transfer::Result::TooLarge:
        return SwordInstaller::Result::TooLarge;
    case Transfer::Result::Redirected:
        return SwordInstaller::Result::Redirected;
    case Transfer::Result::Insecure:
        return SwordInstaller::Result::Insecure;
    case Transfer::Result::WriteFailed:
        return SwordInstaller::Result::WriteFailed;
    }
    return SwordInstaller::Result::Closed;
}

// The address of a file below the source's folder; `relative` is made of
// checked names only.
QUrl fileUrl(sword::InstallSource *source, const QString &relative)
{
    // The source is rebuilt as a SwordSource so that its url member gives the base address.
    // StrictMode has QUrl treat malformed input as invalid rather than correct it.
    const SwordSource parts =
        SwordSource::fromParts(QString::fromUtf8(source->caption.c_str()), QString::fromUtf8(source->type.c_str()),
                               QString::fromUtf8(source->source.c_str()), QString::fromUtf8(source->directory.c_str()));
    QUrl url(parts.url, QUrl::StrictMode);
    QString path = url.path();
    // The slash keeps the name below the folder: "/pub/sword" plus "mods.d.tar.gz" would otherwise
    // give "/pub/swordmods.d.tar.gz".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + relative);
    return url;
}

// Keys whose values the download checks and writes itself; File= names files
// to fetch, which nothing here does.
bool isCheckedKey(const QByteArray &line)
{
    // The key is what comes before the first '=', trimmed and lower-cased, so "  ModDrv = zText"
    // matches as "moddrv". A line without '=' is always kept.
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return false;
    const QByteArray key = line.left(equals).trimmed().toLower();
    return key == "datapath" || key == "moddrv" || key == "compresstype" || key == "cipherkey" || key == "file";
}

// The lines of the module's own section in the source's module list, the
// section header included; empty when no conf file there has it. Only the
// section goes into the download, so no other module of the list comes with it.
QByteArray confSection(const QString &modsFolder, const QString &name)
{
    // The header is compared after trimming and must match exactly, case included, for example
    // "[KJV]".
    const QByteArray header = '[' + name.toUtf8() + ']';
    const QFileInfoList confs =
        QDir(modsFolder).entryInfoList({QStringLiteral("*.conf")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : confs) {
        QFile file(info.filePath());
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray section;
        bool inside = false;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            const QByteArray trimmed = line.trimmed();
            // Any later header ends the section. Before that, a header turns inside on only when
            // it equals the module's own, so the sections before it are skipped.
            if (trimmed.startsWith('[')) {
                if (inside)
                    break;
                inside = trimmed == header;
            }
            // Checked keys are dropped in every section. download() appends fresh values for them,
            // so a second DataPath or ModDrv line in the list cannot override the ones it checked.
            if (isCheckedKey(trimmed))
                continue;
            // Each kept line is given a trailing newline, so keys appended later start on a line
            // of their own even when the file's last line has none.
            if (inside)
                section += line.endsWith('\n') ? line : line + '\n';
        }
        if (!section.isEmpty())
            return section;
    }
    return {};
}

} // namespace

// libsword's install manager, for its sources and the module lists on disk only.
class SwordInstaller::Manager : public sword::InstallMgr
{
public:
    // open() supplies the folder path in local encoding with a trailing slash.
    explicit Manager(const QByteArray &path)
        : sword::InstallMgr(path.constData())
    {
    }

    // Looks the source up by caption in libsword's map; an unknown name gives nullptr, which
    // callers turn into UnknownSource.
    sword::InstallSource *source(const QString &name)
    {
        const auto found = sources.find(name.toUtf8().constData());
        return found == sources.end() ? nullptr : found->second;
    }
};

// One transfer of the installer's, reporting to a Progress: `done` bytes of
// earlier files, plus what arrives of the current one, against `expected`.
class SwordInstaller::Fetcher
{
public:
    // expectedBytes is the module's InstallSize, or 0 for the module list, in which case the
    // transfer's own total is used.
    Fetcher(Progress *reporter, int stallMilliseconds, qint64 expectedBytes)
        : progress(reporter)
        , expected(expectedBytes)
    {
        transfer.setStallMilliseconds(stallMilliseconds);
        // The bytes are counted with or without a reporter: the module's ceiling
        // is shared by its files.
        transfer.setProgressHook([this](qint64 received, qint64 total) {
            current = received;
            if (!progress)
                return;
            // Example: 3 MB done and 1 MB received against an expected 5 MB gives 80 percent. When
            // the bytes pass the stated size, min() holds the bar at 99.
            const qint64 bytes = done + received;
            const qint64 whole = expected > 0 ? expected : total;
            // Sizes in module lists are rounded and count what is unpacked: the
            // bar stops short of the end until the last file is in.
            const int percent = whole > 0 ? int(std::min<qint64>(99, bytes * 100 / whole)) : -1;
            progress->transferred(bytes, whole, percent);
        });
        // Without a reporter no cancel hook is set, so nothing stops the transfer but its own
        // outcome.
        if (progress)
            transfer.setCancelHook([this] { return progress->cancelled(); });
    }

    // What the file received is added to done whatever the result, so received() counts partial
    // files too. current is reset first so that a file with no progress call adds nothing.
    Transfer::Result toFile(const QUrl &url, qint64 maxBytes, const QString &path)
    {
        current = 0;
        const Transfer::Result result = transfer.fetchToFile(url, maxBytes, path);
        done += current;
        return result;
    }

    // Bytes fetched here are not added to done; refresh() uses its own Fetcher for the list alone.
    Transfer::Result toMemory(const QUrl &url, qint64 maxBytes, QByteArray *data)
    {
        return transfer.fetch(url, maxBytes, data);
    }

    // The bytes of all files fetched so far with toFile(). download() subtracts them from the
    // module's ceiling, so its files share one budget.
    qint64 received() const { return done; }
    long status() const { return transfer.status(); }
    bool cancelled() const { return progress && progress->cancelled(); }

private:
    Transfer transfer;
    Progress *progress;
    qint64 expected;
    qint64 done = 0;
    qint64 current = 0;
};

// Only stores the folder; nothing is read or created until a call opens the manager.
SwordInstaller::SwordInstaller(const QString &configFolder)
    : folder(configFolder)
{
    // libsword logs to the terminal; the program reports in its own words.
    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR - 1);
}

SwordInstaller::~SwordInstaller() = default;

QString SwordInstaller::defaultConfigFolder()
{
    return QDir::home().filePath(QStringLiteral(".sword/InstallMgr"));
}

void SwordInstaller::setDisclaimerConfirmed(bool confirmed)
{
    disclaimerConfirmed = confirmed;
}

void SwordInstaller::setTimeout(int milliseconds)
{
    timeout = milliseconds;
}

// Each call builds a new Manager, so changes another SWORD program makes to InstallMgr.conf are
// seen by the next call. A failure to write the starter conf is not reported.
std::unique_ptr<SwordInstaller::Manager> SwordInstaller::open() const
{
    const QDir dir(folder);
    const QString confPath = dir.filePath(QStringLiteral("InstallMgr.conf"));
    if (!QFileInfo::exists(confPath) && dir.mkpath(QStringLiteral("."))) {
        const SwordSource preset = SwordSource::crossWire();
        QFile conf(confPath);
        if (conf.open(QIODevice::WriteOnly)) {
            // The source line has libsword's Source= form: the type word before "Source=", then
            // name, host and directory separated by '|'.
            conf.write(QStringLiteral("[General]\nPassiveFTP=true\nUnverifiedPeerAllowed=false\n\n[Sources]\n"
                                      "%1Source=%2|%3|%4\n")
                           .arg(preset.type(), preset.name, preset.host(), preset.directory())
                           .toUtf8());
        }
    }
    // absolutePath() plus '/' gives the folder with a trailing slash, encoded for the file system.
    return std::make_unique<Manager>(local8(QDir(folder).absolutePath() + QLatin1Char('/')));
}

QList<SwordSource> SwordInstaller::sources() const
{
    QList<SwordSource> list;
    const std::unique_ptr<Manager> manager = open();
    // Each entry of libsword's source map becomes a SwordSource named by its caption; the list
    // follows the map's order.
    for (const auto &[caption, source] : manager->sources) {
        list.append(SwordSource::fromParts(QString::fromUtf8(caption.c_str()), QString::fromUtf8(source->type.c_str()),
                                           QString::fromUtf8(source->source.c_str()),
                                           QString::fromUtf8(source->directory.c_str())));
    }
    return list;
}

QString SwordInstaller::saveSources(const QList<SwordSource> &list)
{
    const std::unique_ptr<Manager> manager = open();
    // Every source is dropped first, so the saved configuration holds exactly the given list.
    manager->clearSources();
    for (const SwordSource &source : list) {
        const QByteArray entry =
            QStringLiteral("%1|%2|%3").arg(source.name, source.host(), source.directory()).toUtf8();
        // Each source is built from its type and a name|host|directory string, the same form as
        // the conf's Source= lines, and keyed by its caption.
        auto *installSource = new sword::InstallSource(source.type().toUtf8().constData(), entry.constData());
        manager->sources[installSource->caption] = installSource;
    }
    // A source added in code has no local folder for its module list until the
    // configuration is written and read back.
    manager->saveInstallConf();
    manager->readInstallConf();
    // Two entries with the same caption share one map key, so the count read back then falls
    // short. Any shortfall is reported as a failed save.
    if (static_cast<qsizetype>(manager->sources.size()) != list.size())
        return QStringLiteral("Списъкът с източници не можа да бъде записан в %1.")
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

// Sources are keyed by name, so a second source with an existing name is refused before anything
// is saved.
QString SwordInstaller::addSource(const SwordSource &source)
{
    const QString problem = source.check();
    if (!problem.isEmpty())
        return problem;
    QList<SwordSource> list = sources();
    for (const SwordSource &existing : std::as_const(list)) {
        if (existing.name == source.name)
            return QStringLiteral("Вече има източник с името „%1“.").arg(source.name);
    }
    list.append(source);
    return saveSources(list);
}

// The entry with the old name is the one replaced, and the new name is refused if another entry
// holds it. Keeping the same name passes, because the match on the old name is tested first:
// updating A as A is allowed, while renaming A to an existing B is refused.
QString SwordInstaller::updateSource(const QString &name, const SwordSource &source)
{
    const QString problem = source.check();
    if (!problem.isEmpty())
        return problem;
    QList<SwordSource> list = sources();
    qsizetype index = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).name == name)
            index = i;
        else if (list.at(i).name == source.name)
            return QStringLiteral("Вече има източник с името „%1“.").arg(source.name);
    }
    if (index < 0)
        return message(Result::UnknownSource, name);
    list[index] = source;
    return saveSources(list);
}

// Removes every source of that name; when none is removed the result is UnknownSource.
QString SwordInstaller::removeSource(const QString &name)
{
    QList<SwordSource> list = sources();
    const qsizetype removed = list.removeIf([&](const SwordSource &source) { return source.name == name; });
    if (removed == 0)
        return message(Result::UnknownSource, name);
    return saveSources(list);
}

// Example: an InstallSize of 10 MB gives 40 MB, 500 KB gives the 4 MB floor, and 100 MB is held to
// 256 MB. A size of 0 or less gives 256 MB.
qint64 SwordInstaller::moduleCeiling(qint64 installSize)
{
    if (installSize <= 0)
        return MaxModuleBytes;
    // A module compresses well below its InstallSize; four times it, and a
    // floor for sources that state too little, leave room for any honest one.
    return std::min(MaxModuleBytes, std::max(qint64(4) << 20, 4 * installSize));
}

// For a timeout the detail is the stall time in whole seconds, rounded up: 30000 ms gives 30 and
// 1500 gives 2. A server error gives its status code, connection-level results give nothing, and
// the rest give the file's name.
QString SwordInstaller::detailOf(Result result, long status, const QString &file) const
{
    if (result == Result::TimedOut)
        return QString::number((timeout + 999) / 1000);
    if (result == Result::ServerError)
        return QString::number(status);
    return result == Result::Cancelled || result == Result::Unreachable || result == Result::Redirected ||
                   result == Result::Insecure
               ? QString()
               : file;
}

// Network calls require the disclaimer to be confirmed. lastDetail is cleared first so that an
// older reason never reaches message().
SwordInstaller::Result SwordInstaller::refresh(const QString &sourceName, Progress *progress)
{
    lastDetail.clear();
    if (!disclaimerConfirmed)
        return Result::DisclaimerNotConfirmed;
    const std::unique_ptr<Manager> manager = open();
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return Result::UnknownSource;
    Fetcher fetcher(progress, timeout, 0);
    QByteArray archive;
    const Result fetched =
        resultOf(fetcher.toMemory(fileUrl(source, QStringLiteral("mods.d.tar.gz")), MaxModuleListBytes, &archive));
    if (fetched != Result::Done) {
        lastDetail = detailOf(fetched, fetcher.status(), QStringLiteral("mods.d.tar.gz"));
        return fetched;
    }

    // Unpacked beside the list it replaces, checked, and only then put in its
    // place: a list refused or cut short leaves the one fetched before.
    const QString shadow = QString::fromUtf8(source->localShadow.c_str());
    // localShadow is the source's own folder for its list; download() reads the module sections
    // from its mods.d.
    if (!QDir().mkpath(shadow))
        return Result::WriteFailed;
    // The temporary folder is created inside the shadow folder, so the later rename stays within
    // that folder. It is removed, with anything left in it, when unpacked goes out of scope.
    QTemporaryDir unpacked(QDir(shadow).filePath(QStringLiteral(".list-XXXXXX")));
    if (!unpacked.isValid())
        return Result::WriteFailed;
    QString error;
    // Every entry must lie under mods.d, so the checked list is found at that one place.
    if (!SafeUntar::unpackData(archive, unpacked.path(), QStringLiteral("mods.d"), &error)) {
        lastDetail = error;
        return Result::NoModuleList;
    }
    const QDir list(unpacked.filePath(QStringLiteral("mods.d")));
    QStringList confs = list.entryList({QStringLiteral("*.conf")}, QDir::Files);
    // globals.conf describes no module, so a list holding only that file counts as empty.
    confs.removeAll(QStringLiteral("globals.conf"));
    if (confs.isEmpty())
        return Result::NoModuleList;
    QDir old(QDir(shadow).filePath(QStringLiteral("mods.d")));
    // The old mods.d is deleted first, because QDir::rename() does not replace an existing folder.
    if (old.exists() && !old.removeRecursively())
        return Result::WriteFailed;
    if (!QDir().rename(list.path(), old.path()))
        return Result::WriteFailed;
    return Result::Done;
}

QList<RemoteModule> SwordInstaller::modules(const QString &sourceName, const QString &translationFolder) const
{
    QList<RemoteModule> list;
    const std::unique_ptr<Manager> manager = open();
    // Reads only the list that the last refresh() left on disk; an unknown source or an unreadable
    // list gives an empty list.
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return list;
    sword::SWMgr *remote = source->getMgr();
    if (!remote)
        return list;
    // A default SWMgr reads the user's own SWORD library; a module of the same name there marks
    // the entry installed.
    const sword::SWMgr local;
    const QHash<QString, ModuleList::Imported> imported = ModuleList::importedModules(translationFolder);
    for (const auto &[name, module] : remote->getModules()) {
        const QString moduleName = QString::fromUtf8(name.c_str());
        if (!isBible(module) || !ModuleList::isPlainModuleName(moduleName))
            continue;
        RemoteModule entry;
        entry.name = moduleName;
        entry.language = configEntry(module, "Lang");
        entry.description = configEntry(module, "Description");
        entry.version = configEntry(module, "Version");
        // A missing Version counts as 1.0 here and for the installed and imported copies, so both
        // sides of each comparison have a value.
        if (entry.version.isEmpty())
            entry.version = QStringLiteral("1.0");
        entry.versification = configEntry(module, "Versification");
        // toLongLong() gives 0 for a missing or malformed size, which is the value meaning the
        // size is not known.
        entry.size = configEntry(module, "InstallSize").toLongLong();
        const auto installed = local.getModules().find(name);
        if (installed != local.getModules().end()) {
            entry.installed = true;
            QString localVersion = configEntry(installed->second, "Version");
            if (ModuleList::compareVersions(localVersion.isEmpty() ? QStringLiteral("1.0") : localVersion,
                                            entry.version) < 0)
                entry.updateAvailable = true;
        }
        // Imported translations are keyed by lower-case name; an older imported copy also sets
        // updateAvailable.
        const auto file = imported.constFind(moduleName.toLower());
        if (file != imported.constEnd()) {
            entry.imported = true;
            entry.importedPath = file->path;
            const QString fileVersion = file->version.isEmpty() ? QStringLiteral("1.0") : file->version;
            if (ModuleList::compareVersions(fileVersion, entry.version) < 0)
                entry.updateAvailable = true;
        }
        list.append(entry);
    }
    return list;
}

SwordInstaller::Result SwordInstaller::download(const QString &sourceName, const QString &moduleName,
                                                const QString &destination, Progress *progress)
{
    lastDetail.clear();
    entries = 0;
    // The name is checked before anything else because it names the conf file written at the end.
    if (!ModuleList::isPlainModuleName(moduleName))
        return Result::HostileModule;
    if (!disclaimerConfirmed)
        return Result::DisclaimerNotConfirmed;
    const std::unique_ptr<Manager> manager = open();
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return Result::UnknownSource;
    sword::SWMgr *remote = source->getMgr();
    sword::SWModule *module = remote ? remote->getModule(moduleName.toUtf8().constData()) : nullptr;
    if (!module || !isBible(module))
        return Result::UnknownModule;
    // The module's files land where its DataPath says: a path from the source
    // must stay under the destination's modules folder.
    QString dataPath = configEntry(module, "DataPath");
    // The check comes before the two leading characters are cut. cleanPath then drops a trailing
    // slash: "./modules/texts/ztext/kjv/" becomes "modules/texts/ztext/kjv".
    if (!ModuleList::isSafeDataPath(dataPath))
        return Result::HostileModule;
    dataPath = QDir::cleanPath(dataPath.mid(2)); // without "./"
    const ModuleFiles::Driver driver = ModuleFiles::driverOf(configEntry(module, "ModDrv"));
    if (driver == ModuleFiles::Driver::Unknown) {
        lastDetail = QStringLiteral("ModDrv=%1").arg(configEntry(module, "ModDrv"));
        return Result::BrokenModule;
    }
    const ModuleFiles::Compression compression = ModuleFiles::compressionOf(configEntry(module, "CompressType"));
    // Only the two compressed drivers use CompressType and CipherKey; for the others both are
    // ignored.
    const bool compressed = driver == ModuleFiles::Driver::ZText || driver == ModuleFiles::Driver::ZText4;
    // Blocks that cannot be unpacked here cannot be checked before libsword reads them.
    if (compressed && !configEntry(module, "CipherKey").isEmpty()) {
        lastDetail = QStringLiteral("заключен е с ключ");
        return Result::BrokenModule;
    }
    if (compressed && compression == ModuleFiles::Compression::Unsupported) {
        lastDetail = QStringLiteral("компресията %1 не се поддържа").arg(configEntry(module, "CompressType"));
        return Result::BrokenModule;
    }
    const qint64 installSize = configEntry(module, "InstallSize").toLongLong();
    const qint64 ceiling = moduleCeiling(installSize);

    const QDir target(destination);
    const QString dataFolder = target.filePath(dataPath);
    // mods.d and the data folder are made before the first byte is fetched, so toFile() always has
    // a folder to write into.
    if (!target.mkpath(QStringLiteral("mods.d")) || !target.mkpath(dataPath))
        return Result::WriteFailed;
    Fetcher fetcher(progress, timeout, installSize);
    int testaments = 0;
    for (const QString &testament : {QStringLiteral("ot"), QStringLiteral("nt")}) {
        const QStringList files = ModuleFiles::testamentFiles(driver, testament);
        // A New Testament alone has none of the Old Testament's files; a
        // testament with some of them is a module that did not arrive whole,
        // not a shorter Bible.
        QString missing;
        int arrived = 0;
        for (const QString &file : files) {
            // Each file gets what is left of the module's ceiling: with a 40 MB ceiling and 30 MB
            // already received, the next file may take 10 MB.
            const Result result =
                resultOf(fetcher.toFile(fileUrl(source, dataPath + QLatin1Char('/') + file),
                                        ceiling - fetcher.received(), QDir(dataFolder).filePath(file)));
            if (result == Result::NotFound) {
                missing = file;
                continue;
            }
            if (result != Result::Done) {
                lastDetail = detailOf(result, fetcher.status(), file);
                return result;
            }
            ++arrived;
        }
        // A testament where every file answered 404 is taken as absent and skipped.
        if (arrived == 0)
            continue;
        // Otherwise a single missing file fails the whole download, naming the last file that was
        // missing.
        if (!missing.isEmpty()) {
            lastDetail = missing;
            return Result::DownloadFailed;
        }
        // The testament's files are checked once all of them are in; the entries counted here feed
        // downloadedEntries().
        const ModuleFiles::Check check = ModuleFiles::check(dataFolder, driver, testament, compression);
        if (!check.ok) {
            lastDetail = check.problem;
            return Result::BrokenModule;
        }
        entries += check.entries;
        ++testaments;
    }
    // At least one testament must arrive and hold indexed text, or nothing usable came down.
    if (testaments == 0 || entries == 0) {
        lastDetail = QStringLiteral("no text");
        return Result::BrokenModule;
    }
    // Tested once more after the files, so a download cancelled at the end writes no conf.
    if (fetcher.cancelled())
        return Result::Cancelled;
    // The section comes from the list on disk, found under the module's name as libsword reports
    // it.
    QByteArray conf = confSection(QString::fromUtf8(source->localShadow.c_str()) + QStringLiteral("/mods.d"),
                                  QString::fromUtf8(module->getName()));
    // The keys that say where and how the text is read are the ones checked
    // above, whatever another copy of the section in the list says.
    if (!conf.isEmpty()) {
        // The checked values are appended after the section. DataPath is rebuilt from the cleaned
        // path as "./path/", and CompressType is added only for the compressed drivers.
        conf += "DataPath=./" + dataPath.toUtf8() + "/\n";
        conf += "ModDrv=" + configEntry(module, "ModDrv").toUtf8() + '\n';
        if (compressed)
            conf += "CompressType=" + configEntry(module, "CompressType").toUtf8() + '\n';
    }
    // The conf file is named after the lower-cased module name.
    QFile confFile(target.filePath(QStringLiteral("mods.d/%1.conf").arg(moduleName.toLower())));
    // An empty section means no conf file held the module's header; that case also ends as
    // WriteFailed, with no conf written.
    if (conf.isEmpty() || !confFile.open(QIODevice::WriteOnly) || confFile.write(conf) != conf.size())
        return Result::WriteFailed;
    return Result::Done;
}

QString SwordInstaller::message(Result result, const QString &source, const QString &module, const QString &detail)
{
    // The file or the reason, where one is known, after the message's words.
    const QString about = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    // Most texts put the detail in brackets at the end. TimedOut and NotFound use it bare and fall
    // back to 30 seconds and mods.d.tar.gz when it is empty.
    switch (result) {
    case Result::Done:
        return {};
    case Result::Cancelled:
        return QStringLiteral("Изтеглянето е прекъснато по ваше желание.");
    case Result::DisclaimerNotConfirmed:
        return QStringLiteral("Изтеглянето на модули не е потвърдено: първо приемете условията за изтегляне.");
    case Result::UnknownSource:
        return QStringLiteral("Няма източник с името „%1“.").arg(source);
    case Result::Unreachable:
        return QStringLiteral("Източникът „%1“ не отговаря. Проверете адреса и връзката с интернет.").arg(source);
    case Result::NoModuleList:
        return QStringLiteral("Списъкът с модули на източника „%1“ е повреден или празен%2.").arg(source, about);
    case Result::UnknownModule:
        return QStringLiteral("Източникът „%1“ няма Библия с името „%2“.").arg(source, module);
    case Result::HostileModule:
        return QStringLiteral("Името или пътят на модула „%1“ е недопустим; модулът не е изтеглен.").arg(module);
    case Result::DownloadFailed:
        return QStringLiteral("Файловете на модула „%1“ не пристигнаха изцяло от източника „%2“%3.")
            .arg(module, source, about);
    case Result::TimedOut:
        return QStringLiteral("Източникът „%1“ не изпрати нищо %2 секунди; изтеглянето е спряно.")
            .arg(source, detail.isEmpty() ? QStringLiteral("30") : detail);
    case Result::Closed:
        return QStringLiteral("Източникът „%1“ прекъсна връзката, преди файлът да пристигне изцяло%2.")
            .arg(source, about);
    case Result::NotFound:
        return QStringLiteral("Източникът „%1“ няма файла %2 (грешка 404): на адреса му няма хранилище с модули. "
                              "Проверете адреса.")
            .arg(source, detail.isEmpty() ? QStringLiteral("mods.d.tar.gz") : detail);
    case Result::ServerError:
        return QStringLiteral("Източникът „%1“ отговори с грешка%2.").arg(source, about);
    case Result::TooLarge:
        return QStringLiteral("Източникът „%1“ изпраща повече данни, отколкото е допустимо%2; изтеглянето е спряно.")
            .arg(source, about);
    case Result::Redirected:
        return QStringLiteral("Източникът „%1“ пренасочва към друг сървър; пренасочването не е последвано.")
            .arg(source);
    case Result::Insecure:
        return QStringLiteral("Защитената връзка с източника „%1“ не можа да бъде проверена "
                              "(сертификатът не е валиден); нищо не е изтеглено.")
            .arg(source);
    case Result::BrokenModule:
        return QStringLiteral("Изтегленото за модула „%1“ не е четим SWORD модул%2; нищо не е записано.")
            .arg(module, about);
    case Result::WriteFailed:
        return QStringLiteral("Изтегленото не можа да бъде записано на диска. Проверете дали има място.");
    }
    // Reached only for a value outside the enumerators, which gives no message.
    return {};
}
