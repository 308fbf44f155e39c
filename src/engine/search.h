#pragma once

#include "canon.h"
#include "query.h"
#include "translationfile.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The books a search covers: it runs from the first book in scope up to the first
// book after it that is not (the reader's scopes are one book, a testament or the
// whole Bible).
struct Scope {
    std::array<bool, BookCount> books{};

    static Scope range(int firstBook, int lastBook);
    static Scope wholeBible() { return range(1, BookCount); }
    int firstBook() const;
};

struct Request {
    Query query;
    Logic logic = Logic::All;
    Case caseMode = Case::Ignored;
    Scope scope = Scope::wholeBible();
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
    int firstBook = 0; // 0 when the scope holds no book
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
