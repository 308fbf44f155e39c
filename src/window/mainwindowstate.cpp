// The window's state as a whole: taken from the store by the first window of a
// run, given to the spare window that becomes a new one, and written when a
// window closes. The keys and encodings are WindowStateCodec's.

#include "mainwindow.h"

#include "display/highlighter.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/displaycontroller.h"
#include "window/mainobject.h"
#include "window/plancontroller.h"
#include "window/searchcontroller.h"
#include "window/translationscontroller.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// A new window opens this far right of and up from its opener.
const QPoint kNewWindowOffset(10, -10);
} // namespace

WindowState MainWindow::state() const
{
    WindowState now = m_state;
    now.pos = pos();
    now.size = size();
    now.search = m_controllers.search->menu()->searchOptions();
    return now;
}

void MainWindow::setState(const WindowState &state)
{
    // A stored or copied geometry may come from a larger screen, or be damage:
    // the window opens where the screen can show all of it.
    WindowState fitted = state;
    QScreen *screen = QGuiApplication::screenAt(state.pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        fitted.fitInto(screen->availableGeometry());
    move(fitted.pos);
    resize(fitted.size);

    // What the widgets hold is set through them; the rest is taken as it is.
    const PageKind shownKind = m_state.pageKind;
    const int zoom = m_state.textZoom;
    m_state = state;
    m_state.pageKind = shownKind;
    m_state.textZoom = zoom;
    // The plan's chapters follow from its group, whatever a caller passed.
    if (m_state.readingMode != ReadingMode::Normal) {
        ReadingPlan::clampPosition(m_state.sysReadGroup, m_state.sysReadChapter, m_state.sysReadVerse);
        ReadingPlan::groupChapters(m_mainObject->tables, m_state.sysReadGroup, m_state.sysReadChapters);
    }
    m_controllers.display->setZoom(state.textZoom);
    m_controllers.display->setNumbering(state.numbering);
    m_controllers.search->setSearch(state.searchInTr, state.search);
    m_controllers.translations->followState();
    m_controllers.plan->followState();
    syncViewPosition();
}

void MainWindow::readSettings()
{
    setState(WindowStateCodec::read(m_mainObject->settings.values(), m_mainObject->tables,
                                    int(m_mainObject->translations.size())));
}

void MainWindow::readSettingsAndShow()
{
    readSettings();
    showChapter(m_state.testament, m_state.book, m_state.chapter, m_state.verse);
}

void MainWindow::writeSettings()
{
    WindowStateCodec::write(m_mainObject->settings.values(), state());
    m_mainObject->saveSettings(this);
}

void MainWindow::openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch)
{
    if (m_mainObject->translations.isEmpty())
        return;
    MainWindow *spare = m_mainObject->takeSpareWindow();

    WindowState copy = state();
    copy.pos += kNewWindowOffset;
    // A new window reads normally; the plan position goes along for when it enters the plan.
    copy.readingMode = ReadingMode::Normal;
    copy.sysReadChapters.clear();
    SearchBooksMenu *searchMenu = m_controllers.search->menu();
    if (fromSearch) {
        copy.activeTrs = QBitArray(copy.activeTrs.size());
        // The results came from the translation the last search read, even if the
        // reader has picked another one in the menu since.
        const int searched = searchMenu->searchedTrIndex() >= 0 ? searchMenu->searchedTrIndex() : copy.searchInTr;
        // A stray position must not write past the bit array.
        if (searched < copy.activeTrs.size())
            copy.activeTrs.setBit(searched);
    }
    spare->setState(copy);

    spare->showChapter(testament, book, chapter, verse);
    if (fromSearch) {
        // The searched words stay marked in the chapter.
        const SearchRequest &searched = searchMenu->searched;
        spare->m_textView->highlighter->addSearchPatterns(searched.highlightPatterns(), searched.caseSensitivity());
    }

    spare->show();
    // Shown, the new window has laid its page out at its own width.
    if (spare->m_state.verse > 1)
        spare->m_context.bringVerseToTop(spare->m_state.verse);
    m_mainObject->incrementWindowCount();
    m_mainObject->buildSpareWindow();
}
