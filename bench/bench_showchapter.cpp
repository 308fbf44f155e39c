// Showing Psalm 119 in a window, as a click in the books tree does: the chapter
// rendered, set into the text view, highlighted and painted once.

#include "benchdata.h"

#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr quint8 kPsalm = 119;

void BM_ShowPsalm119(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchData::showFirstTranslations(count);
    // The last shown window deletes the model, as in the reader.
    auto *model = new MainObject(BenchData::appDirWith(count));
    auto *window = new MainWindow(model);
    model->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        window->showChapter(1, CanonTables::PsalmsBook, kPsalm, 1);
        QApplication::processEvents();
    }
    delete window;
}
BENCHMARK(BM_ShowPsalm119)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
