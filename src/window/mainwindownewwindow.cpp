// New windows: the spare window, built in advance, becomes a copy of the opener.

#include "mainwindow.h"

#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

namespace {
// A new window opens this far right of and up from its opener.
const QPoint kNewWindowOffset(10, -10);
} // namespace

void MainWindow::SlotNewWindow()
{
    openInNewWindow(m_state.testament, m_state.book, m_state.chapter, m_state.verse, false);
}

void MainWindow::openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch)
{
    if (!m_mainObject || m_mainObject->translations.isEmpty())
        return;
    MainWindow *spare = m_mainObject->spareWindow;
    if (!spare)
        return;
    m_mainObject->spareWindow = nullptr;

    WindowState copy = state();
    copy.pos += kNewWindowOffset;
    if (fromSearch) {
        copy.activeTrs = QBitArray(copy.activeTrs.size());
        // The results came from the translation the last search read, even if the
        // reader has picked another one in the menu since.
        const int searched = m_searchMenu->searchedTrIndex() >= 0 ? m_searchMenu->searchedTrIndex() : copy.searchInTr;
        // A stray position must not write past the bit array.
        if (searched < copy.activeTrs.size())
            copy.activeTrs.setBit(searched);
    }
    spare->applyState(copy);

    spare->showChapter(testament, book, chapter, verse);
    if (fromSearch) {
        // The searched words stay marked in the chapter.
        spare->m_textView->highlighter->addSearchPatterns(
            m_searchMenu->searchPatterns,
            m_searchMenu->searchedCaseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }

    spare->show();
    m_mainObject->incrementWindowCount();
    m_mainObject->buildSpareWindow();
}
