// Start-up to the first shown chapter, as main() does it: the model scans the
// translations folder, the first window restores its state, shows its chapter (all
// translations side by side) and is painted once. The application object is made
// once for the whole program and is not counted, nor are the icons (compiled into
// the reader only). The anchor is a bare QMainWindow holding a QTextBrowser, shown
// and painted the same way.

#include "benchdata.h"
#include "benchratios.h"

#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

namespace {

void BM_StartUp(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString appDir = BenchData::appDirWith(count);
    BenchData::showFirstTranslations(count);
    RatioTimer timer(QStringLiteral("BM_StartUp/%1").arg(count));
    for (auto _ : state) {
        timer.start();
        auto *model = new MainObject(appDir);
        auto *window = new MainWindow(model);
        model->incrementWindowCount();
        window->readSettingsAndShow();
        window->show();
        QApplication::processEvents();
        timer.pause();

        state.PauseTiming();
        if (model->translations.size() != count)
            state.SkipWithError("a translation file was not accepted");
        // The last shown window takes the model with it.
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    timer.record(state);
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUp_bare_window(benchmark::State &state)
{
    RatioTimer timer(QStringLiteral("BM_StartUp_bare_window"));
    for (auto _ : state) {
        timer.start();
        auto *window = new QMainWindow;
        window->setCentralWidget(new QTextBrowser(window));
        window->show();
        QApplication::processEvents();
        timer.pause();

        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    timer.record(state);
}
BENCHMARK(BM_StartUp_bare_window)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
