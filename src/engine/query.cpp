#include "query.h"

#include "utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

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

// Splits at every match of a separator expression, skipping empty pieces.
std::vector<std::string> split(const std::string &text, const char *separator)
{
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    const std::unique_ptr<pcre2_code, CodeDeleter> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(separator),
                                                                      PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP,
                                                                      &errorCode, &errorOffset, nullptr));
    const std::unique_ptr<pcre2_match_data, DataDeleter> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    std::vector<std::string> pieces;
    std::size_t from = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    for (;;) {
        const int rc = pcre2_match(code.get(), subject, text.size(), from, PCRE2_NO_UTF_CHECK, data.get(), nullptr);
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

bool splitsAtNonWord(Mode mode)
{
    return mode == Mode::Root || mode == Mode::Exact;
}

// The wildcard word as an expression (see QueryWord).
std::string wildcardExpression(const std::string &word)
{
    std::string expression;
    for (std::size_t i = 0; i < word.size();) {
        const char c = word[i];
        if (c == '*') {
            expression += WordClass;
            expression += '*';
            while (i < word.size() && word[i] == '*')
                ++i;
        } else if (c == '?') {
            expression += WordClass;
            ++i;
        } else if (c == '\\') {
            const std::size_t next = i + 1;
            if (next >= word.size() || word[next] == '*' || word[next] == '?') {
                expression += "\\\\";
                ++i;
            } else {
                const std::size_t end = utf8::nextCharacter(word, next);
                expression.append(word, i, end - i);
                i = end;
            }
        } else {
            ++i;
            expression += c;
        }
    }
    return expression;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
        result.append(text, at, found - at);
        result += to;
    }
    result.append(text, at, std::string::npos);
    text = std::move(result);
}

// How the statistics have always named a word: from the written-out expression of
// the reader's first versions, "\W" dropped, "\w*" shown as "*" and "\w" as "?".
std::string shownForm(const std::string &word, Mode mode)
{
    std::string written = word;
    if (mode == Mode::Wildcard) {
        replaceAll(written, "*", "\\w*");
        replaceAll(written, "?", "\\w");
    }
    if (mode != Mode::Part)
        written = "\\W" + written + (mode == Mode::Root ? "" : "\\W");
    replaceAll(written, "\\W", "");
    replaceAll(written, "\\w*", "*");
    replaceAll(written, "\\w", "?");
    return written;
}

} // namespace

bool Query::isLocal() const
{
    if (mode != Mode::Wildcard)
        return true;
    // Word characters, "*" and "?" only: nothing that looks past the line or at its ends.
    static const std::string local = std::string("^(?:") + WordClass + "|[*?])+$";
    for (const QueryWord &word : words) {
        if (split(word.typed, local.c_str()).size() != 0)
            return false;
    }
    return true;
}

Query parseQuery(std::string_view text, Mode mode)
{
    Query query;
    query.mode = mode;
    std::string decoded;
    utf8::appendDecoded(decoded, text);
    if (mode == Mode::Wildcard && decoded == "*")
        return query;
    const std::vector<std::string> typed = split(decoded, splitsAtNonWord(mode) ? "[^\\p{L}\\p{M}\\p{N}_]+" : "\\s+");
    for (const std::string &word : typed) {
        QueryWord entry;
        entry.typed = word;
        entry.shown = shownForm(word, mode);
        switch (mode) {
        case Mode::Part:
        case Mode::Root:
            entry.expression = word;
            break;
        case Mode::Exact:
            entry.expression = word + NonWordClass;
            break;
        case Mode::Wildcard:
            entry.expression = wildcardExpression(word) + NonWordClass;
            break;
        }
        query.words.push_back(std::move(entry));
    }
    return query;
}

} // namespace engine
