#include "query.h"

#include "strings.h"
#include "utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

const char WordClass[] = "[\\p{L}\\p{M}\\p{N}_]";
const char NonWordClass[] = "[^\\p{L}\\p{M}\\p{N}_]";

namespace {

struct CodeDeleter {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct DataDeleter {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};

using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

// The separators are compiled once for every query: compiled code is only read
// while it matches, so one serves any number of matches, each with its own data.
Code compile(const std::string &expression)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    return Code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), PCRE2_UTF | PCRE2_UCP,
                              &errorCode, &errorOffset, nullptr));
}

// Splits at every match of a separator expression, skipping empty pieces.
std::vector<std::string> split(const std::string &text, const pcre2_code *separator)
{
    const std::unique_ptr<pcre2_match_data, DataDeleter> data(pcre2_match_data_create_from_pattern(separator, nullptr));
    std::vector<std::string> pieces;
    std::size_t from = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    for (;;) {
        const int rc = pcre2_match(separator, subject, text.size(), from, PCRE2_NO_UTF_CHECK, data.get(), nullptr);
        const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
        const std::size_t end = rc > 0 ? ovector[0] : text.size();
        if (end > from)
            pieces.push_back(text.substr(from, end - from));
        if (rc <= 0)
            break;
        from = ovector[1];
    }
    return pieces;
}

// Whether the text holds more than `limit` characters as the decoder reads them (a
// byte that begins no sequence is one character). Counting stops past the limit,
// so a text of any length costs no more than the limit.
bool longerThan(std::string_view text, std::size_t limit)
{
    std::size_t characters = 0;
    for (std::size_t i = utf8::startsWithByteOrderMark(text) ? 3 : 0; i < text.size();
         i += std::max<std::size_t>(1, utf8::sequenceLength(text, i))) {
        if (++characters > limit)
            return true;
    }
    return false;
}

bool splitsAtNonWord(Mode mode)
{
    return mode == Mode::Root || mode == Mode::Exact;
}

bool isAsciiSign(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && !std::isalnum(u) && c != '_';
}

// The wildcard word with "*" as "\w*" (a run of stars as one) and "?" as "\w";
// every other ASCII sign is escaped, so it is matched as typed and no text (a
// trailing backslash above all) can reach into what surrounds the word.
std::string wildcardPattern(const std::string &word)
{
    std::string pattern;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '*') {
            if (i == 0 || word[i - 1] != '*')
                pattern += "\\w*";
        } else if (c == '?') {
            pattern += "\\w";
        } else {
            if (isAsciiSign(c))
                pattern += '\\';
            pattern += c;
        }
    }
    return pattern;
}

// The word in the short form of its expression: "\W" before a root, around an
// exact word and around a wildcard pattern.
std::string shortPattern(const std::string &word, Mode mode)
{
    switch (mode) {
    case Mode::Part:
        return word;
    case Mode::Root:
        return "\\W" + word;
    case Mode::Exact:
        return "\\W" + word + "\\W";
    case Mode::Wildcard:
        break;
    }
    return "\\W" + wildcardPattern(word) + "\\W";
}

// How the statistics have always named a word: its short pattern with "\W"
// dropped, "\w*" shown as "*" and "\w" as "?".
std::string shownForm(std::string pattern)
{
    replaceAll(pattern, "\\W", "");
    replaceAll(pattern, "\\w*", "*");
    replaceAll(pattern, "\\w", "?");
    return pattern;
}

} // namespace

std::string spelledOut(std::string_view pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '\\' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char next = pattern[++i];
        if (next == 'w') {
            out += WordClass;
        } else if (next == 'W') {
            out += NonWordClass;
        } else {
            out += '\\';
            out += next;
        }
    }
    return out;
}

std::string tooLongMessage()
{
    return "Търсеният текст е твърде дълъг: до " + std::to_string(MaxQueryCharacters) + " знака и " +
           std::to_string(MaxQueryWords) + " думи.";
}

bool Query::isLocal() const
{
    if (mode != Mode::Wildcard)
        return true;
    // Word characters, "*" and "?" only: nothing that looks past the line or at its ends.
    static const Code local = compile(std::string("^(?:") + WordClass + "|[*?])+$");
    for (const QueryWord &word : words) {
        if (split(word.typed, local.get()).size() != 0)
            return false;
    }
    return true;
}

Query parseQuery(std::string_view text, Mode mode)
{
    Query query;
    query.mode = mode;
    if (longerThan(text, MaxQueryCharacters)) {
        query.tooLong = true;
        return query;
    }
    std::string decoded;
    utf8::appendDecoded(decoded, text);
    static const Code nonWordRun = compile(std::string(NonWordClass) + "+");
    static const Code whiteSpace = compile("\\s+");
    const std::vector<std::string> typed = split(decoded, splitsAtNonWord(mode) ? nonWordRun.get() : whiteSpace.get());
    if (typed.size() > MaxQueryWords) {
        query.tooLong = true;
        return query;
    }
    // A lone run of stars would list every verse.
    if (mode == Mode::Wildcard && typed.size() == 1 && typed.front().find_first_not_of('*') == std::string::npos)
        return query;
    for (const std::string &word : typed) {
        QueryWord entry;
        entry.typed = word;
        entry.pattern = shortPattern(word, mode);
        entry.shown = shownForm(entry.pattern);
        switch (mode) {
        case Mode::Part:
        case Mode::Root:
            entry.expression = word;
            break;
        case Mode::Exact:
            entry.expression = word + NonWordClass;
            break;
        case Mode::Wildcard:
            entry.expression = spelledOut(wildcardPattern(word)) + NonWordClass;
            break;
        }
        query.words.push_back(std::move(entry));
    }
    return query;
}

} // namespace engine
