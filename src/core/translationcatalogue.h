#pragma once

#include "canontables.h"

#include "engine/translationfile.h"

#include <QList>
#include <QString>

#include <array>
#include <future>
#include <memory>

class QFile;
class QIODevice;

// One accepted translation file. Copies share the open file.
struct TranslationEntry {
    QString path;
    std::shared_ptr<QFile> file;
    QString name;
    QString description;
    QString info;
    // Points at lineChapterProt or lineChapterPrav of the canon tables; two entries
    // have the same numbering exactly when they point at the same table.
    const quint8 *lineChapter = nullptr;
    bool orthodox = false;
    // Byte offset of the first verse line of book code c, at index c - 1. 64-bit,
    // so files beyond 2 GB keep correct offsets.
    using BookStarts = std::array<qint64, CanonTables::BookCount>;
    // What the pass over the file finds: where each book begins, and whether text
    // follows the last verse line of the canon.
    struct Index {
        BookStarts starts{};
        bool extraLines = false;
        bool operator==(const Index &other) const { return starts == other.starts && extraLines == other.extraLines; }
    };
    // The offset of book code `book` (1..BookCount). A scan finds the offsets of
    // its files on a worker thread, so that the reader builds its window meanwhile;
    // the first call waits for this file's pass if it has not ended yet.
    qint64 bookStart(int book) const { return index.get().starts[size_t(book - 1)]; }
    // True for a file with more lines of text than the canon has verses: lines were
    // added (by damage, or by hand), so its verses may not be where the canon puts
    // them. It is read all the same. (A shorter file is a translation that ends
    // early.) Waits for the pass as bookStart() does.
    bool hasExtraLines() const { return index.get().extraLines; }
    std::shared_future<Index> index;
    // The scan's worker: when the last entry of a scan goes, it waits for the
    // worker to end, so no pass outlives what it reads.
    std::shared_future<void> bookStartsWorker;
    // Size and modification time when the file was indexed: an import that rewrites
    // the file while it is open makes the recorded book starts stale.
    qint64 size = 0;
    qint64 modified = 0;
};

// Finds "translation.1" .. "translation.99", checks their headers, records where
// every book begins and keeps the files open. Text is never held in memory:
// readers seek to a book start and read verse lines forward with readVerseLine().
class TranslationCatalogue
{
public:
    static constexpr int MaxFiles = 99;
    static constexpr int SupportedVersion = int(engine::SupportedVersion);
    // Size of the line buffer: a line, line break included, is at most 16383 bytes.
    static constexpr int LineBufferSize = int(engine::MaxLineLength) + 1;
    // An over-long verse line is skipped, but only this far: a line that is longer
    // still ends the file there, so no file can keep a reader draining.
    static constexpr qint64 MaxSkippedLineBytes = 1 << 20;
    // The longest line, its break included, that still counts as one line.
    static constexpr qint64 MaxLineBytes = LineBufferSize - 1 + MaxSkippedLineBytes;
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

    // Reads one line, line break included, into buffer (LineBufferSize bytes) and
    // returns its length, or -1 when nothing could be read. A longer line than the
    // buffer holds still counts as one line: its tail is skipped, up to
    // MaxSkippedLineBytes, so every later line stays in step with the line map; a
    // line longer than MaxLineBytes returns -1 as if the file ended there, where the
    // catalogue's pass ends it too.
    static qint64 readVerseLine(QIODevice &file, char *buffer);

private:
    // A file whose header was read, with a descriptor of its own for the pass that
    // finds where its books begin (defined beside the pass).
    struct PendingPass;
    // Checks the file and reads its header into `entry`, whose book starts are then
    // the ones `pass` is left to find.
    static OpenResult openHeader(const QString &path, const CanonTables &canon, TranslationEntry &entry,
                                 PendingPass &pass, QString *cause);
    // Finds the pass's book starts and hands them to the entry waiting for them.
    static void runPass(PendingPass &pass, const std::array<quint8, CanonTables::LineCount> &lineBook);
    // Tries "translation.1" .. "translation.99": pattern's %1 is dir, %2 the number.
    // Files that exist but are not taken are named on stderr with the reason.
    static QList<TranslationEntry> scan(const QString &pattern, const QString &dir, const CanonTables &canon);
};
