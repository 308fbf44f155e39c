#include "translationfile.h"

#include "utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/mman.h>
#include <sys/stat.h>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Looks at the path before it is opened: opening a FIFO for reading waits for a
// writer, and a device such as /dev/zero never ends.
TranslationText::Status lookAt(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) {
        const auto link = fs::symlink_status(path, error).type();
        return link == fs::file_type::symlink ? TranslationText::Status::NotRegularFile
                                              : TranslationText::Status::Missing;
    }
    if (status.type() != fs::file_type::regular)
        return TranslationText::Status::NotRegularFile;
    return TranslationText::Status::Ok;
}

File openFile(const std::string &path, std::string *cause)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file && cause)
        *cause = std::strerror(errno);
    return file;
}

// The text between a field's first and second "=", empty without "=".
std::string_view fieldValue(std::string_view field)
{
    const std::size_t first = field.find('=');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = field.find('=', first + 1);
    return field.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

// A number 0..65535 with optional white space around it and an optional "+";
// 0 for anything else, as the reader reads header numbers.
unsigned headerNumber(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + unsigned(c - '0');
        if (value > 0xFFFF)
            return 0;
    }
    return unsigned(value);
}

// End of the line that starts at `from`: one past its line break, or the end.
std::size_t lineEnd(const char *text, std::size_t size, std::size_t from)
{
    const void *found = std::memchr(text + from, '\n', size - from);
    return found ? std::size_t(static_cast<const char *>(found) - text) + 1 : size;
}

} // namespace

bool TranslationHeader::parse(std::string_view line, TranslationHeader &header)
{
    if (line.size() > MaxLineLength)
        line = line.substr(0, MaxLineLength);
    std::string text;
    utf8::appendDecoded(text, line);
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    for (;;) {
        const std::size_t caret = rest.find('^');
        fields.push_back(rest.substr(0, caret));
        if (caret == std::string_view::npos)
            break;
        rest.remove_prefix(caret + 1);
    }
    if (fields.size() != 5 || headerNumber(fieldValue(fields[0])) != SupportedVersion)
        return false;
    header.numbering = headerNumber(fieldValue(fields[1])) == unsigned(Numbering::Protestant) ? Numbering::Protestant
                                                                                              : Numbering::Orthodox;
    header.name = std::string(fieldValue(fields[2]));
    header.description = std::string(fieldValue(fields[3]));
    header.info = std::string(fieldValue(fields[4]));
    return true;
}

std::string TranslationText::describe(Status status, const std::string &cause)
{
    switch (status) {
    case Status::Ok:
        return "opened";
    case Status::Missing:
        return "no such file";
    case Status::NotRegularFile:
        return "not a regular file";
    case Status::Unreadable:
        return cause.empty() ? std::string("cannot be read") : "cannot be read: " + cause;
    case Status::InvalidHeader:
        break;
    }
    return "not a translation file";
}

TranslationText::Status TranslationText::readHeader(const std::string &path, TranslationHeader &header,
                                                    std::string *cause)
{
    const Status looked = lookAt(path);
    if (looked != Status::Ok)
        return looked;
    File file = openFile(path, cause);
    if (!file)
        return Status::Unreadable;
    std::string line;
    int c = 0;
    while (line.size() < MaxLineLength && (c = std::fgetc(file.get())) != EOF) {
        line.push_back(char(c));
        if (c == '\n')
            break;
    }
    if (line.empty())
        return std::ferror(file.get()) ? Status::Unreadable : Status::InvalidHeader;
    return TranslationHeader::parse(line, header) ? Status::Ok : Status::InvalidHeader;
}

TranslationText::~TranslationText()
{
    release();
}

void TranslationText::release()
{
    if (mapped)
        munmap(mapped, size);
    mapped = nullptr;
    copy.reset();
    data = nullptr;
    size = 0;
}

TranslationText::Status TranslationText::load(const std::string &path, std::string *cause)
{
    release();
    const Status looked = lookAt(path);
    if (looked != Status::Ok)
        return looked;
    File file = openFile(path, cause);
    if (!file)
        return Status::Unreadable;
    // The size of what was opened, which may have been swapped since it was looked at.
    struct stat info {
    };
    if (fstat(fileno(file.get()), &info) != 0) {
        if (cause)
            *cause = std::strerror(errno);
        return Status::Unreadable;
    }
    if (!S_ISREG(info.st_mode))
        return Status::NotRegularFile;
    if (std::size_t(info.st_size) > MaxFileBytes)
        return Status::InvalidHeader;
    const auto expected = std::size_t(info.st_size);
    // Mapping costs no copy and no fresh memory: the pages are the system's cache of
    // the file. Where mapping fails, one read of the whole file.
    if (expected > 0) {
        void *address = mmap(nullptr, expected, PROT_READ, MAP_PRIVATE, fileno(file.get()), 0);
        if (address != MAP_FAILED) {
            posix_madvise(address, expected, POSIX_MADV_WILLNEED);
            mapped = address;
            data = static_cast<const char *>(address);
            size = expected;
        }
    }
    if (!mapped) {
        // Reads no more than was measured, even from a file that grows meanwhile.
        const std::size_t capacity = expected + 1;
        copy.reset(new char[capacity]);
        size = std::fread(copy.get(), 1, expected, file.get());
        data = copy.get();
        if (std::ferror(file.get())) {
            if (cause)
                *cause = std::strerror(errno);
            return Status::Unreadable;
        }
    }

    const char *text = data;
    const std::size_t headerEnd = size == 0 ? 0 : lineEnd(text, size, 0);
    if (headerEnd == 0 || !TranslationHeader::parse({text, headerEnd}, fileHeader))
        return Status::InvalidHeader;

    lineStarts.clear();
    lineStarts.reserve(LineCount + 1);
    std::size_t at = headerEnd;
    lineStarts.push_back(std::uint32_t(at));
    while (at < size && lineStarts.size() <= std::size_t(LineCount)) {
        at = lineEnd(text, size, at);
        lineStarts.push_back(std::uint32_t(at));
    }
    return Status::Ok;
}

std::size_t TranslationText::bookStart(int book) const
{
    const int first = Canon::instance().firstLineOf(book);
    return lineStarts[std::size_t(first < lineCount() ? first : lineCount())];
}

} // namespace engine
