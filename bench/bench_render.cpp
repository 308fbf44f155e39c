// Composing the page of Psalm 119, the longest chapter, in one and in several
// translations side by side.

#include "benchdata.h"

#include "core/chapterrenderer.h"
#include "core/translationcatalogue.h"

#include <QBitArray>

#include <benchmark/benchmark.h>

namespace {

constexpr quint8 kPsalm = 119;

// Times only the composing of the page, with no window, view or layout; the page kept after the
// loop gives the page_chars counter.
void BM_RenderPsalm119(benchmark::State &state)
{
    const int count = int(state.range(0));
    QList<TranslationEntry> translations =
        TranslationCatalogue::scanApplicationDir(BenchData::appDirWith(count), BenchData::canon());
    // The renderer reads the same folder as the scan above, since appDirWith returns the cached
    // folder for the same count.
    const ChapterRenderer renderer(BenchData::canon(), translations, BenchData::appDirWith(count));
    // MaxFiles bits with the first count set: count 5 shows translations 1 to 5 side by side.
    QBitArray activeTrs(TranslationCatalogue::MaxFiles);
    activeTrs.fill(true, 0, count);
    QString title;
    QString html;
    for (auto _ : state) {
        renderer.render(activeTrs, Numbering::Protestant, CanonTables::PsalmsBook, kPsalm, title, html);
        benchmark::DoNotOptimize(html);
    }
    // html holds the page from the last iteration; its size is in UTF-16 code units.
    state.counters["page_chars"] = double(html.size());
    TranslationCatalogue::closeAll(translations);
}
BENCHMARK(BM_RenderPsalm119)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
