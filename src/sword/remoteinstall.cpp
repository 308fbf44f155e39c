/*
 * Turns one module of a source into a translation file. The installer downloads into a
 * QTemporaryDir, which is removed when run returns. SwordLibrary opens that copy, and
 * TranslationImporter reads it once only to count verses. Only when enough verses are found is the
 * translations folder locked, a path chosen and the translation written. Every early return yields
 * an Outcome carrying a result and a Bulgarian message; success leaves error empty, result Done
 * and path set.
 */
#include "remoteinstall.h"

#include "modulelist.h"
#include "swordlibrary.h"
#include "translationwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace RemoteInstall {

namespace {

Outcome failure(SwordInstaller::Result result, const QString &message)
{
    Outcome outcome;
    outcome.result = result;
    outcome.error = message;
    return outcome;
}

} // namespace

Outcome run(SwordInstaller &installer, const Request &request, SwordInstaller::Progress *progress,
            const std::function<void()> &importing)
{
    const QString label = request.sourceLabel.isEmpty() ? request.source : request.sourceLabel;
    // A failure in the installer's own words, with what went wrong in brackets.
    const auto refused = [&](SwordInstaller::Result result, const QString &detail = QString()) {
        return failure(result, SwordInstaller::message(result, label, request.module, detail));
    };
    // With no progress object, an install is never treated as cancelled.
    const auto cancelled = [progress] { return progress && progress->cancelled(); };
    QTemporaryDir download;
    if (!download.isValid())
        return failure(SwordInstaller::Result::WriteFailed,
                       QStringLiteral("Няма място за временната папка на изтеглянето."));
    const SwordInstaller::Result result = installer.download(request.source, request.module, download.path(), progress);
    if (result != SwordInstaller::Result::Done)
        return failure(result, installer.errorMessage(result, label, request.module));
    if (cancelled())
        return refused(SwordInstaller::Result::Cancelled);
    // Called only after a download that finished and was not cancelled.
    if (importing)
        importing();

    SwordLibrary library(download.path());
    QString error;
    if (!library.select(request.module, &error))
        return refused(SwordInstaller::Result::BrokenModule, error);
    Outcome outcome;
    // This first read fills the report without writing anything, so a broken module is refused
    // before the folder is touched.
    TranslationImporter::read(library, &outcome.report);
    // Far fewer verses than the module's own index holds: blocks that did not
    // unpack into text, a file that is something else. Not a translation.
    const ModuleText &text = outcome.report.text;
    const int found = text.versesWritten + text.unplacedTotal;
    // Integer halving: with 31,000 index entries, finding 15,000 verses is refused because it is
    // below 15,500. When the installer reports no entries, only zero verses found is refused.
    if (found == 0 || found < installer.downloadedEntries() / 2)
        return refused(SwordInstaller::Result::BrokenModule,
                       QStringLiteral("%1 стиха от %2 в индекса му").arg(found).arg(installer.downloadedEntries()));

    const QString folder = request.translationFolder;
    if (!QDir().mkpath(folder))
        return failure(SwordInstaller::Result::WriteFailed,
                       QStringLiteral("Папката %1 не можа да бъде създадена.").arg(QDir::toNativeSeparators(folder)));
    // Choosing the number and writing the file are one step for every program
    // that writes here.
    const std::unique_ptr<QLockFile> lock = TranslationWriter::lockFolder(folder, cancelled);
    if (!lock) {
        if (cancelled())
            return refused(SwordInstaller::Result::Cancelled);
        // A writable folder whose lock could not be taken is reported as another install writing
        // there; otherwise as a folder that cannot be written.
        return failure(SwordInstaller::Result::WriteFailed,
                       QFileInfo(folder).isWritable()
                           ? QStringLiteral("Друго инсталиране пише в папката %1; опитайте отново след малко.")
                                 .arg(QDir::toNativeSeparators(folder))
                           : QStringLiteral("В папката %1 не може да се пише.").arg(QDir::toNativeSeparators(folder)));
    }
    QString path;
    if (request.replaceImported)
        path = ModuleList::importedModules(folder).value(request.module.toLower()).path;
    if (path.isEmpty())
        path = TranslationWriter::nextFreePath(folder, request.sharedFolders);
    // An empty path from nextFreePath is taken to mean that every number up to MaxFileNumber is
    // used.
    if (path.isEmpty())
        return failure(SwordInstaller::Result::WriteFailed,
                       QStringLiteral("В папката %1 вече има %2 превода; изтрийте някой от тях.")
                           .arg(QDir::toNativeSeparators(folder))
                           .arg(TranslationWriter::MaxFileNumber));
    if (!TranslationImporter::writeRead(library, path, request.options, &outcome.report, &error))
        return failure(
            SwordInstaller::Result::WriteFailed,
            QStringLiteral("Преводът не можа да бъде записан (%1). Проверете дали има място на диска.").arg(error));
    outcome.path = path;
    return outcome;
}

} // namespace RemoteInstall
