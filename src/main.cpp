#include "core/mainobject.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(images);
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/images/alpha.png")));
    application.setWindowIcon(QIcon(QStringLiteral(":/images/alpha16.ico")));
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt 6 decodes source literals, tr() texts and 8-bit conversions as UTF-8: no codec to install.

    // The model lives until the last shown window is destroyed; that window deletes it.
    auto *mainObject = new MainObject();
    auto *window = new MainWindow(mainObject);
    mainObject->incrementWindowCount();
    window->readSettingsAndShow();
    window->show();
    // The hidden spare window makes the next New Window quick; being hidden, it does
    // not keep the event loop running once the last shown window has closed.
    mainObject->buildSpareWindow();
    return application.exec();
}
