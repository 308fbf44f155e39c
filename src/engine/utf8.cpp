#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace engine::utf8 {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool isContinuation(std::string_view text, std::size_t i)
{
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

unsigned char byteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

} // namespace

std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const unsigned lead = byteAt(text, i);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(text, i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!isContinuation(text, i + 1) || !isContinuation(text, i + 2))
            return 0;
        const unsigned u = ((lead & 0x0F) << 12) | ((byteAt(text, i + 1) & 0x3F) << 6) | (byteAt(text, i + 2) & 0x3F);
        return u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!isContinuation(text, i + 1) || !isContinuation(text, i + 2) || !isContinuation(text, i + 3))
            return 0;
        const unsigned u = ((lead & 0x07) << 18) | ((byteAt(text, i + 1) & 0x3F) << 12) |
                           ((byteAt(text, i + 2) & 0x3F) << 6) | (byteAt(text, i + 3) & 0x3F);
        return u < 0x10000 || u > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

std::size_t firstInvalid(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // A search checks the whole file before it matches a line, so this loop runs
        // over all of it. Runs of ASCII go eight bytes at a time, and 64 at a time
        // once eight have passed: Latin text is long runs of ASCII, while Cyrillic
        // has a letter of two bytes every few bytes and never gets that far.
        constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
        while (size - i >= 8) {
            std::uint64_t block;
            std::memcpy(&block, text.data() + i, 8);
            if (block & kHighBits)
                break;
            i += 8;
            while (size - i >= 64) {
                std::uint64_t words[8];
                std::memcpy(words, text.data() + i, sizeof words);
                const std::uint64_t any =
                    (words[0] | words[1]) | (words[2] | words[3]) | (words[4] | words[5]) | (words[6] | words[7]);
                if (any & kHighBits)
                    break;
                i += 64;
            }
        }
        if (i >= size)
            break;
        const std::size_t length = sequenceLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return npos;
}

void appendDecoded(std::string &out, std::string_view text)
{
    std::size_t i = startsWithByteOrderMark(text) ? 3 : 0;
    while (i < text.size()) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
}

std::size_t utf16Length(std::string_view valid)
{
    std::size_t units = 0;
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        // Every lead byte is one unit; a four-byte sequence is a surrogate pair.
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace engine::utf8
