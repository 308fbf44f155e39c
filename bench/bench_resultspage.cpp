// A window's results page listing every verse found in the whole Bible, as the
// scope entry "Цялата Библия <N>" of the search menu lists them after a search:
// the search run, the page filled with the result lines and the words marked by
// the highlighter, on the offscreen platform. The words are chosen for the size of
// the list (KJV): "earth" is in 949 verses, "in" (any part of a word) in 22,039.

#include "benchdata.h"

#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// laidOut: also lay the whole page out and let the window paint it, as before the
// user can scroll to its end.
void BM_ResultsPage(benchmark::State &state, const char *word, bool laidOut)
{
    // The last shown window deletes the model, as in the reader.
    auto *model = new MainObject(BenchData::appDirWith(1));
    auto *window = new MainWindow(model);
    model->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    QApplication::processEvents();

    SearchBooksMenu *menu = window->searchMenu();
    menu->selectSearchTr(0);
    menu->setSearchOptions(0, 1, 1);
    window->searchEdit()->setText(QString::fromUtf8(word));
    menu->SlotSearchGo();
    QTextDocument *page = window->textView()->document();
    for (auto _ : state) {
        menu->SlotAllTestament();
        if (laidOut) {
            benchmark::DoNotOptimize(page->documentLayout()->documentSize());
            QApplication::processEvents();
        }
    }
    // Each result line is followed by the empty line of the verse's own line break.
    state.counters["paragraphs"] = page->blockCount();
    delete window;
}
BENCHMARK_CAPTURE(BM_ResultsPage, filled_949_lines, "earth", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ResultsPage, filled_22039_lines, "in", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ResultsPage, laid_out_949_lines, "earth", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ResultsPage, laid_out_22039_lines, "in", true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
