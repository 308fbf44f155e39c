// lumaris-bare-window [WIDTH HEIGHT [PAGE]]: the anchors of the start-up benchmark.
// A bare Qt program in the reader's style, a QMainWindow holding a QTextBrowser,
// of the given size (the reader's first window has its default size), that ends
// once the browser has been painted. The browser is empty, or shows the HTML of
// the file PAGE (UTF-8): the reader's first page, so that the ratio to it is what
// the reader adds to Qt showing the same page.

#include "firstpaint.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTextBrowser>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    auto *browser = new QTextBrowser(&window);
    window.setCentralWidget(browser);
    if (argc >= 3)
        window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    if (argc >= 4) {
        QFile page(QString::fromLocal8Bit(argv[3]));
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "lumaris-bare-window: cannot read %s\n", argv[3]);
            return 2;
        }
        browser->setHtml(QString::fromUtf8(page.readAll()));
    }
    ExitAfterFirstPaint exit(browser->viewport());
    window.show();
    return application.exec();
}
