#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <string>

// Every step the bench times stands beside its floor: the same work done by Qt
// alone (a bare document laid out, a bare window shown). A step times its anchor
// in the same loop, in turn with itself, so that the machine's drift over a run
// touches both alike. Both note their time per iteration here, once per
// repetition; after the run the bench prints each step's median over its anchor's.
class BenchRatios
{
public:
    // Notes `name`'s time per iteration from the loop just run (wall time).
    static void record(const QString &name, double millisecondsPerIteration);
    // Prints "step / anchor" lines for every pair that ran; nothing for the others.
    static void printSummary();
};

// Times the loop of a benchmark by the wall clock for BenchRatios: the spans
// between start() and pause(), divided by the iterations at record().
class RatioTimer
{
public:
    explicit RatioTimer(QString benchmarkName);
    void start();
    void pause();
    // start(), the work, pause().
    template <typename Work> void time(Work &&work)
    {
        start();
        work();
        pause();
    }
    void record(const benchmark::State &state);
    // record(), and the time per iteration as the benchmark's counter `counter`
    // (nothing for a timer that never ran).
    void recordAsCounter(benchmark::State &state, const std::string &counter);
    // The last span between start() and pause(), and all of them, in seconds.
    double lastSeconds() const { return double(lastNs) / 1e9; }
    double totalSeconds() const { return double(totalNs) / 1e9; }

private:
    QString name;
    qint64 startNs = -1;
    qint64 totalNs = 0;
    qint64 lastNs = 0;
};

// A step and its anchor timed in turn in one loop, so that the machine's drift over
// a run touches both alike. The benchmark reports the step's time alone
// (UseManualTime); the anchor's time per iteration shows as the counter `counter`.
class StepBesideAnchor
{
public:
    StepBesideAnchor(QString stepName, QString anchorName, std::string counter = "floor_ms");

    template <typename Work> void step(Work &&work) { stepTimer.time(work); }
    template <typename Work> void anchor(Work &&work) { anchorTimer.time(work); }
    // Ends an iteration: its time is the step's.
    void endIteration(benchmark::State &state) const { state.SetIterationTime(stepTimer.lastSeconds()); }
    // After the loop: notes the step, and the anchor if it ran, for the ratios.
    void record(benchmark::State &state);

private:
    RatioTimer stepTimer;
    RatioTimer anchorTimer;
    std::string counterName;
};
