#pragma once

#include "canon.h"
#include "query.h"
#include "translationfile.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The books a search covers, as the reader's scope entries offer them: the whole
// Bible, one testament or one book.
class SearchScope
{
public:
    enum class Kind : std::uint8_t { WholeBible, OldTestament, NewTestament, Book };

    static SearchScope wholeBible() { return SearchScope(Kind::WholeBible, 0); }
    static SearchScope oldTestament() { return SearchScope(Kind::OldTestament, 0); }
    static SearchScope newTestament() { return SearchScope(Kind::NewTestament, 0); }
    // A code outside 1..77 gives a scope that holds no book.
    static SearchScope ofBook(int book) { return SearchScope(Kind::Book, isValidBook(book) ? book : 0); }
    // The command line's words: "bible", "ot", "nt", a book code or any book name the
    // reader takes in a typed reference ("Йн", "1 Кор", "John"); nothing for any
    // other word, or for a name several books begin with.
    static std::optional<SearchScope> fromWord(std::string_view word);

    Kind kind() const { return scopeKind; }
    // The book of a one-book scope, else 0.
    int book() const { return scopeKind == Kind::Book ? bookCode : 0; }
    // The first and last book in scope; 0 and -1 when it holds none.
    int firstBook() const;
    int lastBook() const;
    bool contains(int book) const { return book >= firstBook() && book <= lastBook(); }
    // How the statistics name it: "цялата Библия", "Стария Завет", "Новия Завет" or
    // "книгата <full name>".
    std::string name() const;

    bool operator==(const SearchScope &other) const { return scopeKind == other.scopeKind && book() == other.book(); }
    bool operator!=(const SearchScope &other) const { return !(*this == other); }

private:
    SearchScope(Kind kind, int book)
        : scopeKind(kind)
        , bookCode(book)
    {
    }

    Kind scopeKind;
    int bookCode;
};

struct Request {
    Query query;
    Logic logic = Logic::All;
    Case caseMode = Case::Ignored;
    SearchScope scope = SearchScope::wholeBible();
    // Whether to count the occurrences of each word in the verses found.
    bool countOccurrences = true;
};

// One verse found. `text` is the verse line as searched: the file's own bytes
// (line break included) where the line needed no change, else a copy with the
// markup removed and invalid bytes read as U+FFFD.
struct Hit {
    int line = 0; // 0..LineCount - 1
    int book = 0;
    int chapter = 0; // in the translation's numbering
    std::string_view text;
};

enum class SearchStatus {
    Ok,
    // An expression ran past the match limit: "Запитването е твърде сложно!".
    TooComplex,
};

struct Result {
    SearchStatus status = SearchStatus::Ok;
    int found = 0;
    // Verse lines searched: those in scope that the translation has (lines of five
    // characters or fewer, line break included, stand for missing verses).
    int searched = 0;
    std::array<int, BookCount> bookHits{};
    std::array<int, 2> testamentHits{}; // Old, New
    // Per query word: its occurrences in the verses found; occurrences may overlap.
    // Zeros unless the request asked for them.
    std::vector<long long> occurrences;
    // Every verse found, in canon order, unless a sink took them one by one.
    std::vector<Hit> hits;
    // The text of hits whose line was changed (see Hit).
    std::deque<std::string> rewritten;
};

// Called for each verse found, in canon order; `text` lives only during the call.
using HitSink = std::function<void(const Hit &)>;

// Searches one translation in one pass over the lines in scope. Markup (from a "<"
// to the next ">") is removed before a line is matched or shown. Logic All needs
// every word in a verse, Any one of them; an expression that is not valid matches
// nothing. Hits stay valid as long as `text` and the result do.
Result search(const TranslationText &text, const Request &request, const HitSink &sink = {});

// Removes markup in place: from the first "<" to the first ">", while both exist
// and the ">" follows the "<". A stray ">" before the first tag stops it.
void stripTags(std::string &line);

} // namespace engine
