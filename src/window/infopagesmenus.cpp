// What the Help page lists of a window: its menus with their commands, keys and
// descriptions, and every action that has a shortcut, read from the widgets.
#include "infopages.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>

namespace {

QString keysOf(const QAction *action)
{
    QStringList keys;
    const QList<QKeySequence> sequences = action->shortcuts();
    for (const QKeySequence &sequence : sequences)
        keys.append(sequence.toString(QKeySequence::NativeText));
    return keys.join(QStringLiteral(", "));
}

// The tooltip says what a command does; many end with their keys, which the page
// shows beside it, and some only repeat the command's name.
QString descriptionOf(const QAction *action, const QString &command, const QString &keys)
{
    QString description = action->toolTip();
    if (!keys.isEmpty() && description.endsWith(QStringLiteral(" (%1)").arg(keys)))
        description.chop(keys.size() + 3);
    return description == command ? QString() : description;
}

// Walks actions and their submenus in the order the user sees them.
void collectShortcuts(const QList<QAction *> &actions, QList<const QAction *> &seen, QList<ShortcutRow> &rows)
{
    for (const QAction *action : actions) {
        if (seen.contains(action) || action->isSeparator())
            continue;
        seen.append(action);
        if (action->menu())
            collectShortcuts(action->menu()->actions(), seen, rows);
        const QString keys = keysOf(action);
        if (!keys.isEmpty())
            rows.append({InfoPages::commandText(action->text()), keys});
    }
}

void collectEntries(const QList<QAction *> &actions, const QList<QAction *> &leftOut, int depth,
                    QList<MenuEntry> &entries)
{
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible() || leftOut.contains(action))
            continue;
        const QString command = InfoPages::commandText(action->text());
        if (QMenu *menu = action->menu()) {
            QList<MenuEntry> inner;
            collectEntries(menu->actions(), leftOut, depth + 1, inner);
            // An empty submenu (one still to be filled) has nothing to explain.
            if (inner.isEmpty())
                continue;
            entries.append({command, QString(), descriptionOf(action, command, QString()), depth});
            entries += inner;
            continue;
        }
        const QString keys = keysOf(action);
        entries.append({command, keys, descriptionOf(action, command, keys), depth});
    }
}

} // namespace

QString InfoPages::commandText(const QString &text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    QString command = text;
    return command.remove(mnemonic).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QList<ShortcutRow> InfoPages::shortcutRows(const QMainWindow &window)
{
    QList<const QAction *> seen;
    QList<ShortcutRow> rows;
    if (window.menuWidget())
        collectShortcuts(window.menuWidget()->actions(), seen, rows);
    collectShortcuts(window.findChildren<QAction *>(), seen, rows);
    return rows;
}

QList<HelpMenu> InfoPages::menus(const QMainWindow &window, const QList<QAction *> &leftOut)
{
    QList<HelpMenu> result;
    if (!window.menuWidget())
        return result;
    const QList<QAction *> bar = window.menuWidget()->actions();
    for (const QAction *action : bar) {
        if (!action->menu() || !action->isVisible())
            continue;
        HelpMenu menu{commandText(action->text()), {}};
        collectEntries(action->menu()->actions(), leftOut, 0, menu.entries);
        result.append(menu);
    }
    return result;
}
