// Search in the Bible: the search box and the "Търси" menu on the search toolbar.

#include "mainwindow.h"

#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

void MainWindow::createSearchActions()
{
    m_searchMenu = new SearchBooksMenu(tr("Търси"), this, m_mainObject->tables, m_mainObject->translations, m_textView,
                                       m_searchEdit);
    m_searchMenu->setObjectName(QStringLiteral("searchMenu"));
    connect(m_searchMenu, &SearchBooksMenu::searchTranslationChosen, this,
            [this](int index) { m_state.searchInTr = quint8(index); });
    connect(m_searchMenu, &SearchBooksMenu::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_searchMenu, &SearchBooksMenu::queryRefused, this,
            [this](const QString &reason) { statusBar()->showMessage(reason, StatusTimeoutMs); });

    place(m_searchToolBar, Place::SearchBar, m_searchEdit);
    // The search menu lives on the search toolbar only; its button follows the search box.
    place(m_searchToolBar, Place::SearchBar, m_searchMenu->menuAction());
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!returnKey || !m_searchEdit->hasFocus())
        return;
    // Return in the search box starts the search menu's search.
    m_searchMenu->SlotSearchGo();
}
