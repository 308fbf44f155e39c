/*
 * Opens translation files and keeps them open as TranslationEntry values, in two steps: openHeader
 * checks a file and fills the entry at once, and runPass later scans its verse lines through a
 * second handle and fulfils the promise whose shared future the entry holds. open runs both steps
 * before it returns. scanPaths reads every header first and hands all the passes to one worker
 * thread, so entry.lines() blocks only if that file's pass has not finished. Text is never kept:
 * readLines and chapterVerses fetch lines by offset, and give empty strings once the file has
 * changed on disk.
 */
#include "translationcatalogue.h"

#include "translationfolders.h"

#include "engine/translationfile.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// Every pass that openHeader returns as Opened must reach runPass, because a promise destroyed
// without a value makes the entry's lines() throw a broken-promise std::future_error instead of
// returning.
struct TranslationCatalogue::PendingPass {
    // A handle of its own on the entry's file, so that closing the entry's never
    // pulls the file from under a running pass.
    std::unique_ptr<engine::TranslationFile> file;
    std::promise<std::shared_ptr<const engine::LineMap>> index;
};

// Blocks in get() until the file's pass has set its value. An entry with no future, or a pass that
// could not build its map, yields the static empty map, whose reference stays valid for the
// program's life.
const engine::LineMap &TranslationEntry::lines() const
{
    static const engine::LineMap none;
    if (!index.valid())
        return none;
    const std::shared_ptr<const engine::LineMap> &found = index.get();
    return found ? *found : none;
}

void TranslationCatalogue::runPass(PendingPass &pass)
{
    std::shared_ptr<const engine::LineMap> lines;
    try {
        lines = std::make_shared<const engine::LineMap>(pass.file->scanLines());
    } catch (...) {
        // Without memory for its map (the one thing that can throw) the pass finds
        // nothing: the file reads as empty rather than wrong, and no one waits forever.
    }
    // The pass's own handle is closed before the value is set, so the descriptor is released as
    // soon as the scan is done.
    pass.file.reset();
    pass.index.set_value(std::move(lines));
}

QStringList TranslationCatalogue::readLines(const TranslationEntry &entry, int first, int end)
{
    QStringList lines;
    if (end <= first)
        return lines;
    lines.reserve(end - first);
    // The change check is made once per call. When the file no longer matches what was indexed, no
    // reader is built, and every requested line comes back as an empty string, still end - first
    // of them.
    const bool unchanged = isUnchanged(entry);
    std::optional<engine::LineReader> reader;
    if (unchanged)
        reader.emplace(*entry.file, entry.lines());
    for (int k = first; k < end; ++k) {
        std::string_view text;
        // A line the map does not hold, past where the file ends, also gives an empty string, so
        // the list keeps one entry per requested index.
        if (reader && reader->line(k, text))
            lines.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        else
            lines.append(QString());
    }
    return lines;
}

QStringList TranslationCatalogue::chapterVerses(const CanonTables &canon, const TranslationEntry &entry,
                                                const quint8 *displayChapters, quint8 book, quint8 chapter)
{
    QStringList verses;
    const CanonTables::LineRange chapterLines = canon.chapterLines(displayChapters, book, chapter);
    for (const QString &line : readLines(entry, chapterLines.first, chapterLines.end)) {
        // The first empty string ends the list, which happens where a short file stops and for
        // every line of a changed file.
        if (line.isEmpty())
            break;
        verses.append(line.trimmed());
    }
    return verses;
}

QString TranslationCatalogue::describe(OpenResult result, const QString &cause)
{
    using Status = engine::FileStatus;
    // Indexed by the enum's value, so this array must stay in OpenResult's order: Opened maps to
    // Ok, CannotRead to Unreadable, NotTranslation to InvalidHeader.
    static constexpr Status kStatus[] = {Status::Ok, Status::Missing, Status::NotRegularFile, Status::Unreadable,
                                         Status::InvalidHeader};
    return QString::fromStdString(engine::TranslationText::describe(kStatus[int(result)], cause.toStdString()));
}

bool TranslationCatalogue::openTranslation(const QString &path, const CanonTables &canon, TranslationEntry &entry)
{
    return open(path, canon, entry) == OpenResult::Opened;
}

TranslationCatalogue::OpenResult TranslationCatalogue::open(const QString &path, const CanonTables &canon,
                                                            TranslationEntry &entry, QString *cause)
{
    PendingPass pass;
    const OpenResult result = openHeader(path, canon, entry, pass, cause);
    // Run in place, so the entry's lines are ready before the caller gets it.
    if (result == OpenResult::Opened)
        runPass(pass);
    return result;
}

TranslationCatalogue::OpenResult TranslationCatalogue::openHeader(const QString &path, const CanonTables &canon,
                                                                  TranslationEntry &entry, PendingPass &pass,
                                                                  QString *cause)
{
    using Status = engine::FileStatus;
    auto file = std::make_shared<engine::TranslationFile>();
    std::string reason;
    // Only Unreadable fills cause; the other refusals carry no system reason.
    switch (file->open(QFile::encodeName(path).toStdString(), &reason)) {
    case Status::Ok:
        break;
    case Status::Missing:
        return OpenResult::Missing;
    case Status::NotRegularFile:
        return OpenResult::NotRegularFile;
    case Status::Unreadable:
        if (cause)
            *cause = QString::fromLocal8Bit(reason.c_str());
        return OpenResult::CannotRead;
    case Status::InvalidHeader:
        return OpenResult::NotTranslation;
    }
    // The pass scans this second handle. When it cannot be made, the cause is taken from errno and
    // the open counts as unreadable.
    pass.file = file->duplicate();
    if (!pass.file) {
        if (cause)
            *cause = QString::fromLocal8Bit(std::strerror(errno));
        return OpenResult::CannotRead;
    }

    const engine::TranslationHeader &header = file->header();
    // The entry is reset only after the file is accepted, so a refused path leaves the caller's
    // entry as it was.
    entry = TranslationEntry();
    entry.path = path;
    // Any numbering other than Protestant counts as orthodox and selects that chapter table.
    entry.orthodox = header.numbering != Numbering::Protestant;
    entry.lineChapter = canon.chapterTable(entry.orthodox);
    entry.name = QString::fromStdString(header.name);
    entry.description = QString::fromStdString(header.description);
    entry.info = QString::fromStdString(header.info);
    entry.file = std::move(file);
    // A promise's future can be taken only once; sharing it lets every copy of the entry wait on
    // the same pass.
    entry.index = pass.index.get_future().share();
    return OpenResult::Opened;
}

bool TranslationCatalogue::isUnchanged(const TranslationEntry &entry)
{
    // An entry without a file, as after closeAll, counts as changed.
    return entry.file && entry.file->isUnchanged();
}

QList<TranslationEntry> TranslationCatalogue::scan(const QString &pattern, const QString &dir, const CanonTables &canon)
{
    QStringList paths;
    // With dir "/data" and n 7 the default pattern gives "/data/translation.7". All MaxFiles paths
    // are built whether or not they exist, and the ones that do not are dropped without a message
    // by scanPaths.
    paths.reserve(MaxFiles);
    // One substitution for both placeholders, so a "%2" in the folder name stays as it is.
    for (int n = 1; n <= MaxFiles; ++n)
        paths.append(pattern.arg(dir, QString::number(n)));
    return scanPaths(paths, canon);
}

QList<TranslationEntry> TranslationCatalogue::scanDirectory(const QString &dir, const CanonTables &canon)
{
    return scan(QStringLiteral("%1/translation.%2"), dir, canon);
}

QList<TranslationEntry> TranslationCatalogue::scanApplicationDir(const QString &appDir, const CanonTables &canon)
{
    return scanPaths(TranslationFolders::filePaths(TranslationFolders::folders(appDir), MaxFiles), canon);
}

QList<TranslationEntry> TranslationCatalogue::scanPaths(const QStringList &paths, const CanonTables &canon)
{
    // The headers are read here, at once; the passes that find where the books
    // begin run one after another on a worker thread, so that a reader starting up
    // builds its window meanwhile and waits, if at all, only when it first reads.
    QList<TranslationEntry> translations;
    // The passes live behind a shared pointer that the worker's lambda copies, so they outlive
    // this function. Each holds a move-only promise, hence the moves into the vector.
    auto passes = std::make_shared<std::vector<PendingPass>>();
    for (const QString &path : paths) {
        // TranslationFolders::filePaths leaves an empty string for a number no folder has.
        if (path.isEmpty())
            continue;
        TranslationEntry entry;
        PendingPass pass;
        QString cause;
        const OpenResult result = openHeader(path, canon, entry, pass, &cause);
        if (result == OpenResult::Opened) {
            translations.append(entry);
            passes->push_back(std::move(pass));
        } else if (result != OpenResult::Missing) {
            qWarning().noquote() << QStringLiteral("skipped %1: %2").arg(path, describe(result, cause));
        }
    }
    if (passes->empty())
        return translations;
    auto work = [passes] {
        for (PendingPass &pass : *passes)
            runPass(pass);
    };
    std::shared_future<void> worker;
    try {
        // A future from std::async waits in its destructor for the work to end; shared into every
        // entry, it makes the last entry to go wait for the worker. If no thread can be started,
        // the passes run here and worker stays empty.
        worker = std::async(std::launch::async, work).share();
    } catch (const std::system_error &) {
        work(); // no thread to be had: the passes run here
    }
    for (TranslationEntry &entry : translations)
        entry.bookStartsWorker = worker;
    return translations;
}

void TranslationCatalogue::closeAll(QList<TranslationEntry> &translations)
{
    for (TranslationEntry &entry : translations) {
        // Closing goes through the shared file, so copies of these entries held elsewhere share
        // the closed file.
        if (entry.file)
            entry.file->close();
        entry.file.reset();
    }
    translations.clear();
}
