#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The query rules: how the text of a search box becomes the patterns of a search.
namespace engine {

enum class Mode : std::uint8_t { Part = 1, Root = 2, Exact = 3, Wildcard = 4 };
enum class Logic : std::uint8_t { All = 1, Any = 2 };
enum class Case : std::uint8_t { Ignored = 0, Kept = 1 };

// A word character: a letter, mark or digit of any script, or "_". Written out,
// because the expression library's "\w" leaves the combining marks out.
extern const char WordClass[];
extern const char NonWordClass[];

// Steps the expression library may take on one line. The slowest real wildcard
// queries on whole Bibles need about 2,000; a query that needs more is refused as
// too complex instead of freezing the reader.
constexpr std::uint32_t LineMatchLimit = 20'000;

// The most a query may hold, for the reader's search box and lumaris-search alike:
// characters as the decoder reads them, and words as the mode splits the text. A
// text past either is refused before anything is compiled or searched, so that no
// pasted page holds the reader for seconds; a real query needs a fraction of it.
constexpr std::size_t MaxQueryCharacters = 1000;
constexpr std::size_t MaxQueryWords = 100;

// What the reader and lumaris-search say of such a text (plain text).
std::string tooLongMessage();

// The expression with every "\w" and "\W" written out as the word classes. Every
// other backslash escapes the character after it, which is kept as it is, so "\\W"
// is still a backslash followed by "W".
std::string spelledOut(std::string_view expression);

// One word of a query and the expression searched for it (UTF-8).
//
// Part: the word is plain text. Root: a word that starts the text after a
// non-word character. Exact: a whole word between non-word characters. Wildcard:
// like Exact, with "*" for any run of word characters (a run of stars counts as
// one) and "?" for one; every other character, ASCII signs included, is matched
// as typed. A lone run of stars is no query.
//
// `expression` is what follows the leading non-word character of the modes other
// than Part; it is searched with that character looked behind, so that the
// expression library can look for the first letter.
struct QueryWord {
    std::string typed;
    std::string expression;
    // The word as the reader's highlighter marks it: the expression in its short
    // form, "\w" and "\W" standing for the word classes, the non-word characters
    // around it included ("\Wбл\wг\w*\W").
    std::string pattern;
    // How the statistics name the word.
    std::string shown;
};

struct Query {
    Mode mode = Mode::Part;
    std::vector<QueryWord> words;
    // The text ran past MaxQueryCharacters or MaxQueryWords: no word was taken.
    bool tooLong = false;

    bool isEmpty() const { return words.empty(); }
    // Whether every word's expression can match only inside one line and only on
    // what the line holds, so that the whole text may be searched at once for lines
    // worth a closer look.
    bool isLocal() const;
};

// Part and Wildcard split the text at white space, Root and Exact at every run of
// non-word characters. Empty when the text holds no word, or is exactly "*" in
// Wildcard mode. Invalid UTF-8 is read as the reader's decoder reads it. A text
// past the bound above gives a query without words that says it is too long; it
// costs no more than the bound to find that out, however long the text.
Query parseQuery(std::string_view text, Mode mode);

} // namespace engine
