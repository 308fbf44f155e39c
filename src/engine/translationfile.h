#pragma once

#include "canon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A line of a translation file is at most this many bytes, line break included; the
// rest of a longer line is skipped, so that every later line keeps its place.
constexpr std::size_t MaxLineLength = 16383;
// The rest of an over-long line is skipped only this far (see LineScanner).
constexpr std::size_t MaxSkippedLineBytes = std::size_t(1) << 20;
// The longest line, its break included, that still counts as one line.
constexpr std::size_t MaxLineBytes = MaxLineLength + MaxSkippedLineBytes;

constexpr unsigned SupportedVersion = 1;

// No translation is larger than about 8 MB; the margin leaves room for markup and
// long notes. A larger file is not read at all, so nothing maps or reads without bound.
constexpr std::size_t MaxFileBytes = std::size_t(32) << 20;
static_assert(MaxFileBytes <= UINT32_MAX, "line offsets are kept in 32 bits");

// The header line: five "key=value" fields joined by "^" (format version,
// numbering, name, description, information).
struct TranslationHeader {
    Numbering numbering = Numbering::Protestant;
    std::string name;
    std::string description;
    std::string info;

    // False when the line is not a header of a supported version.
    static bool parse(std::string_view line, TranslationHeader &header);
};

// Why a file is not read: a path that is not a regular file (a FIFO, a device, a
// folder, a link to one, a dangling link) is looked at, never opened.
enum class FileStatus { Ok, Missing, NotRegularFile, Unreadable, InvalidHeader };

// Where each verse line of a file begins, and whether text follows the canon's last
// verse line. Every reader of a translation file takes its lines from this map, so
// the chapter page, reading aloud, copying and both searches agree on which line
// holds which verse.
struct LineMap {
    // Offset of verse line k (0..lineCount()); the last is where the last line present ends.
    std::vector<std::uint32_t> starts;
    // Text after the canon's last verse line: lines were added (a broken verse, a
    // stray line break), so verses may be out of place. Blank lines and the padding
    // some tools leave at a file's end are no text.
    bool trailingText = false;

    // Verse lines the file holds (at most LineCount).
    int lineCount() const { return starts.empty() ? 0 : int(starts.size()) - 1; }
    std::size_t lineStart(int line) const { return starts[std::size_t(line)]; }
    // Offset of a book's first line; where the last line present ends for books the file lacks.
    std::size_t bookStart(int book) const;
    bool operator==(const LineMap &other) const { return starts == other.starts && trailingText == other.trailingText; }
};

// Finds the verse lines of a file from the bytes after its header, given in pieces
// of any size. The one rule for long lines: a line longer than MaxLineLength counts
// as one line all the same, its rest skipped, but only up to MaxSkippedLineBytes; a
// line longer still ends the file where it begins, so no file keeps a reader draining.
class LineScanner
{
public:
    explicit LineScanner(std::size_t firstLineStart);
    // Takes the next bytes; false once nothing more is needed.
    bool feed(const char *bytes, std::size_t size);
    // The map, once the file has ended or feed() asked for nothing more.
    LineMap finish();

private:
    enum class Phase { Lines, Rest, Done };
    Phase phase = Phase::Lines;
    std::size_t position;
    std::size_t lineLength = 0;
    LineMap map;
};

// One translation file kept open: its header, size and time, read at explicit
// offsets (pread), so that threads share it without a file position between them.
class TranslationFile
{
public:
    using Status = FileStatus;

    // Checks the path, opens it and reads the header line, which must end within
    // MaxLineLength bytes. `cause`, when given, gets the system's words when the file
    // cannot be read. A file above MaxFileBytes is refused unread.
    Status open(const std::string &path, std::string *cause = nullptr);
    bool isOpen() const { return descriptor >= 0; }
    void close();
    // Another handle on the same open file (not the path, which may now name
    // something else), for a thread of its own; null when none can be had.
    std::unique_ptr<TranslationFile> duplicate() const;

    const std::string &path() const { return filePath; }
    const TranslationHeader &header() const { return fileHeader; }
    std::size_t size() const { return fileSize; }
    // Where the first verse line begins.
    std::size_t headerEnd() const { return firstLine; }
    int handle() const { return descriptor; }

    // Reads the file once, in blocks, for its line map.
    LineMap scanLines() const;
    // False when the file is closed, or the file on disk is no longer the one opened
    // (rewritten, shrunk or grown since): offsets found in it cannot be trusted.
    bool isUnchanged() const;
    // Reads `size` bytes at `offset`; false when they cannot all be read.
    bool readAt(std::size_t offset, char *into, std::size_t size) const;

    TranslationFile() = default;
    TranslationFile(const TranslationFile &) = delete;
    TranslationFile &operator=(const TranslationFile &) = delete;
    ~TranslationFile();

private:
    int descriptor = -1;
    std::string filePath;
    TranslationHeader fileHeader;
    std::size_t fileSize = 0;
    std::size_t firstLine = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
};

// Verse lines of an open file read forward in blocks, so that a chapter costs a
// read or two rather than one per line.
class LineReader
{
public:
    LineReader(const TranslationFile &file, const LineMap &lines);
    // Verse line k as a reader shows it: at most MaxLineLength bytes, line break
    // included. False when the file does not hold the line or it cannot be read.
    bool line(int k, std::string_view &text);

private:
    const TranslationFile &file;
    const LineMap &map;
    std::vector<char> block;
    std::size_t blockStart = 0;
    std::size_t blockSize = 0;
};

// The whole text of one translation file in memory, with its line map: what a
// search runs over.
class TranslationText
{
public:
    using Status = FileStatus;

    // Opens, reads and maps the lines of the file at `path` (lumaris-search).
    Status load(const std::string &path, std::string *cause = nullptr);
    // The text of a file already open, read from the open file, not from its path;
    // `lines` when they are already known (the reader's catalogue), else found here.
    Status load(const TranslationFile &file, std::shared_ptr<const LineMap> lines, std::string *cause = nullptr);
    // Why a file is passed over: "not a regular file", "cannot be read: <cause>",
    // "not a translation file" (the catalogue's words).
    static std::string describe(Status status, const std::string &cause = std::string());

    const TranslationHeader &header() const { return fileHeader; }
    std::string_view bytes() const { return {data, size}; }
    const LineMap &lines() const { return *lineMap; }

    int lineCount() const { return lineMap->lineCount(); }
    std::size_t lineStart(int line) const { return lineMap->lineStart(line); }
    std::size_t bookStart(int book) const { return lineMap->bookStart(book); }
    bool hasTrailingText() const { return lineMap->trailingText; }
    // The verse line as it is searched: at most MaxLineLength bytes, line break
    // included. Inline: a search asks for every line.
    std::string_view line(int k) const
    {
        const std::size_t start = lineMap->starts[std::size_t(k)];
        const std::size_t length = lineMap->starts[std::size_t(k) + 1] - start;
        return {data + start, length < MaxLineLength ? length : MaxLineLength};
    }

    TranslationText() = default;
    TranslationText(const TranslationText &) = delete;
    TranslationText &operator=(const TranslationText &) = delete;
    ~TranslationText();

private:
    void release();
    Status read(const TranslationFile &file, std::string *cause);

    // The file mapped into memory, or read into `copy` where it cannot be mapped.
    const char *data = nullptr;
    std::size_t size = 0;
    void *mapped = nullptr;
    std::unique_ptr<char[]> copy;
    TranslationHeader fileHeader;
    std::shared_ptr<const LineMap> lineMap = std::make_shared<const LineMap>();
};

} // namespace engine
