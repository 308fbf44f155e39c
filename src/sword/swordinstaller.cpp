#include "swordinstaller.h"

#include "safeuntar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filemgr.h>
#include <installmgr.h>
#include <remotetrans.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>

#include <algorithm>
#include <cstring>

namespace {

QByteArray local8(const QString &text)
{
    return QFile::encodeName(text);
}

QString configEntry(sword::SWModule *module, const char *key)
{
    const char *value = module->getConfigEntry(key);
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

bool isBible(sword::SWModule *module)
{
    return std::strcmp(module->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0;
}

// libsword's codes: -9 the transfer was stopped, 1 no such module; the rest
// (-1 and the like) is a server that did not answer or a folder it does not have.
SwordInstaller::Result resultOf(int code, bool cancelled)
{
    if (code == 0)
        return SwordInstaller::Result::Done;
    if (code == -9 || cancelled)
        return SwordInstaller::Result::Cancelled;
    return SwordInstaller::Result::Unreachable;
}

} // namespace

// Counts the bytes of a whole transfer: libsword reports one file at a time,
// starting each with preStatus and counting within it with update.
class SwordInstaller::Manager : public sword::InstallMgr, public sword::StatusReporter
{
public:
    Manager(const QByteArray &path, bool disclaimerConfirmed, Progress *reporter)
        : sword::InstallMgr(path.constData(), this)
        , confirmed(disclaimerConfirmed)
        , progress(reporter)
    {
    }

    // Replaces libsword's own prompt on the terminal with the program's answer.
    bool isUserDisclaimerConfirmed() const override { return confirmed; }

    void preStatus(long, long, const char *) override
    {
        finishedBytes += currentBytes;
        currentBytes = 0;
        report();
    }

    void update(unsigned long, unsigned long completedBytes) override
    {
        currentBytes = static_cast<qint64>(completedBytes);
        report();
    }

    sword::InstallSource *source(const QString &name)
    {
        const auto found = sources.find(name.toUtf8().constData());
        return found == sources.end() ? nullptr : found->second;
    }

    bool wasCancelled() const { return progress && progress->cancelled(); }

    // libsword unpacks a source's module list itself and follows whatever paths
    // the archive names, "../" included. The archive is unpacked here instead,
    // checked first (SafeUntar), and libsword is told it is missing: it then asks
    // for the mods.d folder, which is already there.
    int remoteCopy(sword::InstallSource *is, const char *src, const char *dest, bool dirTransfer,
                   const char *suffix) override
    {
        if (!dirTransfer && qstrcmp(src, "mods.d.tar.gz") == 0) {
            const int result = sword::InstallMgr::remoteCopy(is, src, dest, false, suffix);
            if (result != 0)
                return result;
            const QString archive = QString::fromLocal8Bit(dest);
            QString error;
            if (!SafeUntar::unpack(archive, QFileInfo(archive).path(), QStringLiteral("mods.d"), &error))
                qWarning().noquote() << QStringLiteral("module list of %1 refused: %2")
                                            .arg(QString::fromUtf8(is->caption.c_str()), error);
            QFile::remove(archive);
            listUnpacked = true;
            return 1;
        }
        // A refused archive leaves an empty list, which refresh() reports as broken.
        if (dirTransfer && listUnpacked && qstrcmp(src, "mods.d") == 0)
            return 0;
        return sword::InstallMgr::remoteCopy(is, src, dest, dirTransfer, suffix);
    }

    qint64 expectedBytes = 0;
    bool listUnpacked = false;

private:
    void report()
    {
        if (!progress)
            return;
        const qint64 bytes = finishedBytes + currentBytes;
        // The sizes in module lists are rounded and count what is unpacked: the
        // bar stops short of the end until the last file is in.
        const int percent =
            expectedBytes > 0 ? static_cast<int>(std::min<qint64>(99, bytes * 100 / expectedBytes)) : -1;
        progress->transferred(bytes, expectedBytes, percent);
        if (progress->cancelled())
            terminate();
    }

    bool confirmed;
    Progress *progress;
    qint64 finishedBytes = 0;
    qint64 currentBytes = 0;
};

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

std::unique_ptr<SwordInstaller::Manager> SwordInstaller::open(Progress *progress) const
{
    const QDir dir(folder);
    const QString confPath = dir.filePath(QStringLiteral("InstallMgr.conf"));
    if (!QFileInfo::exists(confPath) && dir.mkpath(QStringLiteral("."))) {
        const SwordSource preset = SwordSource::crossWire();
        QFile conf(confPath);
        if (conf.open(QIODevice::WriteOnly)) {
            conf.write(QStringLiteral("[General]\nPassiveFTP=true\nUnverifiedPeerAllowed=false\n\n[Sources]\n"
                                      "%1Source=%2|%3|%4\n")
                           .arg(preset.type(), preset.name, preset.host(), preset.directory())
                           .toUtf8());
        }
    }
    auto manager = std::make_unique<Manager>(local8(QDir(folder).absolutePath() + QLatin1Char('/')),
                                             disclaimerConfirmed, progress);
    // A download that can be forged is code run unchecked: certificates are checked.
    manager->setUnverifiedPeerAllowed(false);
    manager->setTimeoutMillis(timeout);
    return manager;
}

QList<SwordSource> SwordInstaller::sources() const
{
    QList<SwordSource> list;
    const std::unique_ptr<Manager> manager = open();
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
    manager->clearSources();
    for (const SwordSource &source : list) {
        const QByteArray entry =
            QStringLiteral("%1|%2|%3").arg(source.name, source.host(), source.directory()).toUtf8();
        auto *installSource = new sword::InstallSource(source.type().toUtf8().constData(), entry.constData());
        manager->sources[installSource->caption] = installSource;
    }
    // A source added in code has no local folder for its module list until the
    // configuration is written and read back.
    manager->saveInstallConf();
    manager->readInstallConf();
    if (static_cast<qsizetype>(manager->sources.size()) != list.size())
        return QStringLiteral("Списъкът с източници не можа да бъде записан в %1.")
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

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

QString SwordInstaller::removeSource(const QString &name)
{
    QList<SwordSource> list = sources();
    const qsizetype removed = list.removeIf([&](const SwordSource &source) { return source.name == name; });
    if (removed == 0)
        return message(Result::UnknownSource, name);
    return saveSources(list);
}

SwordInstaller::Result SwordInstaller::refresh(const QString &sourceName, Progress *progress)
{
    if (!disclaimerConfirmed)
        return Result::DisclaimerNotConfirmed;
    const std::unique_ptr<Manager> manager = open(progress);
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return Result::UnknownSource;
    const Result result = resultOf(manager->refreshRemoteSource(source), manager->wasCancelled());
    if (result != Result::Done)
        return result;
    // A broken archive unpacks into nothing, and libsword reports no error for it:
    // its mods.d then holds only the globals.conf it writes itself.
    const QDir list(QString::fromUtf8(source->localShadow.c_str()) + QStringLiteral("/mods.d"));
    QStringList confs = list.entryList({QStringLiteral("*.conf")}, QDir::Files);
    confs.removeAll(QStringLiteral("globals.conf"));
    if (confs.isEmpty())
        return Result::NoModuleList;
    return Result::Done;
}

QList<RemoteModule> SwordInstaller::modules(const QString &sourceName, const QString &translationFolder) const
{
    QList<RemoteModule> list;
    const std::unique_ptr<Manager> manager = open();
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return list;
    sword::SWMgr *remote = source->getMgr();
    if (!remote)
        return list;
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
        if (entry.version.isEmpty())
            entry.version = QStringLiteral("1.0");
        entry.versification = configEntry(module, "Versification");
        entry.size = configEntry(module, "InstallSize").toLongLong();
        const auto installed = local.getModules().find(name);
        if (installed != local.getModules().end()) {
            entry.installed = true;
            QString localVersion = configEntry(installed->second, "Version");
            if (ModuleList::compareVersions(localVersion.isEmpty() ? QStringLiteral("1.0") : localVersion,
                                            entry.version) < 0)
                entry.updateAvailable = true;
        }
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
    if (!ModuleList::isPlainModuleName(moduleName))
        return Result::HostileModule;
    if (!disclaimerConfirmed)
        return Result::DisclaimerNotConfirmed;
    const std::unique_ptr<Manager> manager = open(progress);
    sword::InstallSource *source = manager->source(sourceName);
    if (!source)
        return Result::UnknownSource;
    sword::SWMgr *remote = source->getMgr();
    sword::SWModule *module = remote ? remote->getModule(moduleName.toUtf8().constData()) : nullptr;
    if (!module || !isBible(module))
        return Result::UnknownModule;
    // The module's files land where its DataPath says: a path from the source
    // must stay under the destination's modules folder.
    if (!ModuleList::isSafeDataPath(configEntry(module, "DataPath")))
        return Result::HostileModule;
    manager->expectedBytes = configEntry(module, "InstallSize").toLongLong();

    const QDir target(destination);
    if (!target.mkpath(QStringLiteral("mods.d")) || !target.mkpath(QStringLiteral("modules")))
        return Result::DownloadFailed;
    sword::SWMgr destinationManager(local8(target.absolutePath() + QLatin1Char('/')).constData());
    const Result result = resultOf(manager->installModule(&destinationManager, nullptr, module->getName(), source),
                                   manager->wasCancelled());
    if (result != Result::Done)
        return result;
    if (QDir(target.filePath(QStringLiteral("mods.d"))).isEmpty())
        return Result::DownloadFailed;
    return Result::Done;
}

QString SwordInstaller::message(Result result, const QString &source, const QString &module)
{
    switch (result) {
    case Result::Done:
        return {};
    case Result::Cancelled:
        return QStringLiteral("Изтеглянето е прекъснато.");
    case Result::DisclaimerNotConfirmed:
        return QStringLiteral("Изтеглянето на модули не е потвърдено: първо приемете условията за изтегляне.");
    case Result::UnknownSource:
        return QStringLiteral("Няма източник с името „%1“.").arg(source);
    case Result::Unreachable:
        return QStringLiteral("Източникът „%1“ не отговаря или на адреса му няма хранилище с модули. "
                              "Проверете адреса и връзката с интернет.")
            .arg(source);
    case Result::NoModuleList:
        return QStringLiteral("Списъкът с модули на източника „%1“ е повреден или празен.").arg(source);
    case Result::UnknownModule:
        return QStringLiteral("Източникът „%1“ няма Библия с името „%2“.").arg(source, module);
    case Result::HostileModule:
        return QStringLiteral("Името или пътят на модула „%1“ е недопустим; модулът не е изтеглен.").arg(module);
    case Result::DownloadFailed:
        return QStringLiteral("Файловете на модула „%1“ не пристигнаха изцяло от източника „%2“.").arg(module, source);
    }
    return {};
}
