#pragma once

#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class BookmarkPanel;
class QAction;

// The nine bookmarks: the strip of labels under the books tree, where the mouse
// fills, shows and clears them, and the actions of the "Отметки" menu that reach
// every slot from the keyboard: Alt+1…9 goes to a slot, Ctrl+Alt+1…9 puts the
// place on show into it.
class BookmarksController : public QObject
{
    Q_OBJECT

public:
    BookmarksController(const WindowContext &context, QObject *parent);

    BookmarkPanel *panel() const { return m_panel; }
    // One per slot, in slot order: go to it, fill it, clear it.
    const QList<QAction *> &showActions() const { return m_showActs; }
    const QList<QAction *> &fillActions() const { return m_fillActs; }
    const QList<QAction *> &clearActions() const { return m_clearActs; }

private:
    void fill(quint8 slot);
    void show(quint8 slot);
    // The menu entries of a slot say what it holds.
    void followSlot(quint8 slot);

    const WindowContext &m_context;
    BookmarkPanel *m_panel = nullptr;
    QList<QAction *> m_showActs;
    QList<QAction *> m_fillActs;
    QList<QAction *> m_clearActs;
};
