#include "translationcatalogue.h"

#include "translationfolders.h"

#include "engine/translationfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The catalogue's pass over a file: moves from line to line in large blocks,
// finding each line break with memchr, where reading line by line would copy
// every verse once more. Lines end as readVerseLine() ends them: after the line
// break or at the end of the file, and a line longer than MaxLineBytes ends the
// pass. It reads at explicit offsets (pread), so the file position that its
// descriptor shares with the entry's own file never moves.
class LinePass
{
public:
    LinePass(int descriptor, qint64 start)
        : file(descriptor)
        , readAt(start)
        , position(start)
    {
    }

    qint64 pos() const { return position; }

    // Moves past one line; false at the end of the file or inside an endless line.
    bool skipLine()
    {
        qint64 length = 0;
        for (;;) {
            if (at == filled && !refill())
                return length > 0;
            const char *from = block.data() + at;
            const auto *lineBreak = static_cast<const char *>(std::memchr(from, '\n', size_t(filled - at)));
            const qint64 taken = lineBreak ? lineBreak - from + 1 : filled - at;
            at += taken;
            position += taken;
            length += taken;
            if (length > TranslationCatalogue::MaxLineBytes)
                return false;
            if (lineBreak)
                return true;
        }
    }

    // True when nothing but blank space follows the position, up to MaxFileBytes.
    bool restIsBlank()
    {
        for (;;) {
            if (at == filled && !refill())
                return true;
            for (; at < filled; ++at, ++position) {
                const char c = block[size_t(at)];
                // Line breaks, spaces, and the padding some tools leave at a file's
                // end (NUL, Ctrl-Z, form feed) are no text.
                if (c != '\n' && c != '\r' && c != ' ' && c != '\t' && c != '\0' && c != '\x1A' && c != '\f' &&
                    c != '\v')
                    return false;
            }
            if (position > TranslationCatalogue::MaxFileBytes)
                return false;
        }
    }

private:
    bool refill()
    {
        ssize_t read = -1;
        do {
            read = ::pread(file, block.data(), block.size(), off_t(readAt));
        } while (read < 0 && errno == EINTR);
        if (read <= 0)
            return false;
        at = 0;
        filled = qint64(read);
        readAt += filled;
        return true;
    }

    static constexpr size_t BlockBytes = 256 * 1024;
    int file;
    std::vector<char> block = std::vector<char>(BlockBytes);
    qint64 readAt;
    qint64 at = 0;
    qint64 filled = 0;
    qint64 position;
};

// One pass over the file from the end of its header, noting where each book
// begins. Reads past the end of a short file fail without moving, so later books
// start at the file length. The pass reads no more than MaxFileBytes, even from a
// file that grows meanwhile. Blank lines after the last verse line are no text.
TranslationEntry::Index findIndex(int descriptor, qint64 start,
                                  const std::array<quint8, CanonTables::LineCount> &lineBook)
{
    TranslationEntry::Index index;
    LinePass pass(descriptor, start);
    int k = 0;
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        if (lineBook[size_t(line)] != k) {
            index.starts[size_t(k)] = pass.pos();
            ++k;
        }
        if (pass.pos() > TranslationCatalogue::MaxFileBytes || !pass.skipLine()) {
            const qint64 end = pass.pos();
            while (k < CanonTables::BookCount)
                index.starts[size_t(k++)] = end;
            return index;
        }
    }
    index.extraLines = !pass.restIsBlank();
    return index;
}

// An open descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor)
        : value(descriptor)
    {
    }
    Descriptor(Descriptor &&other) noexcept
        : value(std::exchange(other.value, -1))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            value = std::exchange(other.value, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return value; }
    void reset()
    {
        if (value >= 0)
            ::close(value);
        value = -1;
    }

private:
    int value = -1;
};

} // namespace

struct TranslationCatalogue::PendingPass {
    Descriptor file;
    // The first byte after the header, and the file's size when it was opened.
    qint64 start = 0;
    qint64 size = 0;
    std::promise<TranslationEntry::Index> index;
};

void TranslationCatalogue::runPass(PendingPass &pass, const std::array<quint8, CanonTables::LineCount> &lineBook)
{
    TranslationEntry::Index index;
    try {
        index = findIndex(pass.file.get(), pass.start, lineBook);
    } catch (...) {
        // Without memory for its block (the one thing that can throw) the pass reads
        // nothing: every book starts at the end, so the file reads as empty rather
        // than wrong, and no one waits forever. Nothing is known against the file.
        index.starts.fill(pass.size);
    }
    pass.file.reset();
    pass.index.set_value(index);
}

qint64 TranslationCatalogue::readVerseLine(QIODevice &file, char *buffer)
{
    const qint64 length = file.readLine(buffer, LineBufferSize);
    if (length <= 0)
        return -1;
    if (length == LineBufferSize - 1 && buffer[length - 1] != '\n') {
        // Over-long line: drop the rest of it so it still counts as a single line,
        // unless the whole line is longer than MaxLineBytes: the catalogue's pass
        // ends the file there too.
        char scratch[4096];
        qint64 whole = length;
        for (;;) {
            const qint64 piece = file.readLine(scratch, sizeof scratch);
            if (piece <= 0)
                break;
            whole += piece;
            if (whole > MaxLineBytes)
                return -1;
            if (scratch[piece - 1] == '\n')
                break;
        }
    }
    return length;
}

QString TranslationCatalogue::describe(OpenResult result, const QString &cause)
{
    using Status = engine::TranslationText::Status;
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
    if (result == OpenResult::Opened)
        runPass(pass, canon.lineBook);
    return result;
}

TranslationCatalogue::OpenResult TranslationCatalogue::openHeader(const QString &path, const CanonTables &canon,
                                                                  TranslationEntry &entry, PendingPass &pass,
                                                                  QString *cause)
{
    // Looked at before opening: opening a FIFO for reading waits for a writer, and
    // a device such as /dev/zero never ends.
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? OpenResult::NotRegularFile : OpenResult::Missing;
    if (!info.isFile())
        return OpenResult::NotRegularFile;
    if (info.size() > MaxFileBytes)
        return OpenResult::NotTranslation;
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        if (cause)
            *cause = file->errorString();
        return OpenResult::CannotRead;
    }
    if (file->isSequential())
        return OpenResult::NotRegularFile;

    // The header is one line within the line limit; a longer one rejects the file
    // after at most LineBufferSize bytes.
    char buffer[LineBufferSize];
    const qint64 headerLength = file->readLine(buffer, LineBufferSize);
    if (headerLength <= 0 || (headerLength == LineBufferSize - 1 && buffer[headerLength - 1] != '\n'))
        return OpenResult::NotTranslation;
    engine::TranslationHeader header;
    if (!engine::TranslationHeader::parse(std::string_view(buffer, size_t(headerLength)), header))
        return OpenResult::NotTranslation;

    entry = TranslationEntry();
    entry.path = path;
    entry.size = info.size();
    entry.modified = info.lastModified().toMSecsSinceEpoch();
    entry.orthodox = header.numbering != Numbering::Protestant;
    entry.lineChapter = canon.chapterTable(entry.orthodox);
    entry.name = QString::fromStdString(header.name);
    entry.description = QString::fromStdString(header.description);
    entry.info = QString::fromStdString(header.info);

    // The entry keeps the same open file (a second handle, not the path, which may
    // now name something else) without the read buffer the header filled; reading
    // makes a new one when needed. The pass gets a third handle of its own.
    auto kept = std::make_shared<QFile>();
    const int handle = ::dup(file->handle());
    if (handle < 0 || !kept->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (handle >= 0)
            ::close(handle);
        if (cause)
            *cause = QString::fromLocal8Bit(std::strerror(errno));
        return OpenResult::CannotRead;
    }
    Descriptor passHandle(::dup(file->handle()));
    if (passHandle.get() < 0) {
        if (cause)
            *cause = QString::fromLocal8Bit(std::strerror(errno));
        return OpenResult::CannotRead;
    }
    entry.file = std::move(kept);
    entry.index = pass.index.get_future().share();
    pass.file = std::move(passHandle);
    pass.start = file->pos();
    pass.size = entry.size;
    return OpenResult::Opened;
}

bool TranslationCatalogue::isUnchanged(const TranslationEntry &entry)
{
    if (!entry.file || !entry.file->isOpen() || entry.file->size() != entry.size)
        return false;
    const QFileInfo info(entry.path);
    return info.size() == entry.size && info.lastModified().toMSecsSinceEpoch() == entry.modified;
}

QList<TranslationEntry> TranslationCatalogue::scan(const QString &pattern, const QString &dir, const CanonTables &canon)
{
    QStringList paths;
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
    auto passes = std::make_shared<std::vector<PendingPass>>();
    for (const QString &path : paths) {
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
    auto work = [passes, lineBook = canon.lineBook] {
        for (PendingPass &pass : *passes)
            runPass(pass, lineBook);
    };
    std::shared_future<void> worker;
    try {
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
        if (entry.file)
            entry.file->close();
        entry.file.reset();
    }
    translations.clear();
}
