// Showing Psalm 119 in a window, as a click in the books tree does: the chapter
// rendered, set into the text view, highlighted and painted once; beside it, in
// the same loop, its floor: the same page rendered, set into a bare QTextDocument
// of the view's width and laid out, with no highlighter and no view.

#include "benchdata.h"
#include "benchratios.h"

#include "core/chapterrenderer.h"
#include "core/translationcatalogue.h"
#include "display/textview.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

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
    window->showChapter(1, CanonTables::PsalmsBook, kPsalm, 1);
    QApplication::processEvents();
    // The floor works at the width and font of the reader's view.
    const qreal width = window->textView()->document()->textWidth();
    const QFont font = window->textView()->document()->defaultFont();
    const ChapterRenderer renderer(BenchData::canon(), window->mainObject()->translations,
                                   BenchData::appDirWith(count));
    QBitArray activeTrs(TranslationCatalogue::MaxFiles);
    activeTrs.fill(true, 0, count);
    QString title;
    QString html;
    StepBesideAnchor timers(QStringLiteral("BM_ShowPsalm119/%1").arg(count),
                            QStringLiteral("BM_ShowPsalm119_floor/%1").arg(count));
    for (auto _ : state) {
        timers.step([&] {
            window->showChapter(1, CanonTables::PsalmsBook, kPsalm, 1);
            QApplication::processEvents();
        });
        timers.anchor([&] {
            renderer.render(activeTrs, Numbering::Protestant, CanonTables::PsalmsBook, kPsalm, title, html);
            BenchData::layOutBare(html, Qt::RichText, width, font);
        });
        timers.endIteration(state);
    }
    timers.record(state);
    delete window;
}
BENCHMARK(BM_ShowPsalm119)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
