// lumaris-import: writes a SWORD Bible module, installed or on a remote source,
// as a Lumaris translation file. Exit status 0 on success, 1 when a remote module
// list has no Bible, 2 on any error; a failed run leaves no file.

#include "core/canontables.h"
#include "core/settingsstore.h"
#include "core/translationcatalogue.h"
#include "core/translationfolders.h"
#include "sword/remoteinstall.h"
#include "sword/swordinstaller.h"
#include "sword/swordlibrary.h"
#include "sword/transfer.h"
#include "sword/translationimporter.h"
#include "sword/translationmanager.h"
#include "sword/translationwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Exit status of every error path through fail(); success returns 0, and 1 comes only from
// importRemote's --list when the source offers no module.
constexpr int kFailure = 2;

// A function-local static shared by every message, created on first use; lines ended with Qt::endl
// are flushed at once, while printSummary flushes its '\n'-ended lines itself.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The files before the new one that the reader will skip, each with the reason,
// so a numbering gap or a FIFO left in the folder does not go unnoticed.
void reportSkippedFiles(const QString &dir, const QString &newPath)
{
    // The canon tables are built once and passed to every open call in the loop.
    const CanonTables canon;
    // Numbers are tried from 1 upward until the new file's own path is reached; when newPath is
    // empty because the folder is full, no path matches, so all MaxFileNumber files are checked.
    for (int number = 1; number <= TranslationWriter::MaxFileNumber; ++number) {
        const QString path = QDir(dir).filePath(QStringLiteral("translation.%1").arg(number));
        if (path == newPath)
            return;
        TranslationEntry entry;
        QString cause;
        const auto result = TranslationCatalogue::open(path, canon, entry, &cause);
        // Missing files are the free numbers and Opened files are readable, so only the other
        // results are reported, each with the cause open gave.
        if (result != TranslationCatalogue::OpenResult::Opened && result != TranslationCatalogue::OpenResult::Missing)
            err() << "lumaris-import: skipped " << QDir::toNativeSeparators(path) << ": "
                  << TranslationCatalogue::describe(result, cause) << Qt::endl;
    }
}

// Prefixes the tool's name and returns kFailure, so callers can write "return fail(...)" and exit
// with status 2.
int fail(const QString &message)
{
    err() << "lumaris-import: " << message << Qt::endl;
    return kFailure;
}

// Pads names to the longest one plus two spaces so the descriptions line up: with the names "KJV"
// and "ESV2011" the width is 7 and "KJV" is padded to 9 characters.
int listBibles(const SwordLibrary &library)
{
    QTextStream out(stdout);
    const QList<SwordLibrary::Entry> bibles = library.bibles();
    qsizetype width = 0;
    for (const SwordLibrary::Entry &entry : bibles)
        width = std::max(width, entry.name.size());
    for (const SwordLibrary::Entry &entry : bibles)
        out << entry.name.leftJustified(width + 2) << entry.description << '\n';
    // Returns 0 even when no Bible is installed, unlike the remote listing, which returns 1 for an
    // empty list.
    return 0;
}

void printSummary(const TranslationImporter::Report &report)
{
    const ModuleText &text = report.text;
    for (const QString &verse : report.shortened)
        err() << "lumaris-import: " << verse << " cut to " << TranslationWriter::MaxTextBytes << " bytes\n";
    err() << "lumaris-import: " << report.module << " -> " << QDir::toNativeSeparators(report.path) << '\n'
          << "  verses written: " << text.versesWritten << '\n'
          << "  canon verses the module lacks: " << CanonTables::LineCount - text.versesWritten << '\n'
          << "  module verses with no place in the canon: " << text.unplacedTotal << '\n';
    for (const auto &[book, count] : text.unplaced)
        err() << "    " << book << ": " << count << '\n';
    // The lines above end with '\n' rather than Qt::endl, so the stream is flushed once at the
    // end.
    err().flush();
}

// Prints the percentage of a download on stderr, one line per tenth.
class TerminalProgress : public SwordInstaller::Progress
{
public:
    explicit TerminalProgress(QString moduleName)
        : module(std::move(moduleName))
    {
    }
    // The total size is ignored; a line is printed only when the percentage enters a new tenth:
    // after 0%, 3% is skipped (0/10 == 0/10) and 12% is printed (1 != 0). A negative percent is
    // ignored.
    void transferred(qint64 bytes, qint64, int percent) override
    {
        if (percent < 0 || percent / 10 == shown / 10)
            return;
        shown = percent;
        err() << "lumaris-import: " << module << ": " << percent << "% (" << bytes << " bytes)" << Qt::endl;
    }
    // A terminal download is never cancelled from here; a stalled transfer ends through the
    // installer's timeout.
    bool cancelled() const override { return false; }

private:
    QString module;
    // Starts at -10 so that 0% already counts as a new tenth (-10/10 is -1, 0/10 is 0) and is
    // printed.
    int shown = -10;
};

// Where the modules of a remote source are fetched from: a source named in the
// user's InstallMgr.conf, or a URL, which gets a configuration of its own in a
// temporary folder so that the user's list of sources is left as it is.
struct RemoteSource {
    // Made when the struct is constructed but used only for a URL; QTemporaryDir removes the
    // folder on destruction, so the struct must outlive every installer that uses configFolder.
    QTemporaryDir privateConfig;
    QString configFolder;
    QString name;
};

// A string without "://" is taken as a source name and must already be listed in the default
// configuration; anything else is a URL that becomes the only source, named "remote", of the
// private configuration. It returns false with *error set on any failure.
bool openRemote(const QString &given, RemoteSource *remote, QString *error)
{
    if (!given.contains(QLatin1String("://"))) {
        remote->configFolder = SwordInstaller::defaultConfigFolder();
        remote->name = given;
        const QList<SwordSource> sources = SwordInstaller(remote->configFolder).sources();
        if (std::none_of(sources.begin(), sources.end(), [&](const SwordSource &s) { return s.name == given; })) {
            *error = QStringLiteral("no source named \"%1\" (lumaris-import --sources lists them)").arg(given);
            return false;
        }
        return true;
    }
    if (!remote->privateConfig.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    remote->configFolder = remote->privateConfig.path();
    remote->name = QStringLiteral("remote");
    const SwordSource source{remote->name, given};
    // check() returns an empty string for a valid source and a reason otherwise.
    if (!source.check().isEmpty()) {
        *error = QStringLiteral("\"%1\" is not a URL of the form http://, https:// or ftp:// followed by host and path")
                     .arg(given);
        return false;
    }
    SwordInstaller installer(remote->configFolder);
    // Removes whatever sources a fresh configuration lists, so the given URL is the only one
    // there.
    for (const SwordSource &preset : installer.sources())
        installer.removeSource(preset.name);
    *error = installer.addSource(source);
    // addSource reports success with an empty message, which is also what *error is left holding.
    return error->isEmpty();
}

// Prints each source of the default installer configuration as name, tab, URL.
int listSources()
{
    QTextStream out(stdout);
    for (const SwordSource &source : SwordInstaller().sources())
        out << source.name << '\t' << source.url << '\n';
    return 0;
}

// Takes exactly the two positional arguments; the installer's empty error string means the source
// was added.
int addSource(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return fail(QStringLiteral("--add-source takes a name and a URL: --add-source NAME URL"));
    const QString error = SwordInstaller().addSource({arguments.at(0), arguments.at(1)});
    return error.isEmpty() ? 0 : fail(error);
}

// The command line: its options, with the help text, and the parser that reads them.
struct CommandLine {
    CommandLine();
    // The folder --into names, or the user's translation folder.
    QString targetFolder() const { return parser.isSet(into) ? parser.value(into) : TranslationFolders::userFolder(); }

    QCommandLineParser parser;
    const QCommandLineOption list{QStringLiteral("list"),
                                  QStringLiteral("List the installed Bible modules, or with --remote those of the "
                                                 "source: name, tab, language, tab, description.")};
    const QCommandLineOption into{
        QStringLiteral("into"),
        QStringLiteral("Write the next free translation.N in <dir> (default, without an "
                       "output file: the user's folder, $XDG_DATA_HOME/lumaris/translations)."),
        QStringLiteral("dir")};
    const QCommandLineOption numbering{
        QStringLiteral("numbering"),
        QStringLiteral("Chapter numbering: protestant, orthodox, or auto (default): orthodox for versifications "
                       "that number the Psalms as the Septuagint."),
        QStringLiteral("numbering"), QStringLiteral("auto")};
    const QCommandLineOption name{QStringLiteral("name"), QStringLiteral("Name of the translation."),
                                  QStringLiteral("text")};
    const QCommandLineOption description{QStringLiteral("description"), QStringLiteral("Short description."),
                                         QStringLiteral("text")};
    const QCommandLineOption info{QStringLiteral("info"), QStringLiteral("Information text (HTML)."),
                                  QStringLiteral("html")};
    const QCommandLineOption remote{QStringLiteral("remote"),
                                    QStringLiteral("Download from a remote source: a URL or a source name."),
                                    QStringLiteral("source")};
    const QCommandLineOption sources{QStringLiteral("sources"),
                                     QStringLiteral("List the named sources: name, tab, URL.")};
    const QCommandLineOption addSource{QStringLiteral("add-source"),
                                       QStringLiteral("Add a named source: --add-source NAME URL.")};
    // The default is the transfer stall limit converted from milliseconds to seconds; importRemote
    // multiplies the value back by 1000.
    const QCommandLineOption timeout{
        QStringLiteral("timeout"),
        QStringLiteral("With --remote: give up a transfer that receives nothing for <seconds> (default 30)."),
        QStringLiteral("seconds"), QString::number(Transfer::DefaultStallMilliseconds / 1000)};
    const QCommandLineOption disclaimer{
        QStringLiteral("accept-disclaimer"),
        QStringLiteral("Confirm that you download modules at your own risk: the connection may be seen by others, "
                       "and sources other than CrossWire are reviewed by no one. Needed with --remote unless "
                       "confirmed in the reader.")};
};

CommandLine::CommandLine()
{
    parser.setApplicationDescription(QStringLiteral(
        "Writes a SWORD Bible module as a Lumaris translation file: an installed module, or one downloaded\n"
        "from a remote source (--remote). Exit status: 0 done, 1 a remote source lists no Bible, 2 error.\n"
        "\n"
        "  lumaris-import --list\n"
        "  lumaris-import [options] MODULE (OUTPUT | --into DIR)\n"
        "  lumaris-import --remote URL|NAME --list\n"
        "  lumaris-import --remote URL|NAME [--into DIR] [--accept-disclaimer] MODULE...\n"
        "  lumaris-import --sources\n"
        "  lumaris-import --add-source NAME URL\n"
        "\n"
        "URLs are http://, https:// or ftp:// followed by host and path of a SWORD repository\n"
        "(mods.d.tar.gz and the module folders). Named sources are those of ~/.sword/InstallMgr/InstallMgr.conf."));
    // Since main uses parse() rather than process(), Qt does not print the help and exit by
    // itself; main checks the help options on its own.
    parser.addHelpOption();
    parser.addOptions(
        {list, into, numbering, name, description, info, remote, sources, addSource, timeout, disclaimer});
    parser.addPositionalArgument(QStringLiteral("module"), QStringLiteral("Name of the module."));
    // The syntax "[output]" marks the second positional as optional in the help text.
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("File to write (instead of a folder)."),
                                 QStringLiteral("[output]"));
}

// The importer's options from the command line; false with the reason when one is wrong.
bool importOptions(const CommandLine &cli, TranslationImporter::Options *options, QString *error)
{
    // The option's default value makes this "auto" when --numbering is not given.
    const QString numbering = cli.parser.value(cli.numbering);
    if (numbering != QLatin1String("protestant") && numbering != QLatin1String("orthodox") &&
        numbering != QLatin1String("auto")) {
        *error = QStringLiteral("--numbering takes protestant, orthodox or auto, not \"%1\"").arg(numbering);
        return false;
    }
    options->name = cli.parser.value(cli.name);
    options->description = cli.parser.value(cli.description);
    options->info = cli.parser.value(cli.info);
    // With "auto", options->numbering keeps the value TranslationImporter::Options gives it.
    if (numbering != QLatin1String("auto"))
        options->numbering = numbering == QLatin1String("orthodox") ? Numbering::Orthodox : Numbering::Protestant;
    return true;
}

// Whether the files before the new one that the reader will skip are named.
enum class SkippedFiles { Quiet, Report };

// The next free translation.N in the folder, which is made if missing; empty, with
// the reason, when there is none.
QString nextFreeFile(const QString &dir, SkippedFiles skipped, QString *error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(dir));
        return QString();
    }
    const QString path = TranslationWriter::nextFreePath(dir);
    // The report comes before the full-folder check, so a full folder still names every file the
    // reader will skip.
    if (skipped == SkippedFiles::Report)
        reportSkippedFiles(dir, path);
    if (path.isEmpty()) {
        *error = QStringLiteral("%1 is full: translation.1 to translation.%2 all exist")
                     .arg(QDir::toNativeSeparators(dir))
                     .arg(TranslationWriter::MaxFileNumber);
    }
    return path;
}

int writeTranslation(const SwordLibrary &library, const QString &path, const TranslationImporter::Options &options)
{
    TranslationImporter::Report report;
    QString error;
    if (!TranslationImporter::write(library, path, options, &report, &error))
        return fail(error);
    printSummary(report);
    return 0;
}

// --remote: lists the Bibles of the source, or downloads each module named and
// writes it into the target folder.
int importRemote(const CommandLine &cli, const QStringList &modules, const TranslationImporter::Options &options)
{
    if (!cli.parser.isSet(cli.disclaimer) &&
        !TranslationManager::isDisclaimerConfirmed(SettingsStore(SettingsStore::readerPath()))) {
        return fail(QStringLiteral(
            "downloading modules is at your own risk: the connection may be seen by others, and sources\n"
            "other than CrossWire are reviewed by no one. Pass --accept-disclaimer to confirm that you accept\n"
            "this (or confirm it once in the reader's translation manager)."));
    }
    const QString given = cli.parser.value(cli.remote);
    RemoteSource remote;
    QString error;
    if (!openRemote(given, &remote, &error))
        return fail(error);
    // A new installer on the same configuration folder that openRemote checked or filled.
    SwordInstaller installer(remote.configFolder);
    // The disclaimer was confirmed by the check above, by the flag or by the reader's setting.
    installer.setDisclaimerConfirmed(true);
    bool valid = false;
    const int seconds = cli.parser.value(cli.timeout).toInt(&valid);
    // A value that is not a number fails toInt; the accepted range is 1 to 3600, so "90" becomes a
    // 90000 ms stall limit.
    if (!valid || seconds < 1 || seconds > 3600)
        return fail(QStringLiteral("--timeout takes a number of seconds from 1 to 3600"));
    installer.setTimeout(seconds * 1000);
    // The source's module list is refreshed before it is listed or any module is installed; any
    // result but Done ends the run.
    const SwordInstaller::Result refreshed = installer.refresh(remote.name);
    if (refreshed != SwordInstaller::Result::Done)
        return fail(installer.errorMessage(refreshed, given));
    const QString dir = cli.targetFolder();
    if (cli.parser.isSet(cli.list)) {
        const QList<RemoteModule> available = installer.modules(remote.name, dir);
        QTextStream out(stdout);
        for (const RemoteModule &module : available)
            out << module.name << '\t' << module.language << '\t' << module.description << '\n';
        // An empty list gives exit status 1, as the help text describes for a source with no
        // Bible.
        return available.isEmpty() ? 1 : 0;
    }
    if (modules.isEmpty())
        return fail(QStringLiteral("name the modules to download, or pass --list (see --help)"));
    // Modules are handled in the order given; the first failure ends the run with status 2, and
    // files already written for earlier modules stay.
    for (const QString &module : modules) {
        // A new progress object per module so each download's tenths start again from 0%.
        TerminalProgress progress(module);
        RemoteInstall::Request request;
        request.source = remote.name;
        request.sourceLabel = given;
        request.module = module;
        request.translationFolder = dir;
        request.options = options;
        // Each run writes a file of its own, as an import of an installed module does.
        request.replaceImported = false;
        const RemoteInstall::Outcome outcome = RemoteInstall::run(installer, request, &progress);
        if (!outcome.ok())
            return fail(outcome.error);
        printSummary(outcome.report);
    }
    return 0;
}

// An installed module: listed, or written to the file given or into the target folder.
int importInstalled(const CommandLine &cli, const QStringList &arguments, const TranslationImporter::Options &options)
{
    SwordLibrary library;
    if (cli.parser.isSet(cli.list))
        return listBibles(library);

    // Two positionals mean a module and an output file; --into together with a file is refused
    // below.
    const bool toFile = arguments.size() == 2;
    if (arguments.isEmpty() || arguments.size() > 2 || (toFile && cli.parser.isSet(cli.into)))
        return fail(QStringLiteral("give a module, and an output file or --into DIR (see --help)"));

    QString error;
    // Makes the named module the one the library writes; an unknown name fails with the library's
    // reason.
    if (!library.select(arguments.at(0), &error))
        return fail(error);

    if (toFile)
        return writeTranslation(library, arguments.at(1), options);
    // Another import or the reader's manager may be choosing a number in this
    // folder right now.
    const QString dir = cli.targetFolder();
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(dir)));
    // The lock is released when the unique_ptr goes out of scope at return, so it covers both
    // choosing the number and writing the file.
    const std::unique_ptr<QLockFile> lock = TranslationWriter::lockFolder(dir);
    // Without a lock, an unwritable folder is reported as such; otherwise another holder of the
    // lock is assumed.
    if (!lock && !QFileInfo(dir).isWritable())
        return fail(QStringLiteral("cannot write into %1").arg(QDir::toNativeSeparators(dir)));
    if (!lock)
        return fail(QStringLiteral("another program is writing into %1; try again").arg(QDir::toNativeSeparators(dir)));
    const QString path = nextFreeFile(dir, SkippedFiles::Report, &error);
    if (path.isEmpty())
        return fail(error);
    return writeTranslation(library, path, options);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before QCoreApplication::arguments() is read.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumaris-import"));

    CommandLine cli;
    // A parse error is reported through fail, so it exits with status 2 rather than Qt's own exit
    // code.
    if (!cli.parser.parse(QCoreApplication::arguments()))
        return fail(cli.parser.errorText());
    if (cli.parser.isSet(QStringLiteral("help")) || cli.parser.isSet(QStringLiteral("help-all"))) {
        // Help goes to stdout with status 0, not to stderr like the error messages.
        QTextStream(stdout) << cli.parser.helpText();
        return 0;
    }
    TranslationImporter::Options options;
    QString error;
    // Options are checked before any dispatch, so a bad --numbering fails even with --sources or
    // --add-source.
    if (!importOptions(cli, &options, &error))
        return fail(error);

    const QStringList arguments = cli.parser.positionalArguments();
    // The modes are tried in a fixed order: --sources wins over --add-source, which wins over
    // --remote; without any of them an installed module is imported.
    if (cli.parser.isSet(cli.sources))
        return listSources();
    if (cli.parser.isSet(cli.addSource))
        return addSource(arguments);
    if (cli.parser.isSet(cli.remote))
        return importRemote(cli, arguments, options);
    return importInstalled(cli, arguments, options);
}
