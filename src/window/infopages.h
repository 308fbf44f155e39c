#pragma once

#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;

// One row of the Help page's table of keyboard shortcuts.
struct ShortcutRow {
    QString command;
    QString keys;
};

// One entry of a menu as the Help page lists it: a command, or the title of a
// submenu (depth 0) followed by its own entries (depth 1, and so on).
struct MenuEntry {
    QString command;
    QString keys;
    QString description;
    int depth = 0;
};

// A menu of the menu bar with its entries in the order the user sees them.
struct HelpMenu {
    QString title;
    QList<MenuEntry> entries;
};

// The rich text of the information pages shown in a reading window: Help, About
// and the list of available translations. Each ends with the grey hint that the
// "Покажи превод" button returns to the text. The Help page is written in
// infopageshelp.cpp, what it lists of a window read in infopagesmenus.cpp.
class InfoPages
{
    Q_DECLARE_TR_FUNCTIONS(InfoPages)

public:
    // Addresses shown on the About page.
    static const QString QtWebAddress;
    // The installed documentation (share/doc/lumaris beside the program's bin
    // folder) as a file: URL; the way to the Help page when it is not installed.
    static QString programAddress();

    // The menus, the shortcut table and the translation folders are listed as
    // given: they come from the window (menus(), shortcutRows()) and from
    // TranslationFolders::folders(), so that the page names what the program has.
    static QString helpPageHtml(const QList<HelpMenu> &menus, const QList<ShortcutRow> &shortcuts,
                                const QStringList &translationFolders);
    // Every action of the window that has a shortcut: those of the menu bar first,
    // in menu order, then the rest; each once.
    static QList<ShortcutRow> shortcutRows(const QMainWindow &window);
    // The menu bar's menus with their visible commands and submenus; the actions
    // in `leftOut` (one per translation, say) are not listed.
    static QList<HelpMenu> menus(const QMainWindow &window, const QList<QAction *> &leftOut = {});
    // A command's text as the pages show it, its mnemonic taken out: "&Файл" is
    // "Файл", "Търсене && замяна" is "Търсене & замяна".
    static QString commandText(const QString &text);
    // The text of `lumaris --help` before its options, and so of the manual page
    // help2man makes from it (English, as the command line is).
    static QString commandLineDescription();
    static QString aboutPageHtml();
    // One block per catalogue entry, in catalogue order. Names and information
    // texts come from the translation files and are inserted as they are.
    static QString translationsPageHtml(const QList<TranslationEntry> &translations);

private:
    static QString footer();
};
