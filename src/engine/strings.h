#pragma once

#include <string>
#include <string_view>

namespace engine {

// Replaces every occurrence of `from` in `text`, left to right; what a replacement
// brings is not looked at again.
void replaceAll(std::string &text, std::string_view from, std::string_view to);

} // namespace engine
