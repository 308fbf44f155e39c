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

// Runs `program` to its end; false when it did not end well.
bool runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_StartUp(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString appDir = BenchData::appDirWith(count);
    BenchData::showFirstTranslations(count);
    const QStringList arguments{QStringLiteral("--startup-child"), appDir, QString::number(count)};
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/lumaris-bare-window");
    // As large as the reader's first window, so both paint as many pixels.
    const QStringList bareArguments{QString::number(WindowState::DefaultSize.width()),
                                    QString::number(WindowState::DefaultSize.height())};
    StepBesideAnchor timers(QStringLiteral("BM_StartUp/%1").arg(count),
                            QStringLiteral("BM_StartUp_bare_window/%1").arg(count), "bare_window_ms");
    // The anchor starts right before each start of the reader.
    for (auto _ : state) {
        bool ended = false;
        timers.anchor([&] { ended = runToEnd(bareProgram, bareArguments); });
        if (ended)
            timers.step([&] { ended = runToEnd(QCoreApplication::applicationFilePath(), arguments); });
        if (!ended) {
            state.SkipWithError("the start-up process did not end well");
            return;
        }
        timers.endIteration(state);
    }
    timers.record(state);
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
