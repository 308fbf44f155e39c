// The translation entries of a window: one checkable action per catalogue entry,
// rebuilt in every window when the catalogue is read again (a translation was
// installed or removed), with the window's choices following their translations.
#include "window/mainobject.h"
#include "window/mainwindow.h"
#include "window/searchcontroller.h"

#include "search/searchbooksmenu.h"

#include <QAction>
#include <QBitArray>
#include <QMenu>

namespace {

QAction *makeTranslationAct(MainWindow *window, const TranslationEntry &entry, int index)
{
    auto *action = new QAction(entry.name, window);
    action->setObjectName(QStringLiteral("translationAct%1").arg(index));
    action->setCheckable(true);
    action->setToolTip(entry.description);
    QObject::connect(action, &QAction::triggered, window, &MainWindow::SlotTranslations);
    return action;
}

} // namespace

void MainWindow::createTranslationActs()
{
    for (const TranslationEntry &entry : std::as_const(m_mainObject->translations))
        m_translationActs.append(makeTranslationAct(this, entry, int(m_translationActs.size())));
    connect(m_mainObject, &MainObject::translationsRescanned, this, &MainWindow::reloadTranslations);
}

void MainWindow::reloadTranslations(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld)
{
    const QList<TranslationEntry> &translations = m_mainObject->translations;
    const auto moved = [&](int oldIndex) {
        return oldIndex >= 0 && oldIndex < newIndexOfOld.size() ? newIndexOfOld.at(oldIndex) : -1;
    };

    // What the window shows and searches follows the translations to their new places.
    QBitArray active(m_state.activeTrs.size());
    for (int i = 0; i < m_state.activeTrs.size(); ++i) {
        const int to = moved(i);
        if (m_state.activeTrs.testBit(i) && to >= 0 && to < active.size())
            active.setBit(to);
    }
    // The first translation of an empty catalogue is shown at once.
    if (previous.isEmpty() && !translations.isEmpty() && active.size() > 0)
        active.setBit(0);
    m_state.activeTrs = active;
    int search = moved(m_state.searchInTr);
    if (search < 0 && !translations.isEmpty())
        search = 0;

    // The entries are the menu's first actions; the new ones go where they were.
    QAction *before = m_translationsMenu->actions().value(int(m_translationActs.size()));
    qDeleteAll(m_translationActs);
    m_translationActs.clear();
    for (const TranslationEntry &entry : translations) {
        QAction *action = makeTranslationAct(this, entry, int(m_translationActs.size()));
        m_translationsMenu->insertAction(before, action);
        m_translationActs.append(action);
    }
    applyActiveTranslations();

    m_search->menu()->reloadTranslations(previous, newIndexOfOld);
    if (search >= 0) {
        m_search->menu()->selectSearchTr(search);
        m_state.searchInTr = quint8(search);
    }
    if (m_state.pageKind == PageKind::Text)
        reshow();
}
