// lumaris-bare-window [WIDTH HEIGHT]: the anchor of the start-up benchmark. A bare
// Qt program in the reader's style, a QMainWindow holding a QTextBrowser, of the
// given size (the reader's first window has its default size), that ends once the
// browser has been painted.

#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTextBrowser>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    auto *browser = new QTextBrowser(&window);
    window.setCentralWidget(browser);
    if (argc == 3)
        window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    ExitAfterFirstPaint exit(browser->viewport());
    window.show();
    return application.exec();
}
