// Showing Psalm 119 in a window, as a click in the books tree does: the chapter
// rendered, set into the text view, highlighted and painted once; beside it its
// floor, the same page set into a bare QTextDocument of the view's width and laid
// out, with no highlighter and no view.

#include "benchdata.h"
#include "benchratios.h"

#include "core/chapterrenderer.h"
#include "core/translationcatalogue.h"
#include "display/textview.h"
#include "window/mainwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBitArray>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr quint8 kPsalm = 119;

void BM_ShowPsalm119(benchmark::State &state)
{
    const int count = int(state.range(0));
    MainWindow *window = BenchData::openWindow(count);
    RatioTimer timer(QStringLiteral("BM_ShowPsalm119/%1").arg(count));
    for (auto _ : state) {
        timer.start();
        window->showChapter(1, CanonTables::PsalmsBook, kPsalm, 1);
        QApplication::processEvents();
        timer.pause();
    }
    timer.record(state);
    delete window;
}
BENCHMARK(BM_ShowPsalm119)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowPsalm119_floor(benchmark::State &state)
{
    const int count = int(state.range(0));
    // The width and font of the reader's view, taken from a window shown once.
    MainWindow *window = BenchData::openWindow(count);
    const qreal width = window->textView()->document()->textWidth();
    const QFont font = window->textView()->document()->defaultFont();
    delete window;

    QList<TranslationEntry> translations =
        TranslationCatalogue::scanApplicationDir(BenchData::appDirWith(count), BenchData::canon());
    const ChapterRenderer renderer(BenchData::canon(), translations, BenchData::appDirWith(count));
    QBitArray activeTrs(TranslationCatalogue::MaxFiles);
    activeTrs.fill(true, 0, count);
    QString title;
    QString html;
    RatioTimer timer(QStringLiteral("BM_ShowPsalm119_floor/%1").arg(count));
    for (auto _ : state) {
        timer.start();
        renderer.render(activeTrs, Numbering::Protestant, CanonTables::PsalmsBook, kPsalm, title, html);
        QTextDocument page;
        page.setDefaultFont(font);
        page.setTextWidth(width);
        page.setHtml(html);
        benchmark::DoNotOptimize(page.documentLayout()->documentSize());
        timer.pause();
    }
    timer.record(state);
    TranslationCatalogue::closeAll(translations);
}
BENCHMARK(BM_ShowPsalm119_floor)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
