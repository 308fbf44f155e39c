// A window's results page listing every verse found in the whole Bible, as the
// scope entry "Цялата Библия <N>" of the search menu lists them after a search:
// the search run, the page filled with the result lines and the words marked by
// the highlighter, on the offscreen platform. The words are chosen for the size of
// the list (KJV): "earth" is in 949 verses, "in" (any part of a word) in 22,039,
// "the" in 28,017. Beside the long page, in the same loop, its floor: the same
// lines set into a bare QTextDocument of the view's width and laid out; and find in
// page on the long page, with the same floor beside it.

#include "benchdata.h"
#include "benchratios.h"

#include "core/searchengine.h"
#include "core/translationcatalogue.h"
#include "core/windowstate.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainwindow.h"
#include "window/outputcontroller.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// A window showing the results page of `word` in translation.1, with `count`
// translations in the catalogue.
MainWindow *searchedWindow(const char *word, int count = 1)
{
    MainWindow *window = BenchData::openWindow(count);
    SearchBooksMenu *menu = window->searchMenu();
    menu->selectSearchTr(0);
    menu->setSearchOptions({0, 1, 1});
    window->searchEdit()->setText(QString::fromUtf8(word));
    menu->SlotSearchGo();
    menu->SlotAllTestament();
    return window;
}

void layOutToTheEnd(QTextDocument *page)
{
    benchmark::DoNotOptimize(page->documentLayout()->documentSize());
    QApplication::processEvents();
}

enum class Layout { Filled, LaidOut, LaidOutBesideFloor };

// LaidOut: also lay the whole page out and let the window paint it, as before the
// user can scroll to its end. LaidOutBesideFloor: the same, each time followed by
// its floor (the same lines in a bare document), so that the machine's drift
// touches both alike; the time reported is the page's.
void BM_ResultsPage(benchmark::State &state, const char *word, Layout layout, int count, const char *label)
{
    MainWindow *window = searchedWindow(word, count);
    SearchBooksMenu *menu = window->searchMenu();
    QTextDocument *page = window->textView()->document();
    // The floor's lines, only where a floor runs: held through the loop, they would
    // count in the peak memory taken of this step.
    const QString lines = layout == Layout::LaidOutBesideFloor ? page->toPlainText() : QString();
    const qreal width = page->textWidth();
    const QFont font = page->defaultFont();
    StepBesideAnchor timers(QStringLiteral("BM_ResultsPage/") + QLatin1String(label),
                            QStringLiteral("BM_ResultsPage_floor/") + QLatin1String(label));
    for (auto _ : state) {
        timers.step([&] {
            menu->SlotAllTestament();
            if (layout != Layout::Filled)
                layOutToTheEnd(page);
        });
        if (layout == Layout::LaidOutBesideFloor)
            timers.anchor([&] { BenchData::layOutBare(lines, Qt::PlainText, width, font); });
        timers.endIteration(state);
    }
    timers.record(state);
    // Each result line is followed by the empty line of the verse's own line break.
    state.counters["paragraphs"] = page->blockCount();
    delete window;
}
BENCHMARK_CAPTURE(BM_ResultsPage, filled_949_lines, "earth", Layout::Filled, 1, "filled_949_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ResultsPage, filled_22039_lines, "in", Layout::Filled, 1, "filled_22039_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ResultsPage, laid_out_949_lines, "earth", Layout::LaidOut, 1, "laid_out_949_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ResultsPage, laid_out_22039_lines, "in", Layout::LaidOutBesideFloor, 1, "laid_out_22039_lines")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// With ten translations in the catalogue: run alone under /usr/bin/time -v for the
// peak memory of the reader on its longest page.
BENCHMARK_CAPTURE(BM_ResultsPage, laid_out_28017_lines_10_translations, "the", Layout::LaidOut, 10,
                  "laid_out_28017_lines_10_translations")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The memory anchor of the longest page: a bare QTextBrowser of the reader window's
// size shown with the same lines, laid out to the end (run alone under
// /usr/bin/time -v). The lines come from the search alone: a reader window built
// to find them would leave its own memory in the process's peak.
void BM_BareBrowser(benchmark::State &state, const char *word)
{
    QList<TranslationEntry> translations =
        TranslationCatalogue::scanApplicationDir(BenchData::appDirWith(1), BenchData::canon());
    std::optional<SearchRequest> request =
        SearchRequest::parse(QString::fromUtf8(word), engine::Mode::Part, engine::Logic::All, engine::Case::Ignored);
    request->translation = &translations.first();
    const QString lines = SearchEngine::search(*request).lines();
    TranslationCatalogue::closeAll(translations);

    QTextBrowser browser;
    browser.resize(WindowState::DefaultSize);
    browser.show();
    for (auto _ : state) {
        browser.setPlainText(lines);
        layOutToTheEnd(browser.document());
    }
    state.counters["paragraphs"] = browser.document()->blockCount();
}
BENCHMARK_CAPTURE(BM_BareBrowser, laid_out_28017_lines, "the")->Unit(benchmark::kMillisecond)->UseRealTime();

// Find in page (Ctrl+F, "lord") on the long results page, until the window has
// painted its first screen; Qt lays out the rest in steps afterwards.
void BM_FindInResults(benchmark::State &state, const char *word)
{
    MainWindow *window = searchedWindow(word);
    QTextDocument *page = window->textView()->document();
    layOutToTheEnd(page);
    const QString lines = page->toPlainText();
    const qreal width = page->textWidth();
    const QFont font = page->defaultFont();
    StepBesideAnchor timers(QStringLiteral("BM_FindInResults/22039_lines"),
                            QStringLiteral("BM_ResultsPage_floor/for_find_22039_lines"));
    for (auto _ : state) {
        timers.step([&] {
            window->output()->SlotFindGo(QStringLiteral("lord"), Qt::CaseInsensitive);
            QApplication::processEvents();
        });
        // The next find starts from a page laid out to the end, as a reader's does.
        layOutToTheEnd(page);
        timers.anchor([&] { BenchData::layOutBare(lines, Qt::PlainText, width, font); });
        timers.endIteration(state);
    }
    timers.record(state);
    delete window;
}
BENCHMARK_CAPTURE(BM_FindInResults, 22039_lines, "in")->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
