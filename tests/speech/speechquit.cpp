// A program that starts the speech engine and quits while the engine is still
// being set up, as a reader closed in its first seconds does. It exits with
// status 0 once all is torn down, 3 when the engine was ready before the quit
// (the run then shows nothing).
#include "speech/enginespeaker.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtPlugin>

#include <cstdio>

Q_IMPORT_PLUGIN(FakeEnginePlugin)

namespace {
constexpr int EngineReadyBeforeQuit = 3;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // A child of the application, so it goes only as the program ends, after the
    // event loop, as the reader's does.
    auto *speaker = new EngineSpeaker(QStringLiteral("lumarisfake"), &application);
    bool preparing = false;
    QTimer::singleShot(0, &application, [&] {
        preparing = speaker->state() == Speaker::State::Preparing;
        std::puts("quitting");
        std::fflush(stdout);
        application.quit();
    });
    const int status = application.exec();
    return preparing ? status : EngineReadyBeforeQuit;
}
