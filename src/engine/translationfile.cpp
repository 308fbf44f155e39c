#include "translationfile.h"

#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Looks at the path before it is opened: opening a FIFO for reading waits for a
// writer, and a device such as /dev/zero never ends.
FileStatus lookAt(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none) {
        const auto link = fs::symlink_status(path, error).type();
        return link == fs::file_type::symlink ? FileStatus::NotRegularFile : FileStatus::Missing;
    }
    if (status.type() != fs::file_type::regular)
        return FileStatus::NotRegularFile;
    return FileStatus::Ok;
}

void setCause(std::string *cause)
{
    if (cause)
        *cause = std::strerror(errno);
}

// Line breaks, spaces, and the padding some tools leave at a file's end (NUL,
// Ctrl-Z, form feed) are no text.
bool isBlank(char c)
{
    return c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '\0' || c == '\x1A' || c == '\f' || c == '\v';
}

// Reads up to `size` bytes at `offset`, as many as the file has; -1 on an error.
ssize_t readSome(int descriptor, std::size_t offset, char *into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = ::pread(descriptor, into + done, size - done, off_t(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        done += std::size_t(read);
    }
    return ssize_t(done);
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

std::size_t LineMap::bookStart(int book) const
{
    if (starts.empty())
        return 0;
    const int first = Canon::instance().firstLineOf(book);
    return starts[std::size_t(first < lineCount() ? first : lineCount())];
}

LineScanner::LineScanner(std::size_t firstLineStart)
    : position(firstLineStart)
{
    map.starts.reserve(LineCount + 1);
    map.starts.push_back(std::uint32_t(firstLineStart));
}

bool LineScanner::feed(const char *bytes, std::size_t size)
{
    const char *end = bytes + size;
    while (bytes < end && phase == Phase::Lines) {
        const auto *lineBreak = static_cast<const char *>(std::memchr(bytes, '\n', std::size_t(end - bytes)));
        const std::size_t taken = lineBreak ? std::size_t(lineBreak - bytes) + 1 : std::size_t(end - bytes);
        bytes += taken;
        position += taken;
        lineLength += taken;
        if (lineLength > MaxLineBytes) {
            phase = Phase::Done;
            lineLength = 0;
        } else if (lineBreak) {
            map.starts.push_back(std::uint32_t(position));
            lineLength = 0;
            if (map.starts.size() > std::size_t(LineCount))
                phase = Phase::Rest;
        }
    }
    for (; bytes < end && phase == Phase::Rest; ++bytes) {
        if (!isBlank(*bytes)) {
            map.trailingText = true;
            phase = Phase::Done;
        }
    }
    return phase != Phase::Done;
}

LineMap LineScanner::finish()
{
    // A last line without a line break ends at the end of the file.
    if (phase == Phase::Lines && lineLength > 0)
        map.starts.push_back(std::uint32_t(position));
    phase = Phase::Done;
    lineLength = 0;
    return std::move(map);
}

TranslationFile::~TranslationFile()
{
    close();
}

void TranslationFile::close()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

TranslationFile::Status TranslationFile::open(const std::string &path, std::string *cause)
{
    close();
    const Status looked = lookAt(path);
    if (looked != Status::Ok)
        return looked;
    int opened = -1;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        setCause(cause);
        return Status::Unreadable;
    }
    descriptor = opened;
    filePath = path;
    // What was opened, which may have been swapped since it was looked at.
    struct stat info {
    };
    if (::fstat(descriptor, &info) != 0) {
        setCause(cause);
        close();
        return Status::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        close();
        return Status::NotRegularFile;
    }
    if (std::size_t(info.st_size) > MaxFileBytes) {
        close();
        return Status::InvalidHeader;
    }
    fileSize = std::size_t(info.st_size);
    modifiedSeconds = std::int64_t(info.st_mtim.tv_sec);
    modifiedNanoseconds = long(info.st_mtim.tv_nsec);

    // The header is one line within the line limit; a longer one rejects the file
    // after at most MaxLineLength bytes.
    char line[MaxLineLength];
    const ssize_t read = readSome(descriptor, 0, line, std::min(sizeof line, fileSize));
    if (read < 0) {
        setCause(cause);
        close();
        return Status::Unreadable;
    }
    const auto *lineBreak = static_cast<const char *>(std::memchr(line, '\n', std::size_t(read)));
    if (read == 0 || (!lineBreak && std::size_t(read) < fileSize)) {
        close();
        return Status::InvalidHeader;
    }
    firstLine = lineBreak ? std::size_t(lineBreak - line) + 1 : std::size_t(read);
    if (!TranslationHeader::parse({line, firstLine}, fileHeader)) {
        close();
        return Status::InvalidHeader;
    }
    return Status::Ok;
}

std::unique_ptr<TranslationFile> TranslationFile::duplicate() const
{
    if (descriptor < 0)
        return nullptr;
    const int copied = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copied < 0)
        return nullptr;
    auto file = std::make_unique<TranslationFile>();
    file->descriptor = copied;
    file->filePath = filePath;
    file->fileHeader = fileHeader;
    file->fileSize = fileSize;
    file->firstLine = firstLine;
    file->modifiedSeconds = modifiedSeconds;
    file->modifiedNanoseconds = modifiedNanoseconds;
    return file;
}

LineMap TranslationFile::scanLines() const
{
    // Reads no more than the file held when it was opened, even from a file that
    // grows meanwhile.
    LineScanner scanner(firstLine);
    std::vector<char> block(std::size_t(256) * 1024);
    for (std::size_t at = firstLine; at < fileSize && descriptor >= 0;) {
        const ssize_t read = readSome(descriptor, at, block.data(), std::min(block.size(), fileSize - at));
        if (read <= 0 || !scanner.feed(block.data(), std::size_t(read)))
            break;
        at += std::size_t(read);
    }
    return scanner.finish();
}

bool TranslationFile::isUnchanged() const
{
    struct stat opened {
    };
    struct stat named {
    };
    return descriptor >= 0 && ::fstat(descriptor, &opened) == 0 && std::size_t(opened.st_size) == fileSize &&
           ::stat(filePath.c_str(), &named) == 0 && std::size_t(named.st_size) == fileSize &&
           std::int64_t(named.st_mtim.tv_sec) == modifiedSeconds && long(named.st_mtim.tv_nsec) == modifiedNanoseconds;
}

bool TranslationFile::readAt(std::size_t offset, char *into, std::size_t size) const
{
    return descriptor >= 0 && readSome(descriptor, offset, into, size) == ssize_t(size);
}

LineReader::LineReader(const TranslationFile &openFile, const LineMap &lines)
    : file(openFile)
    , map(lines)
{
}

bool LineReader::line(int k, std::string_view &text)
{
    if (k < 0 || k >= map.lineCount())
        return false;
    const std::size_t start = map.lineStart(k);
    const std::size_t length = std::min(map.lineStart(k + 1) - start, MaxLineLength);
    if (start < blockStart || start + length > blockStart + blockSize) {
        // A block from the line on, as long as the lines it covers (their skipped
        // tails included) and never shorter than the line.
        constexpr std::size_t blockBytes = 64 * 1024;
        blockStart = start;
        blockSize = std::max(length, std::min(blockBytes, map.lineStart(map.lineCount()) - start));
        block.resize(blockSize);
        if (!file.readAt(blockStart, block.data(), blockSize)) {
            blockSize = 0;
            return false;
        }
    }
    text = {block.data() + (start - blockStart), length};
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

TranslationText::Status TranslationText::read(const TranslationFile &file, std::string *cause)
{
    release();
    if (!file.isOpen())
        return Status::Unreadable;
    fileHeader = file.header();
    const std::size_t expected = file.size();
    // Mapping costs no copy and no fresh memory: the pages are the system's cache of
    // the file. Where mapping fails, one read of the whole file.
    if (expected > 0) {
        void *address = mmap(nullptr, expected, PROT_READ, MAP_PRIVATE, file.handle(), 0);
        if (address != MAP_FAILED) {
            posix_madvise(address, expected, POSIX_MADV_WILLNEED);
            mapped = address;
            data = static_cast<const char *>(address);
            size = expected;
            return Status::Ok;
        }
    }
    // Reads no more than was measured, even from a file that grows meanwhile.
    copy.reset(new char[expected + 1]);
    data = copy.get();
    if (!file.readAt(0, copy.get(), expected)) {
        setCause(cause);
        release();
        return Status::Unreadable;
    }
    size = expected;
    return Status::Ok;
}

TranslationText::Status TranslationText::load(const std::string &path, std::string *cause)
{
    TranslationFile file;
    const Status opened = file.open(path, cause);
    if (opened != Status::Ok)
        return opened;
    return load(file, nullptr, cause);
}

TranslationText::Status TranslationText::load(const TranslationFile &file, std::shared_ptr<const LineMap> lines,
                                              std::string *cause)
{
    const Status status = read(file, cause);
    if (status != Status::Ok)
        return status;
    if (!lines) {
        // Found in the text now in memory, by the same rule as a scan of the file.
        LineScanner scanner(file.headerEnd());
        scanner.feed(data + file.headerEnd(), size - file.headerEnd());
        lines = std::make_shared<const LineMap>(scanner.finish());
    }
    if (lines->lineCount() > 0 && lines->lineStart(lines->lineCount()) > size) {
        release();
        return Status::Unreadable;
    }
    lineMap = std::move(lines);
    return Status::Ok;
}

} // namespace engine
