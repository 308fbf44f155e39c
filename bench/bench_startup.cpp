// Start-up to the first shown chapter, as main() does it: the model scans the
// translations folder (three files), the first window restores its state, shows
// its chapter (all three translations side by side) and is painted once. The
// application object is made once for the whole program and is not counted, nor
// are the icons (compiled into the reader only).

#include "benchdata.h"

#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTranslations = 3;

void BM_StartUp(benchmark::State &state)
{
    const QString appDir = BenchData::appDirWith(kTranslations);
    BenchData::showFirstTranslations(kTranslations);
    for (auto _ : state) {
        auto *model = new MainObject(appDir);
        auto *window = new MainWindow(model);
        model->incrementWindowCount();
        window->readSettingsAndShow();
        window->show();
        QApplication::processEvents();

        state.PauseTiming();
        if (model->translations.size() != kTranslations)
            state.SkipWithError("a translation file was not accepted");
        // The last shown window takes the model with it.
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
