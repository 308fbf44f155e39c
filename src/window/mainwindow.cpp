#include "mainwindow.h"

#include "core/mainobject.h"

MainWindow::MainWindow(MainObject *mainObject)
    : QMainWindow(nullptr), mainObject(mainObject)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MainWindow::~MainWindow()
{
    if (!mainObject)
        return;
    if (mainObject->closing) {
        mainObject->decrementWindowCount();
    } else if (mainObject->windowCount <= 1) {
        // The last shown window takes the model (and with it the spare window) along.
        mainObject->closing = true;
        MainObject *model = mainObject;
        mainObject = nullptr;
        delete model;
    } else {
        mainObject->decrementWindowCount();
    }
}
