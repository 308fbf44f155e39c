#include "searchcontroller.h"

#include "core/windowstate.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

#include <QLineEdit>
#include <QStatusBar>

SearchController::SearchController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_menu = new SearchBooksMenu(tr("Търси"), m_context.window, m_context.model->tables, m_context.model->translations,
                                 m_context.textView, m_edit);
    m_menu->setObjectName(QStringLiteral("searchMenu"));
    connect(m_menu, &SearchBooksMenu::searchTranslationChosen, this,
            [this](int index) { m_context.state->searchInTr = quint8(index); });
    connect(m_menu, &SearchBooksMenu::titleChanged, m_context.window, &QWidget::setWindowTitle);
    connect(m_menu, &SearchBooksMenu::queryRefused, this, [this](const QString &reason) {
        m_context.statusBar->showMessage(reason, WindowContext::StatusTimeoutMs);
    });
    // Return in the search box starts the search menu's search.
    connect(m_edit, &QLineEdit::returnPressed, m_menu, &SearchBooksMenu::SlotSearchGo);
}
