// Printing Psalm 119 in 3 translations side by side, as the File menu does it:
// exported to PDF, and opened in the print preview until its first pages are
// painted. Beside each, in the same loop, its floor: a bare QTextDocument holding
// the same HTML, printed to PDF by Qt's own QTextDocument::print; and copied,
// paged for the printer and laid out.

#include "benchdata.h"
#include "benchratios.h"

#include "display/textview.h"
#include "window/exporter.h"
#include "window/mainwindow.h"
#include "window/printpreview.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kColumns = 3;
constexpr quint8 kPsalm = 119;

MainWindow *psalmWindow()
{
    MainWindow *window = BenchData::openWindow(kColumns);
    window->showChapter(1, CanonTables::PsalmsBook, kPsalm, 1);
    QApplication::processEvents();
    return window;
}

void BM_ExportPdf(benchmark::State &state)
{
    MainWindow *window = psalmWindow();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("psalm.pdf"));
    const QString floorFile = dir.filePath(QStringLiteral("floor.pdf"));
    QTextDocument floorPage;
    floorPage.setHtml(window->textView()->document()->toHtml());
    StepBesideAnchor timers(QStringLiteral("BM_ExportPdf/3"), QStringLiteral("BM_ExportPdf_floor/3"));
    for (auto _ : state) {
        timers.step([&] {
            if (!Exporter::writePdf(window, window->textView()->document(), file))
                state.SkipWithError("the PDF was not written");
        });
        timers.anchor([&] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(floorFile);
            floorPage.print(&printer);
        });
        timers.endIteration(state);
    }
    timers.record(state);
    delete window;
}
BENCHMARK(BM_ExportPdf)->Name("BM_ExportPdf/3")->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PrintPreview(benchmark::State &state)
{
    MainWindow *window = psalmWindow();
    // The floor's pages are the preview's: A4 at the screen's resolution, without margins.
    QPrinter printer(QPrinter::HighResolution);
    const QRectF inches = printer.pageRect(QPrinter::Inch);
    const QSizeF pageSize(inches.width() * 96, inches.height() * 96);
    QTextDocument floorPage;
    floorPage.setHtml(window->textView()->document()->toHtml());
    StepBesideAnchor timers(QStringLiteral("BM_PrintPreview/3"), QStringLiteral("BM_PrintPreview_floor/3"));
    for (auto _ : state) {
        PrintPreview *preview = nullptr;
        timers.step([&] {
            preview = new PrintPreview(window->textView()->document(), window);
            preview->show();
            QApplication::processEvents();
        });
        delete preview;
        timers.anchor([&] {
            const std::unique_ptr<QTextDocument> copy(floorPage.clone());
            copy->setPageSize(pageSize);
            benchmark::DoNotOptimize(copy->pageCount());
        });
        timers.endIteration(state);
    }
    timers.record(state);
    delete window;
}
BENCHMARK(BM_PrintPreview)->Name("BM_PrintPreview/3")->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
