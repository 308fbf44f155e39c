// The reader's search over the whole Bible of translation.1 (KJV from
// prepare-data.sh), for one query of each kind the search entry offers: the words
// become a request as the search entry makes it, and the result lines the text
// the results page lists.

#include "benchdata.h"

#include "core/searchengine.h"
#include "core/translationcatalogue.h"
#include "engine/search.h"

#include <benchmark/benchmark.h>

namespace {

struct Query {
    const char *words;
    quint8 mode;  // 1 part of a word, 2 root, 3 exact word, 4 wildcard
    quint8 logic; // 1 all words, 2 any word
    int caseSensitivity;
};

void BM_Search(benchmark::State &state, const Query &query)
{
    QList<TranslationEntry> translations =
        TranslationCatalogue::scanApplicationDir(BenchData::appDirWith(1), BenchData::canon());
    std::optional<SearchRequest> request =
        SearchRequest::parse(QString::fromUtf8(query.words), engine::Mode(query.mode), engine::Logic(query.logic),
                             engine::Case(query.caseSensitivity));
    request->translation = &translations.first();
    int found = 0;
    for (auto _ : state) {
        const SearchResult result = SearchEngine::search(*request);
        found = result.found();
        benchmark::DoNotOptimize(result.lines());
        benchmark::DoNotOptimize(result.statistics());
    }
    state.counters["found"] = found;
    TranslationCatalogue::closeAll(translations);
}

#define LUMARIS_SEARCH(name, ...)                                                                                      \
    BENCHMARK_CAPTURE(BM_Search, name, Query{__VA_ARGS__})->Unit(benchmark::kMillisecond)->UseRealTime()

LUMARIS_SEARCH(common_word, "lord", 1, 1, 0);
LUMARIS_SEARCH(common_word_case, "LORD", 1, 1, 1);
LUMARIS_SEARCH(very_common_word, "the", 1, 1, 0);
LUMARIS_SEARCH(rare_word, "Methuselah", 1, 1, 0);
LUMARIS_SEARCH(rare_word_case, "Methuselah", 1, 1, 1);
LUMARIS_SEARCH(root, "bless", 2, 1, 0);
LUMARIS_SEARCH(root_case, "bless", 2, 1, 1);
LUMARIS_SEARCH(exact_word, "love", 3, 1, 0);
LUMARIS_SEARCH(exact_word_case, "love", 3, 1, 1);
LUMARIS_SEARCH(wildcard, "b?ess*", 4, 1, 0);
LUMARIS_SEARCH(wildcard_case, "b?ess*", 4, 1, 1);
LUMARIS_SEARCH(two_words_all, "faith hope", 1, 1, 0);
LUMARIS_SEARCH(two_words_any, "faith hope", 1, 2, 0);
LUMARIS_SEARCH(two_words_all_case, "faith hope", 1, 1, 1);
LUMARIS_SEARCH(two_words_any_case, "faith hope", 1, 2, 1);

} // namespace

namespace {

// The same queries through the engine below core, on the UTF-8 bytes of the file
// read once (the file is read in each run, as the command-line search reads it).
void BM_EngineSearch(benchmark::State &state, const Query &query)
{
    const std::string path = BenchData::files().first().toStdString();
    engine::Request request;
    request.query = engine::parseQuery(query.words, engine::Mode(query.mode));
    request.logic = engine::Logic(query.logic);
    request.caseMode = engine::Case(query.caseSensitivity);
    int found = 0;
    for (auto _ : state) {
        engine::TranslationText text;
        text.load(path);
        const engine::Result result = engine::search(text, request);
        found = result.found;
        benchmark::DoNotOptimize(result.hits.data());
    }
    state.counters["found"] = found;
}

#define LUMARIS_ENGINE_SEARCH(name, ...)                                                                               \
    BENCHMARK_CAPTURE(BM_EngineSearch, name, Query{__VA_ARGS__})->Unit(benchmark::kMillisecond)->UseRealTime()

LUMARIS_ENGINE_SEARCH(common_word, "lord", 1, 1, 0);
LUMARIS_ENGINE_SEARCH(very_common_word, "the", 1, 1, 0);
LUMARIS_ENGINE_SEARCH(rare_word, "Methuselah", 1, 1, 0);
LUMARIS_ENGINE_SEARCH(root, "bless", 2, 1, 0);
LUMARIS_ENGINE_SEARCH(exact_word, "love", 3, 1, 0);
LUMARIS_ENGINE_SEARCH(wildcard, "b?ess*", 4, 1, 0);
LUMARIS_ENGINE_SEARCH(two_words_any, "faith hope", 1, 2, 0);

} // namespace
