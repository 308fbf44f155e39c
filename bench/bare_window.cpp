// lumaris-bare-window: the anchor of the start-up benchmark. A bare Qt program in
// the reader's style, a QMainWindow holding a QTextBrowser, that ends once the
// browser has been painted.

#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTextBrowser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    auto *browser = new QTextBrowser(&window);
    window.setCentralWidget(browser);
    ExitAfterFirstPaint exit(browser->viewport());
    window.show();
    return application.exec();
}
