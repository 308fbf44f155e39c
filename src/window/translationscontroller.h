#pragma once

#include "core/translationcatalogue.h"
#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

// The translations a window shows: the "Покажи превод" menu with one checkable
// entry per catalogue entry, rebuilt when the catalogue is read again (a
// translation was installed or removed), the window's choice following its
// translations to their new places.
class TranslationsController : public QObject
{
    Q_OBJECT

public:
    TranslationsController(const WindowContext &context, QObject *parent);

    // Its entry shows the text again; the layout puts the rest of the menu after
    // the translation entries.
    QMenu *menu() const { return m_menu; }
    // One checkable action per catalogue entry, in catalogue order.
    const QList<QAction *> &actions() const { return m_actions; }

    // Check marks and count from the window state's active translations.
    void followState();
    // The catalogue was read again: the entries are made anew and the window's
    // choice follows its translations to their new places. The page is not shown.
    void reload(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld);

private:
    QAction *makeAction(const TranslationEntry &entry, int index);
    void chosen();

    const WindowContext &m_context;
    QMenu *m_menu = nullptr;
    QList<QAction *> m_actions;
};
