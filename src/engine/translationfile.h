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

// The whole text of one translation file in memory, read once, with its line map:
// where each verse line begins. The map is made in the same single pass that finds
// the books, so searching needs no second look at the line breaks.
class TranslationText
{
public:
    // A path that is not a regular file (a FIFO, a device, a folder, a link to one,
    // a dangling link) is looked at, never opened.
    enum class Status { Ok, Missing, NotRegularFile, Unreadable, InvalidHeader };

    // `cause`, when given, gets the system's words when the file cannot be read.
    Status load(const std::string &path, std::string *cause = nullptr);
    // Reads only the header line (to choose a file among many).
    static Status readHeader(const std::string &path, TranslationHeader &header, std::string *cause = nullptr);
    // Why a file is passed over: "not a regular file", "cannot be read: <cause>",
    // "not a translation file" (the catalogue's words).
    static std::string describe(Status status, const std::string &cause = std::string());

    const TranslationHeader &header() const { return fileHeader; }
    std::string_view bytes() const { return {data, size}; }

    // Verse lines the file holds (at most LineCount).
    int lineCount() const { return int(lineStarts.size()) - 1; }
    // Offset of verse line k (0..lineCount()); lineStart(lineCount()) is where the
    // last line present ends.
    std::size_t lineStart(int line) const { return lineStarts[std::size_t(line)]; }
    // Offset of a book's first line; the end of the text for books the file lacks.
    std::size_t bookStart(int book) const;
    // The verse line as it is searched: at most MaxLineLength bytes, line break
    // included. Inline: a search asks for every line.
    std::string_view line(int k) const
    {
        const std::size_t start = lineStarts[std::size_t(k)];
        const std::size_t length = lineStarts[std::size_t(k) + 1] - start;
        return {data + start, length < MaxLineLength ? length : MaxLineLength};
    }

    TranslationText() = default;
    TranslationText(const TranslationText &) = delete;
    TranslationText &operator=(const TranslationText &) = delete;
    ~TranslationText();

private:
    void release();

    // The file mapped into memory, or read into `copy` where it cannot be mapped.
    const char *data = nullptr;
    std::size_t size = 0;
    void *mapped = nullptr;
    std::unique_ptr<char[]> copy;
    TranslationHeader fileHeader;
    // Offsets fit 32 bits (a file is at most MaxFileBytes); half the memory a
    // search touches for the map, which matters on a short run.
    std::vector<std::uint32_t> lineStarts;
};

} // namespace engine
