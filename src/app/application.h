#pragma once

#include "core/settingsstore.h"

#include <QApplication>

#include <memory>

// The reader as a program: the application-wide look (icon, style) and the start
// of a run, which opens the first window on a new MainObject.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // Opens the first window with the stored settings, and prepares the spare window
    // once the first is painted; then runs the event loop until the last shown window
    // has closed. Translations are looked for as MainObject does for `appDir`.
    int run(const QString &appDir = QString());

private:
    // Outlives every window and the model, which are gone when the event loop ends.
    std::unique_ptr<SettingsStore> settings;
};
