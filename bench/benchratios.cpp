/*
 * Keeps wall times per benchmark name and prints, for the fixed step and anchor pairs, the medians
 * and their ratio. A RatioTimer adds up the nanoseconds between start and pause, all read from one
 * shared clock. On record it turns the total into milliseconds per iteration and appends it under
 * its name, so each repetition adds one value. A StepBesideAnchor drives two such timers in one
 * loop and records both, the anchor also as a counter.
 */
#include "benchratios.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// target is printed as it stands; nullptr marks a pair shown only to tell where the time goes.
struct Pair {
    const char *step;
    const char *anchor;
    const char *target;
};

// The step, its anchor, and the ratio it must stay under; none for an anchor that
// only tells where the time goes.
constexpr Pair kPairs[] = {
    {"BM_ShowPsalm119/5", "BM_ShowPsalm119_floor/5", "1.5"},
    {"BM_ResultsPage/laid_out_22039_lines", "BM_ResultsPage_floor/laid_out_22039_lines", "1.5"},
    {"BM_FindInResults/22039_lines", "BM_ResultsPage_floor/for_find_22039_lines", "0.5"},
    {"BM_ExportPdf/3", "BM_ExportPdf_floor/3", "1.5"},
    {"BM_PrintPreview/3", "BM_PrintPreview_floor/3", "1.5"},
    {"BM_StartUp/3", "BM_StartUp_bare_window/3", "1.5"},
    {"BM_StartUp/10", "BM_StartUp_bare_window/10", "1.5"},
    {"BM_StartUp/3", "BM_StartUp_bare_page/3", nullptr},
    {"BM_StartUp/10", "BM_StartUp_bare_page/10", nullptr},
};

QHash<QString, QList<double>> &times()
{
    static QHash<QString, QList<double>> recorded;
    return recorded;
}

// One clock for every timer, started on first use.
const QElapsedTimer &wallClock()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Sorts a copy; {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace

void BenchRatios::record(const QString &name, double millisecondsPerIteration)
{
    times()[name].append(millisecondsPerIteration);
}

void BenchRatios::printSummary()
{
    bool header = false;
    for (const Pair &pair : kPairs) {
        const auto step = times().constFind(QString::fromLatin1(pair.step));
        const auto anchor = times().constFind(QString::fromLatin1(pair.anchor));
        // A pair is left out when either of its benchmarks was not run, for example when filtered
        // out; the header appears only if some pair is printed.
        if (step == times().constEnd() || anchor == times().constEnd())
            continue;
        if (!header) {
            std::printf("\nRatios to the floor (medians of the repetitions, wall time; each step and its anchor in "
                        "turn in one loop):\n");
            header = true;
        }
        const double stepMs = median(*step);
        const double anchorMs = median(*anchor);
        // stepMs / anchorMs, for example 30 ms against 20 ms prints 1.50.
        std::printf("  %-38s %9.2f ms / %-42s %9.2f ms = %5.2f (%s%s)\n", pair.step, stepMs, pair.anchor, anchorMs,
                    stepMs / anchorMs, pair.target ? "target " : "no target", pair.target ? pair.target : "");
    }
    std::fflush(stdout);
}

RatioTimer::RatioTimer(QString benchmarkName)
    : name(std::move(benchmarkName))
{
}

void RatioTimer::start()
{
    startNs = wallClock().nsecsElapsed();
}

void RatioTimer::pause()
{
    // A negative startNs means the timer is not running, so a pause without a start adds nothing;
    // lastNs keeps only the latest interval.
    if (startNs >= 0) {
        lastNs = wallClock().nsecsElapsed() - startNs;
        totalNs += lastNs;
    }
    startNs = -1;
}

void RatioTimer::record(const benchmark::State &state)
{
    pause();
    // Nothing is kept for a run that failed or ran no iterations; 50,000,000 ns over 10 iterations
    // is kept as 5 ms.
    if (state.iterations() > 0 && !state.error_occurred())
        BenchRatios::record(name, double(totalNs) / 1e6 / double(state.iterations()));
}

void RatioTimer::recordAsCounter(benchmark::State &state, const std::string &counter)
{
    // An anchor that never ran, such as the Filled layouts of BM_ResultsPage, records neither a
    // time nor a counter.
    if (totalNs <= 0 || state.iterations() == 0)
        return;
    record(state);
    state.counters[counter] = benchmark::Counter(totalSeconds() * 1e3 / double(state.iterations()));
}

StepBesideAnchor::StepBesideAnchor(QString stepName, QString anchorName, std::string counter)
    : stepTimer(std::move(stepName))
    , anchorTimer(std::move(anchorName))
    , counterName(std::move(counter))
{
}

void StepBesideAnchor::record(benchmark::State &state)
{
    // The step is kept under its own name only, while the anchor is both kept for the summary and
    // shown as the counter named counterName.
    stepTimer.record(state);
    anchorTimer.recordAsCounter(state, counterName);
}
