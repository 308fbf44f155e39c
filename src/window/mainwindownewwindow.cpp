// New windows: the spare window, built in advance, becomes a copy of the opener.

#include "mainwindow.h"

#include "core/mainobject.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"

#include <QAction>

namespace {
// A new window opens this far right of and up from its opener.
const QPoint kNewWindowOffset(10, -10);
} // namespace

void MainWindow::SlotNewWindow()
{
    openInNewWindow(testament, book, chapter, verse, false);
}

void MainWindow::openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch)
{
    if (!mainObject || mainObject->translations.isEmpty())
        return;
    MainWindow *spare = mainObject->spareWindow;
    if (!spare)
        return;
    mainObject->spareWindow = nullptr;

    spare->move(pos() + kNewWindowOffset);
    spare->resize(size());

    spare->numeration = numeration;
    if (numeration == Protestant)
        spare->protNumerationAct->setChecked(true);
    else
        spare->pravNumerationAct->setChecked(true);

    spare->searchInTr = searchInTr;
    spare->searchMenu->selectSearchTr(searchInTr);
    spare->searchMenu->setSearchOptions(searchMenu->caseSensitivity, searchMenu->searchLogic, searchMenu->searchMode);

    if (fromSearch) {
        spare->activeTrs = QBitArray(activeTrs.size());
        // The results came from the translation the last search read, even if the
        // reader has picked another one in the menu since.
        const int searched = searchMenu->searchedTrIndex() >= 0 ? searchMenu->searchedTrIndex() : searchInTr;
        // A stray position must not write past the bit array.
        if (searched < spare->activeTrs.size()) {
            spare->activeTrs.setBit(searched);
            spare->activeTrCount = 1;
        } else {
            spare->activeTrCount = 0;
        }
    } else {
        spare->activeTrs = activeTrs;
        spare->activeTrCount = activeTrCount;
    }
    for (int i = 0; i < spare->translationActs.size(); ++i)
        spare->translationActs.at(i)->setChecked(spare->activeTrs.testBit(i));

    spare->showChapter(testament, book, chapter, verse);
    if (fromSearch) {
        // The searched words stay marked in the chapter.
        spare->textView->highlighter->addSearchPatterns(
            searchMenu->searchPatterns,
            searchMenu->searchedCaseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }

    spare->textZoom = textZoom;
    // A negative count zooms out.
    spare->textView->zoomIn(textZoom);

    spare->sysReadGroup = sysReadGroup;
    spare->sysReadChapter = sysReadChapter;
    spare->sysReadVerse = sysReadVerse;

    spare->show();
    mainObject->incrementWindowCount();
    mainObject->buildSpareWindow();
}
