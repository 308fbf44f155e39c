#pragma once

#include "canontables.h"

#include "engine/translationfile.h"

#include <QList>
#include <QString>

#include <future>
#include <memory>

// One accepted translation file. Copies share the open file.
struct TranslationEntry {
    QString path;
    // The open file, read at explicit offsets; the engine's reader, which the
    // chapter page, reading aloud, copying and the search all read it through.
    std::shared_ptr<engine::TranslationFile> file;
    QString name;
    QString description;
    QString info;
    // Points at lineChapterProt or lineChapterPrav of the canon tables; two entries
    // have the same numbering exactly when they point at the same table.
    const quint8 *lineChapter = nullptr;
    bool orthodox = false;
    // Where each verse line begins. A scan finds the lines of its files on a worker
    // thread, so that the reader builds its window meanwhile; lines() waits for this
    // file's pass if it has not ended yet. Null when the pass could not run.
    std::shared_future<std::shared_ptr<const engine::LineMap>> index;
    const engine::LineMap &lines() const;
    // The offset of book code `book` (1..BookCount); the end of the last line
    // present for books the file lacks.
    qint64 bookStart(int book) const { return qint64(lines().bookStart(book)); }
    // True for a file with more lines of text than the canon has verses: lines were
    // added (by damage, or by hand), so its verses may not be where the canon puts
    // them. It is read all the same. (A shorter file is a translation that ends
    // early.) Waits for the pass as lines() does.
    bool hasExtraLines() const { return lines().trailingText; }
    // The scan's worker: when the last entry of a scan goes, it waits for the
    // worker to end, so no pass outlives what it reads.
    std::shared_future<void> bookStartsWorker;
};

// Finds "translation.1" .. "translation.99", checks their headers, records where
// every verse line begins and keeps the files open. Text is never held in memory:
// readers read the lines they show at their offsets (readLines()).
class TranslationCatalogue
{
public:
    static constexpr int MaxFiles = 99;
    static constexpr int SupportedVersion = int(engine::SupportedVersion);
    // A line, line break included, is at most this many bytes as read (see
    // engine::LineScanner for the rule on longer lines).
    static constexpr int MaxLineLength = int(engine::MaxLineLength);
    static constexpr qint64 MaxSkippedLineBytes = qint64(engine::MaxSkippedLineBytes);
    // Files larger than any translation plus a margin are refused unread.
    static constexpr qint64 MaxFileBytes = qint64(engine::MaxFileBytes);

    // Why a file was not taken.
    enum class OpenResult { Opened, Missing, NotRegularFile, CannotRead, NotTranslation };
    // The reason as a message ends it: "not a regular file", "cannot be read: <cause>", ...
    static QString describe(OpenResult result, const QString &cause = QString());

    // Scans the shared translation folders (see TranslationFolders), the first of
    // them "<appDir>/translations": for each N the first folder's "translation.N".
    static QList<TranslationEntry> scanApplicationDir(const QString &appDir, const CanonTables &canon);
    // Opens the given files in order; empty or unusable paths are skipped.
    static QList<TranslationEntry> scanPaths(const QStringList &paths, const CanonTables &canon);
    // Scans "<dir>/translation.N".
    static QList<TranslationEntry> scanDirectory(const QString &dir, const CanonTables &canon);
    // Opens and indexes one file, all before it returns; false when it is missing,
    // unreadable or its header is not valid.
    static bool openTranslation(const QString &path, const CanonTables &canon, TranslationEntry &entry);
    // The same, with the reason; `cause` gets the system's words when the file cannot be read.
    // Anything but a regular file (a FIFO, a device, a socket, a folder, a link to
    // one of them) is refused before it is opened, as is a file above MaxFileBytes.
    static OpenResult open(const QString &path, const CanonTables &canon, TranslationEntry &entry,
                           QString *cause = nullptr);
    // False when the file on disk is no longer the one that was indexed (rewritten,
    // shrunk or grown since): its book starts cannot be trusted.
    static bool isUnchanged(const TranslationEntry &entry);
    static void closeAll(QList<TranslationEntry> &translations);

    // Verse lines first..end - 1 as the file has them (line break included, at most
    // MaxLineLength bytes), an empty string for each line it does not hold (it ends
    // early) and for all of them when it changed since it was opened.
    static QStringList readLines(const TranslationEntry &entry, int first, int end);
    // The verses of a chapter in one translation, row by row as a page with this
    // display numbering shows them (see ChapterRenderer), without surrounding
    // space, up to where the file ends. Empty when the file cannot be read or the
    // book lacks the chapter.
    static QStringList chapterVerses(const CanonTables &canon, const TranslationEntry &entry,
                                     const quint8 *displayChapters, quint8 book, quint8 chapter);

private:
    // A file whose header was read, with a descriptor of its own for the pass that
    // finds where its books begin (defined beside the pass).
    struct PendingPass;
    // Checks the file and reads its header into `entry`, whose book starts are then
    // the ones `pass` is left to find.
    static OpenResult openHeader(const QString &path, const CanonTables &canon, TranslationEntry &entry,
                                 PendingPass &pass, QString *cause);
    // Finds the pass's lines and hands them to the entry waiting for them.
    static void runPass(PendingPass &pass);
    // Tries "translation.1" .. "translation.99": pattern's %1 is dir, %2 the number.
    // Files that exist but are not taken are named on stderr with the reason.
    static QList<TranslationEntry> scan(const QString &pattern, const QString &dir, const CanonTables &canon);
};
