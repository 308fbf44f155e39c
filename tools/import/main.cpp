// lumaris-import: writes an installed SWORD Bible module as a Lumaris translation
// file. Exit status 0 on success, 2 on any error; a failed run leaves no file.

#include "core/canontables.h"
#include "core/translationcatalogue.h"
#include "swordlibrary.h"
#include "translationwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kFailure = 2;

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The files before the new one that the reader will skip, each with the reason,
// so a numbering gap or a FIFO left in the folder does not go unnoticed.
void reportSkippedFiles(const QString &dir, const QString &newPath)
{
    const CanonTables canon;
    for (int number = 1; number <= TranslationWriter::MaxFileNumber; ++number) {
        const QString path = QDir(dir).filePath(QStringLiteral("translation.%1").arg(number));
        if (path == newPath)
            return;
        TranslationEntry entry;
        QString cause;
        const auto result = TranslationCatalogue::open(path, canon, entry, &cause);
        if (result != TranslationCatalogue::OpenResult::Opened && result != TranslationCatalogue::OpenResult::Missing)
            err() << "lumaris-import: skipped " << QDir::toNativeSeparators(path) << ": "
                  << TranslationCatalogue::describe(result, cause) << Qt::endl;
    }
}

int fail(const QString &message)
{
    err() << "lumaris-import: " << message << Qt::endl;
    return kFailure;
}

int listBibles(const SwordLibrary &library)
{
    QTextStream out(stdout);
    const QList<SwordLibrary::Entry> bibles = library.bibles();
    qsizetype width = 0;
    for (const SwordLibrary::Entry &entry : bibles)
        width = std::max(width, entry.name.size());
    for (const SwordLibrary::Entry &entry : bibles)
        out << entry.name.leftJustified(width + 2) << entry.description << '\n';
    return 0;
}

void printSummary(const QString &module, const QString &path, const ModuleText &text)
{
    err() << "lumaris-import: " << module << " -> " << QDir::toNativeSeparators(path) << '\n'
          << "  verses written: " << text.versesWritten << '\n'
          << "  canon verses the module lacks: " << CanonTables::LineCount - text.versesWritten << '\n'
          << "  module verses with no place in the canon: " << text.unplacedTotal << '\n';
    for (const auto &[book, count] : text.unplaced)
        err() << "    " << book << ": " << count << '\n';
    err().flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumaris-import"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes an installed SWORD Bible module as a Lumaris translation file."));
    parser.addHelpOption();
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("List the installed Bible modules."));
    const QCommandLineOption intoOption(
        QStringLiteral("into"), QStringLiteral("Write the next free translation.N in <dir>."), QStringLiteral("dir"));
    const QCommandLineOption numberingOption(QStringLiteral("numbering"),
                                             QStringLiteral("Chapter numbering: protestant (default) or orthodox."),
                                             QStringLiteral("numbering"), QStringLiteral("protestant"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Name of the translation."),
                                        QStringLiteral("text"));
    const QCommandLineOption descriptionOption(QStringLiteral("description"), QStringLiteral("Short description."),
                                               QStringLiteral("text"));
    const QCommandLineOption infoOption(QStringLiteral("info"), QStringLiteral("Information text (HTML)."),
                                        QStringLiteral("html"));
    parser.addOptions({listOption, intoOption, numberingOption, nameOption, descriptionOption, infoOption});
    parser.addPositionalArgument(QStringLiteral("module"), QStringLiteral("Name of the installed module."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("File to write (without --into)."),
                                 QStringLiteral("[output]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }

    SwordLibrary library;
    if (parser.isSet(listOption))
        return listBibles(library);

    const QStringList arguments = parser.positionalArguments();
    const bool into = parser.isSet(intoOption);
    if (arguments.size() != (into ? 1 : 2))
        return fail(QStringLiteral("give a module and an output file, or a module and --into DIR (see --help)"));
    const QString numbering = parser.value(numberingOption);
    if (numbering != QLatin1String("protestant") && numbering != QLatin1String("orthodox"))
        return fail(QStringLiteral("--numbering takes protestant or orthodox, not \"%1\"").arg(numbering));

    QString error;
    if (!library.select(arguments.at(0), &error))
        return fail(error);

    QString path;
    if (into) {
        const QString dir = parser.value(intoOption);
        if (!QDir().mkpath(dir))
            return fail(QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(dir)));
        path = TranslationWriter::nextFreePath(dir);
        reportSkippedFiles(dir, path);
        if (path.isEmpty()) {
            return fail(QStringLiteral("%1 is full: translation.1 to translation.%2 all exist")
                            .arg(QDir::toNativeSeparators(dir))
                            .arg(TranslationWriter::MaxFileNumber));
        }
    } else {
        path = arguments.at(1);
    }

    // The text goes to a temporary file beside the target, renamed over it only
    // when everything is written: a failed run leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

    const CanonTables canon;
    const ModuleText text = library.read(canon);
    const ModuleDetails details = library.details();
    TranslationWriter::Header header;
    header.name = parser.isSet(nameOption) ? parser.value(nameOption) : details.name;
    header.description = parser.isSet(descriptionOption) ? parser.value(descriptionOption) : details.description;
    header.info = parser.isSet(infoOption) ? parser.value(infoOption) : details.info;
    header.orthodox = numbering == QLatin1String("orthodox");

    QStringList shortened;
    const QByteArray content = TranslationWriter::build(canon, header, text.verses, &shortened);
    if (file.write(content) != content.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

    for (const QString &verse : std::as_const(shortened))
        err() << "lumaris-import: " << verse << " cut to " << TranslationWriter::MaxTextBytes << " bytes\n";
    printSummary(library.selectedName(), path, text);
    return 0;
}
