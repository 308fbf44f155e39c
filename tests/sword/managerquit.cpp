// A program that installs a module through the translation manager and quits
// when told to on its standard input, whatever the transfer is doing, as a
// reader closed during a download does:
//   managerquit TRANSLATIONS CONFIG SETTINGS SOURCE MODULE
// It prints "started" once the install runs and exits with status 0 once all is
// torn down, 2 when the install could not start.
#include "core/settingsstore.h"
#include "sword/translationmanager.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

namespace {
constexpr int WrongUse = 2;
// Longer than any test: only the quit ends the transfer.
constexpr int StallMilliseconds = 600000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6)
        return WrongUse;
    SettingsStore settings(arguments.at(3));
    // A child of the application, as the reader's is of its window: it goes
    // only as the program ends, after the event loop.
    auto *manager = new TranslationManager(arguments.at(1), arguments.at(2), &application);
    manager->setSettings(&settings);
    manager->setStallTimeout(StallMilliseconds);
    if (!manager->confirmDisclaimer(true))
        return WrongUse;
    manager->install(arguments.at(4), arguments.at(5));
    if (manager->state() != TranslationManager::State::Installing)
        return WrongUse;
    QSocketNotifier quitRequest(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&quitRequest, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    std::puts("started");
    std::fflush(stdout);
    return application.exec();
}
