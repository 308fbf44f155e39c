#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the reader's text decoder sees it: every byte that does not begin a
// well-formed sequence (overlong forms, surrogates and code points past U+10FFFF
// included) stands for one U+FFFD, and a byte order mark at the start of a line is
// dropped.
namespace engine::utf8 {

constexpr std::size_t npos = std::string_view::npos;

// Length of the well-formed sequence at text[i], or 0 when the byte there begins none.
std::size_t sequenceLength(std::string_view text, std::size_t i);

// Position of the first byte that begins no well-formed sequence, or npos.
std::size_t firstInvalid(std::string_view text);

// Inline: a search asks it of every line.
inline bool startsWithByteOrderMark(std::string_view text)
{
    return text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF';
}

// The text as the decoder reads it, in well-formed UTF-8: a leading byte order mark
// dropped and U+FFFD (EF BF BD) for each invalid byte.
void appendDecoded(std::string &out, std::string_view text);

// Number of UTF-16 units of well-formed UTF-8 text.
std::size_t utf16Length(std::string_view valid);

// Position of the character after the one at i, in well-formed UTF-8.
inline std::size_t nextCharacter(std::string_view valid, std::size_t i)
{
    ++i;
    while (i < valid.size() && (static_cast<unsigned char>(valid[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

} // namespace engine::utf8
