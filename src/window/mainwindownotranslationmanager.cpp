// A reader built without SWORD has no translation manager: translations come
// from lumaris-import of another build, or are copied into a translation folder.
#include "window/mainwindow.h"

void MainWindow::createTranslationManagerAction()
{
}

void MainWindow::placeTranslationManagerAction()
{
}

void MainWindow::SlotTranslationManager()
{
}
