// Scanning a "translations" folder into the catalogue, as the reader does at
// start-up, against `wc -l` over the same files (the floor for reading them once).

#include "benchdata.h"

#include "core/translationcatalogue.h"

#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_ScanTranslations(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString appDir = BenchData::appDirWith(count);
    for (auto _ : state) {
        QList<TranslationEntry> translations = TranslationCatalogue::scanApplicationDir(appDir, BenchData::canon());
        if (translations.size() != count) {
            state.SkipWithError("a translation file was not accepted");
            break;
        }
        // The whole scan: the last entry to go waits for the worker's passes.
        TranslationCatalogue::closeAll(translations);
    }
}
BENCHMARK(BM_ScanTranslations)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole `wc -l` process over the same files, start included.
void BM_WcLines(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QStringList files = BenchData::files().mid(0, count);
    for (auto _ : state) {
        QProcess wc;
        wc.start(QStringLiteral("wc"), QStringList{QStringLiteral("-l")} + files);
        if (!wc.waitForFinished(-1) || wc.exitCode() != 0) {
            state.SkipWithError("wc -l failed");
            break;
        }
        benchmark::DoNotOptimize(wc.readAllStandardOutput());
    }
}
BENCHMARK(BM_WcLines)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
