// Start-up, whole process, from exec to the first painted window. The reader side
// is lumaris-startup-child, linked as the reader's program is: it starts as that
// program does, with 3 or 10 translations shown side by side, and ends the moment
// its text view has been painted. The anchor is lumaris-bare-window, a bare
// QMainWindow holding a QTextBrowser, as large as the reader's first window, which
// ends the same way; they start in turn, so that the machine's drift touches them
// alike. Both pay for loading their program and Qt, so the ratio is what the
// reader adds to the least a Qt window with a text browser costs. A second anchor,
// the same bare window showing the reader's first page (its HTML, as the reader
// renders it), tells how much of that is the page itself: the table's layout and
// paint, which the reader cannot do for less than Qt does.

#include "benchdata.h"
#include "benchratios.h"

#include "core/windowstate.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Runs `program` to its end; false when it did not end well.
bool runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes the HTML of the first page the reader shows with `count` translations (the
// stored settings) into `path`; false when it cannot.
bool writeFirstPage(int count, const QString &path)
{
    MainWindow *window = BenchData::openWindow(count);
    const WindowState shown = window->state();
    QString title;
    QString html;
    const bool rendered =
        window->mainObject()->renderChapter(shown.activeTrs, shown.numbering, shown.book, shown.chapter, title, html);
    window->close();
    QCoreApplication::processEvents();
    QFile page(path);
    return rendered && page.open(QIODevice::WriteOnly) && page.write(html.toUtf8()) >= 0 && page.flush();
}

void BM_StartUp(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString appDir = BenchData::appDirWith(count);
    BenchData::showFirstTranslations(count);
    const QString readerProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/lumaris-startup-child");
    const QStringList arguments{appDir, QString::number(count)};
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/lumaris-bare-window");
    // As large as the reader's first window, so both paint as many pixels.
    const QStringList bareArguments{QString::number(WindowState::DefaultSize.width()),
                                    QString::number(WindowState::DefaultSize.height())};
    QTemporaryDir scratch;
    const QString pagePath = scratch.filePath(QStringLiteral("page.html"));
    if (!scratch.isValid() || !writeFirstPage(count, pagePath)) {
        state.SkipWithError("the reader's first page could not be written");
        return;
    }
    const QStringList pageArguments = bareArguments + QStringList{pagePath};
    StepBesideAnchor timers(QStringLiteral("BM_StartUp/%1").arg(count),
                            QStringLiteral("BM_StartUp_bare_window/%1").arg(count), "bare_window_ms");
    RatioTimer pageAnchor(QStringLiteral("BM_StartUp_bare_page/%1").arg(count));
    // The anchor starts right before each start of the reader.
    for (auto _ : state) {
        bool ended = false;
        timers.anchor([&] { ended = runToEnd(bareProgram, bareArguments); });
        if (ended)
            pageAnchor.time([&] { ended = runToEnd(bareProgram, pageArguments); });
        if (ended)
            timers.step([&] { ended = runToEnd(readerProgram, arguments); });
        if (!ended) {
            state.SkipWithError("the start-up process did not end well");
            return;
        }
        timers.endIteration(state);
    }
    timers.record(state);
    pageAnchor.recordAsCounter(state, "bare_page_ms");
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
