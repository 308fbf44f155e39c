#pragma once

#include <string>
#include <string_view>
#include <vector>

// The book names a reader may type, for the reader's typed references and
// lumaris-search's --scope alike: the canon's full and short names, the usual
// Bulgarian and English abbreviations and longer titles. One table, so that a
// name the one understands the other does too.
namespace engine {

// Book codes (1..77) a typed name could mean, in canon order when it is a
// beginning of several: one when it is unambiguous, none when unknown. Case,
// dots, spaces and other punctuation do not count («1 кор.», «1Кор», «Йн»).
std::vector<int> booksMatching(std::string_view name);

// The form names are compared in (UTF-8): lower-case letters and digits only.
// Latin and Cyrillic letters are folded to lower case; other letters are kept as
// they are; an invalid byte is dropped.
std::string bookKey(std::string_view text);

} // namespace engine
