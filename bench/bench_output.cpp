// Printing Psalm 119 in 3 translations side by side, as the File menu does it:
// exported to PDF, and opened in the print preview until its first pages are
// painted. Beside each its floor: a bare QTextDocument holding the same HTML,
// printed to PDF by Qt's own QTextDocument::print; and copied, paged for the
// printer and laid out.

#include "benchdata.h"
#include "benchratios.h"

#include "display/textview.h"
#include "window/exporter.h"
#include "window/mainwindow.h"
#include "window/printpreview.h"

#include <QAbstractTextDocumentLayout>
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

QString psalmHtml()
{
    MainWindow *window = psalmWindow();
    const QString html = window->textView()->document()->toHtml();
    delete window;
    QApplication::processEvents();
    return html;
}

void BM_ExportPdf(benchmark::State &state)
{
    MainWindow *window = psalmWindow();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("psalm.pdf"));
    RatioTimer timer(QStringLiteral("BM_ExportPdf/3"));
    for (auto _ : state) {
        timer.start();
        if (!Exporter::writePdf(window, window->textView()->document(), file))
            state.SkipWithError("the PDF was not written");
        timer.pause();
    }
    timer.record(state);
    delete window;
}
BENCHMARK(BM_ExportPdf)->Name("BM_ExportPdf/3")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPdf_floor(benchmark::State &state)
{
    const QString html = psalmHtml();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("psalm.pdf"));
    QTextDocument page;
    page.setHtml(html);
    RatioTimer timer(QStringLiteral("BM_ExportPdf_floor/3"));
    for (auto _ : state) {
        timer.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        page.print(&printer);
        timer.pause();
    }
    timer.record(state);
}
BENCHMARK(BM_ExportPdf_floor)->Name("BM_ExportPdf_floor/3")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPreview(benchmark::State &state)
{
    MainWindow *window = psalmWindow();
    RatioTimer timer(QStringLiteral("BM_PrintPreview/3"));
    for (auto _ : state) {
        timer.start();
        auto *preview = new PrintPreview(window->textView()->document(), window);
        preview->show();
        QApplication::processEvents();
        timer.pause();
        delete preview;
    }
    timer.record(state);
    delete window;
}
BENCHMARK(BM_PrintPreview)->Name("BM_PrintPreview/3")->Unit(benchmark::kMillisecond)->UseRealTime();

// The page size of the preview's pages (A4 at the screen's resolution, without margins).
void BM_PrintPreview_floor(benchmark::State &state)
{
    const QString html = psalmHtml();
    QPrinter printer(QPrinter::HighResolution);
    const QRectF inches = printer.pageRect(QPrinter::Inch);
    const QSizeF pageSize(inches.width() * 96, inches.height() * 96);
    QTextDocument page;
    page.setHtml(html);
    RatioTimer timer(QStringLiteral("BM_PrintPreview_floor/3"));
    for (auto _ : state) {
        timer.start();
        const std::unique_ptr<QTextDocument> copy(page.clone());
        copy->setPageSize(pageSize);
        benchmark::DoNotOptimize(copy->pageCount());
        timer.pause();
    }
    timer.record(state);
}
BENCHMARK(BM_PrintPreview_floor)->Name("BM_PrintPreview_floor/3")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
