// Start-up, whole process, from exec to the first painted window. The reader side
// is this program started again as a child (runStartUpChild): it starts as the
// reader's program does, with 3 or 10 translations shown side by side, and ends
// the moment its text view has been painted. The anchor is lumaris-bare-window, a
// bare QMainWindow holding a QTextBrowser, which ends the same way. Both pay for
// loading their program and Qt, so the ratio is what the reader adds to the
// least a Qt window with a text browser costs.

#include "benchdata.h"
#include "benchratios.h"
#include "firstpaint.h"
#include "startup.h"

#include "display/textview.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

int runStartUpChild(const QString &appDir, int count)
{
    // As the reader's Application::run, which the last shown window ends.
    auto *mainObject = new MainObject(appDir);
    if (mainObject->translations.size() != count)
        return 3;
    auto *window = new MainWindow(mainObject);
    mainObject->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    mainObject->buildSpareWindowAfterPaint(window->textView()->viewport());
    ExitAfterFirstPaint exit(window->textView()->viewport());
    return QApplication::exec();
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
    const QStringList arguments{QStringLiteral("--startup-child"), appDir, QString::number(count)};
    for (auto _ : state) {
        if (!timeRun(state, timer, QCoreApplication::applicationFilePath(), arguments))
            return;
    }
    timer.record(state);
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartUp_bare_window(benchmark::State &state)
{
    RatioTimer timer(QStringLiteral("BM_StartUp_bare_window"));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/lumaris-bare-window");
    for (auto _ : state) {
        if (!timeRun(state, timer, program, {}))
            return;
    }
    timer.record(state);
}
BENCHMARK(BM_StartUp_bare_window)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
