/*
 * Wires the search box to the search menu. Return in the box starts the menu's search, and the
 * translation picked in the menu is written into the window state. The menu's refusals go to the
 * status bar and its title changes to the window title. setSearch and reload set the state's
 * searchInTr and the menu's choice together, so the two agree. setReadingMode turns the whole
 * search off outside normal reading.
 */
#include "searchcontroller.h"

#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

SearchController::SearchController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setAccessibleName(tr("Търсене в Библията"));
    m_menu = new SearchBooksMenu(tr("Търси"), m_context.window, m_context.model->tables, m_context.model->translations,
                                 m_context.textView, m_edit);
    m_menu->setObjectName(QStringLiteral("searchMenu"));
    // The menu's index is stored as quint8, the type the window state keeps it in.
    connect(m_menu, &SearchBooksMenu::searchTranslationChosen, this,
            [this](int index) { m_context.state->searchInTr = quint8(index); });
    connect(m_menu, &SearchBooksMenu::titleChanged, m_context.window, &QWidget::setWindowTitle);
    connect(m_menu, &SearchBooksMenu::queryRefused, this, [this](const QString &reason) {
        m_context.statusBar->showMessage(reason, WindowContext::StatusTimeoutMs);
    });
    // Return in the search box starts the search menu's search.
    connect(m_edit, &QLineEdit::returnPressed, m_menu, &SearchBooksMenu::SlotSearchGo);

    m_focusAct = WindowContext::makeAction(this, "searchFocusAct", QString(), tr("Търсене в Библията..."),
                                           tr("Отива в полето за търсене в Библията (Ctrl+Shift+F)"));
    m_focusAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(m_focusAct, &QAction::triggered, this, [this] {
        m_edit->setFocus(Qt::ShortcutFocusReason);
        // Selecting everything lets a query typed after the shortcut replace the old one.
        m_edit->selectAll();
    });
}

void SearchController::setSearch(quint8 translation, const SearchOptions &options)
{
    m_context.state->searchInTr = translation;
    m_menu->selectSearchTr(translation);
    m_menu->setSearchOptions(options);
}

void SearchController::setReadingMode(ReadingMode mode)
{
    // Box, menu, shortcut and tool bar are switched together, so no way into search is left open
    // outside normal reading.
    const bool normal = mode == ReadingMode::Normal;
    m_edit->setEnabled(normal);
    m_menu->setEnabled(normal);
    m_focusAct->setEnabled(normal);
    m_bar->setVisible(normal);
}

void SearchController::reload(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld)
{
    // The translation searched follows its translation to its new place.
    const int old = m_context.state->searchInTr;
    // Worked example: searching translation 2 with newIndexOfOld [0, -1, 1] gives 1. If it maps to
    // -1 or stands past the list's end, the first translation is taken. With no translations at
    // all, the state is left as it was.
    int search = old < newIndexOfOld.size() ? newIndexOfOld.at(old) : -1;
    if (search < 0 && !m_context.model->translations.isEmpty())
        search = 0;
    // The new index is worked out before the menu is rebuilt and selected only afterwards, so it
    // picks from the new list.
    m_menu->reloadTranslations(previous, newIndexOfOld);
    if (search >= 0) {
        m_menu->selectSearchTr(search);
        m_context.state->searchInTr = quint8(search);
    }
}
