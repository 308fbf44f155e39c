// lumaris-bench: times the reader's hot paths on full-size translation files.
//
//   lumaris-bench [--data DIR] [--benchmark_filter=REGEX] [other Google Benchmark options]
//
// DIR holds translation.1 .. translation.10 (bench/prepare-data.sh makes them);
// without --data, $LUMARIS_BENCH_DATA, else the "translations" folder beside this
// program. Widgets run on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise; the settings store is a temporary folder, never the user's own.

#include "benchdata.h"
#include "benchratios.h"
#include "quietmessages.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Removes "--data DIR" or "--data=DIR" from the arguments and returns DIR.
QString takeDataArgument(int &argc, char **argv)
{
    QString data;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (std::strncmp(argv[i], "--data=", 7) == 0) {
            data = QString::fromLocal8Bit(argv[i] + 7);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", configHome.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(quietMessages);

    benchmark::Initialize(&argc, argv);
    const QString dataArgument = takeDataArgument(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QString error;
    if (!BenchData::locate(dataArgument, error)) {
        std::fprintf(stderr, "lumaris-bench: %s\n", qPrintable(error));
        return 2;
    }
    std::printf("Data: %s\n", qPrintable(BenchData::folder()));
    std::fflush(stdout);

    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::printSummary();
    benchmark::Shutdown();
    return 0;
}
