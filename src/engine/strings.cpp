/*
 * Builds a new string from the text between matches plus the replacements, then moves it into
 * `text`. Each search resumes after the previous match, so matches never overlap.
 */
#include "strings.h"

namespace engine {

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

} // namespace engine
