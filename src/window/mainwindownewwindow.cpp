// New windows: the spare window, built in advance, becomes a copy of the opener;
// and closing one window or all of them.

#include "mainwindow.h"

#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/searchcontroller.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

namespace {
// A new window opens this far right of and up from its opener.
const QPoint kNewWindowOffset(10, -10);
} // namespace

void MainWindow::createWindowActions()
{
    m_newWindowAct = makeAction("newWindowAct", QStringLiteral(":/images/new.png"), tr("&Нов прозорец"),
                                tr("Отваря нов прозорец (Ctrl+N)"));
    m_newWindowAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newWindowAct, &QAction::triggered, this, &MainWindow::SlotNewWindow);
    place(m_fileMenu, Place::FileWindow, m_newWindowAct);
    place(m_mainToolBar, Place::MainBarWindow, m_newWindowAct);

    m_closeAct = makeAction("closeAct", QString(), tr("Затваряне"), tr("Затваря този прозорец (Ctrl+W)"));
    m_closeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(m_closeAct, &QAction::triggered, this, &QWidget::close);
    place(m_fileMenu, Place::FileClose, m_closeAct);

    m_closeAllAct =
        makeAction("closeAllAct", QString(), tr("Затваряне на всички"), tr("Затваря всички прозорци (Ctrl+Q)"));
    m_closeAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_closeAllAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    place(m_fileMenu, Place::FileClose, m_closeAllAct);
}

void MainWindow::SlotNewWindow()
{
    openInNewWindow(m_state.testament, m_state.book, m_state.chapter, m_state.verse, false);
}

void MainWindow::openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch)
{
    if (m_mainObject->translations.isEmpty())
        return;
    MainWindow *spare = m_mainObject->takeSpareWindow();

    WindowState copy = state();
    copy.pos += kNewWindowOffset;
    if (fromSearch) {
        copy.activeTrs = QBitArray(copy.activeTrs.size());
        // The results came from the translation the last search read, even if the
        // reader has picked another one in the menu since.
        const int searched =
            m_search->menu()->searchedTrIndex() >= 0 ? m_search->menu()->searchedTrIndex() : copy.searchInTr;
        // A stray position must not write past the bit array.
        if (searched < copy.activeTrs.size())
            copy.activeTrs.setBit(searched);
    }
    spare->applyState(copy);

    spare->showChapter(testament, book, chapter, verse);
    if (fromSearch) {
        // The searched words stay marked in the chapter.
        const SearchRequest &searched = m_search->menu()->searched;
        spare->m_textView->highlighter->addSearchPatterns(searched.highlightPatterns(), searched.caseSensitivity());
    }

    spare->show();
    // Shown, the new window has laid its page out at its own width.
    if (spare->m_state.verse > 1)
        spare->bringVerseToTop(spare->m_state.verse);
    m_mainObject->incrementWindowCount();
    m_mainObject->buildSpareWindow();
}
