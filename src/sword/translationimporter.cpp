/*
 * Builds a translation file from a library's selected module in two steps. read() stores the
 * module name and its placed verses in the report. writeRead() builds a header from the options,
 * taking the module's details for each empty field, then writes the content through a QSaveFile.
 * write() runs both in order, and writeRead() expects report->text to be filled already.
 */
#include "translationimporter.h"

#include "translationwriter.h"

#include <QDir>
#include <QSaveFile>

void TranslationImporter::read(const SwordLibrary &library, Report *report)
{
    report->module = library.selectedName();
    report->text = library.read(CanonTables());
}

bool TranslationImporter::write(const SwordLibrary &library, const QString &path, const Options &options,
                                Report *report, QString *error)
{
    read(library, report);
    return writeRead(library, path, options, report, error);
}

bool TranslationImporter::writeRead(const SwordLibrary &library, const QString &path, const Options &options,
                                    Report *report, QString *error)
{
    // Nothing reaches the target until commit(), so a failed open, write or commit leaves any old
    // file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }

    const CanonTables canon;
    report->path = path;
    const ModuleDetails details = library.details();
    TranslationWriter::Header header;
    header.name = options.name.isEmpty() ? details.name : options.name;
    header.description = options.description.isEmpty() ? details.description : options.description;
    header.info = options.info.isEmpty() ? details.info : options.info;
    // An unset numbering takes the module's own; the choice is copied into the report for the
    // caller to show.
    header.numbering = options.numbering.value_or(details.numbering);
    report->numbering = header.numbering;

    const QByteArray content = TranslationWriter::build(canon, header, report->text.verses, &report->shortened);
    if (file.write(content) != content.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
