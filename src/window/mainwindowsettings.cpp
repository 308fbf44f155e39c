// The window state's persistence: the first
// window of a run restores it, every window saves it when closed. The keys and
// encodings are WindowStateCodec's.

#include "mainwindow.h"

#include "display/dialogs.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/searchcontroller.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

WindowState MainWindow::state() const
{
    WindowState now = m_state;
    now.pos = pos();
    now.size = size();
    now.search = m_search->menu()->searchOptions();
    return now;
}

void MainWindow::setState(const WindowState &state)
{
    const int zoom = m_state.textZoom;
    m_state = state;
    m_state.textZoom = zoom;
    syncViewPosition();
}

void MainWindow::applyState(const WindowState &state)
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

    // A negative count zooms out.
    const int zoom = WindowState::boundedZoom(state.textZoom);
    m_textView->zoomIn(zoom - m_state.textZoom);
    m_state.textZoom = zoom;

    applyNumbering(state.numbering);

    m_state.searchInTr = state.searchInTr;
    m_search->menu()->selectSearchTr(state.searchInTr);
    m_search->menu()->setSearchOptions(state.search);

    m_state.activeTrs = state.activeTrs;
    applyActiveTranslations();

    m_state.sysReadGroup = state.sysReadGroup;
    m_state.sysReadChapter = state.sysReadChapter;
    m_state.sysReadVerse = state.sysReadVerse;
}

void MainWindow::readSettings()
{
    const WindowState stored = WindowStateCodec::read(m_mainObject->settings.values(), m_mainObject->tables,
                                                      int(m_mainObject->translations.size()));
    applyState(stored);
    m_state.testament = stored.testament;
    m_state.book = stored.book;
    m_state.chapter = stored.chapter;
    m_state.verse = stored.verse;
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
