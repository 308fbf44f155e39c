// Start-up, whole process, from exec to the first painted window. The reader side
// is this program started again as a child (runStartUpChild): it starts as the
// reader's program does, with 3 or 10 translations shown side by side, and ends
// the moment its text view has been painted. The anchor is lumaris-bare-window, a
// bare QMainWindow holding a QTextBrowser, as large as the reader's first window,
// which ends the same way; the two start in turn, so that the machine's drift
// touches both alike. Both pay for
// loading their program and Qt, so the ratio is what the reader adds to the
// least a Qt window with a text browser costs.

#include "benchdata.h"
#include "benchratios.h"
#include "firstpaint.h"
#include "startup.h"

#include "app/application.h"
#include "core/windowstate.h"
#include "display/textview.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

int runStartUpChild(char *program, const QString &appDir, int count)
{
    // The program's own start: its application object (icons, style) and run(),
    // which opens the first window; no arguments of the bench reach it.
    Q_INIT_RESOURCE(images);
    int argc = 1;
    char *argv[] = {program, nullptr};
    Application application(argc, argv);
    ExitAfterFirstPaint exit(
        &application, [](QObject *watched) { return qobject_cast<TextView *>(watched->parent()) != nullptr; },
        [count] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                const auto *window = qobject_cast<MainWindow *>(widget);
                if (window && window->isVisible())
                    return window->mainObject()->translations.size() == count ? 0 : 3;
            }
            return 3;
        });
    return application.run(appDir);
}

namespace {

// Runs `program` to its end as one timed iteration; false when it failed.
bool timeRun(benchmark::State &state, RatioTimer &timer, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    timer.start();
    process.start(program, arguments);
    const bool ran = process.waitForFinished(30000);
    timer.pause();
    if (!ran || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        state.SkipWithError("the start-up process did not end well");
        return false;
    }
    return true;
}

void BM_StartUp(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString appDir = BenchData::appDirWith(count);
    BenchData::showFirstTranslations(count);
    RatioTimer timer(QStringLiteral("BM_StartUp/%1").arg(count));
    RatioTimer bare(QStringLiteral("BM_StartUp_bare_window/%1").arg(count));
    const QStringList arguments{QStringLiteral("--startup-child"), appDir, QString::number(count)};
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/lumaris-bare-window");
    // As large as the reader's first window, so both paint as many pixels.
    const QStringList bareArguments{QString::number(WindowState::DefaultSize.width()),
                                    QString::number(WindowState::DefaultSize.height())};
    // The anchor starts right before each start of the reader; the time reported is the reader's.
    for (auto _ : state) {
        if (!timeRun(state, bare, bareProgram, bareArguments) ||
            !timeRun(state, timer, QCoreApplication::applicationFilePath(), arguments))
            return;
        state.SetIterationTime(timer.lastSeconds());
    }
    timer.record(state);
    bare.record(state);
    state.counters["bare_window_ms"] = benchmark::Counter(bare.totalSeconds() * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
