#include "translationscontroller.h"

#include "core/windowstate.h"
#include "display/readericon.h"
#include "window/mainobject.h"

#include <QAction>
#include <QBitArray>
#include <QMenu>

TranslationsController::TranslationsController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_menu = new QMenu(tr("Покажи превод"), m_context.window);
    m_menu->setIcon(readerIcon(QStringLiteral(":/images/versions.png")));
    m_menu->setObjectName(QStringLiteral("translationsMenu"));
    m_menu->menuAction()->setObjectName(QStringLiteral("showAct"));
    // The entry that opens the submenu, and the toolbar button made from it, show the text again.
    connect(m_menu->menuAction(), &QAction::triggered, this, [this] { m_context.reshow(); });
    for (const TranslationEntry &entry : std::as_const(m_context.model->translations))
        m_actions.append(makeAction(entry, int(m_actions.size())));
}

QAction *TranslationsController::makeAction(const TranslationEntry &entry, int index)
{
    auto *action = new QAction(entry.name, this);
    action->setObjectName(QStringLiteral("translationAct%1").arg(index));
    action->setCheckable(true);
    action->setToolTip(entry.description);
    connect(action, &QAction::triggered, this, &TranslationsController::chosen);
    return action;
}

void TranslationsController::chosen()
{
    // The user's choice now: bits of entries that no longer exist stop standing
    // in for it (else unticking the first entry shown in their place would bring
    // it back).
    QBitArray &active = m_context.state->activeTrs;
    for (int i = 0; i < active.size(); ++i)
        active.setBit(i, i < m_actions.size() && m_actions.at(i)->isChecked());
    followState();
    m_context.reshow();
}

void TranslationsController::followState()
{
    WindowState &state = *m_context.state;
    state.activeTrCount = 0;
    const QBitArray shown = state.shownTranslations(int(m_actions.size()));
    for (int i = 0; i < m_actions.size(); ++i) {
        const bool on = i < shown.size() && shown.testBit(i);
        m_actions.at(i)->setChecked(on);
        if (on)
            ++state.activeTrCount;
    }
}

void TranslationsController::reload(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld)
{
    WindowState &state = *m_context.state;
    const QList<TranslationEntry> &translations = m_context.model->translations;
    // What the window shows follows the translations to their new places.
    QBitArray active(state.activeTrs.size());
    for (int i = 0; i < state.activeTrs.size(); ++i) {
        const int to = i < newIndexOfOld.size() ? newIndexOfOld.at(i) : -1;
        if (state.activeTrs.testBit(i) && to >= 0 && to < active.size())
            active.setBit(to);
    }
    // The first translation of an empty catalogue is shown at once.
    if (previous.isEmpty() && !translations.isEmpty() && active.size() > 0)
        active.setBit(0);
    state.activeTrs = active;

    // The entries are the menu's first actions; the new ones go where they were.
    QAction *before = m_menu->actions().value(int(m_actions.size()));
    qDeleteAll(m_actions);
    m_actions.clear();
    for (const TranslationEntry &entry : translations) {
        QAction *action = makeAction(entry, int(m_actions.size()));
        m_menu->insertAction(before, action);
        m_actions.append(action);
    }
    followState();
}
