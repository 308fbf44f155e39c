// lumaris-startup-child APPDIR COUNT: the reader's side of the start-up benchmark,
// which lumaris-bench starts in a process of its own. It is linked as the reader's
// program is (the application library and Qt, nothing of the bench), and starts as
// that program does: its application object (icons, style) and run(), on the
// translations of APPDIR and the stored settings. It ends once the first window's
// text has been painted: with status 0, or 3 when the catalogue does not hold COUNT
// translations; 2 for wrong arguments. The settings store is Qt's test-mode one,
// which the bench that starts it has filled.

#include "firstpaint.h"
#include "quietmessages.h"

#include "app/application.h"
#include "display/textview.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumaris-startup-child APPDIR COUNT\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(quietMessages);
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);

    Q_INIT_RESOURCE(images);
    // No arguments of the bench reach the program.
    int programArgc = 1;
    char *programArgv[] = {argv[0], nullptr};
    Application application(programArgc, programArgv);
    ExitAfterFirstPaint exit(
        &application, [](QObject *watched) { return qobject_cast<TextView *>(watched->parent()) != nullptr; },
        [count] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                const auto *window = qobject_cast<MainWindow *>(widget);
                if (window && window->isVisible())
                    return window->mainObject()->translations.size() == count ? 0 : 3;
            }
            return 3;
        });
    return application.run(appDir);
}
