#pragma once

#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QMainWindow;

// One row of the Help page's table of keyboard shortcuts.
struct ShortcutRow {
    QString command;
    QString keys;
};

// The rich text of the information pages shown in a reading window: Help, About
// and the list of available translations. Each ends with the grey hint that the
// "Покажи превод" button returns to the text.
class InfoPages
{
    Q_DECLARE_TR_FUNCTIONS(InfoPages)

public:
    // Addresses shown on the About page.
    static const QString QtWebAddress;
    // The installed documentation (share/doc/lumaris beside the program's bin
    // folder) as a file: URL; the way to the Help page when it is not installed.
    static QString programAddress();

    // The shortcut table lists `shortcuts` in the order given.
    static QString helpPageHtml(const QList<ShortcutRow> &shortcuts);
    // Every action of the window that has a shortcut: those of the menu bar first,
    // in menu order, then the rest; each once.
    static QList<ShortcutRow> shortcutRows(const QMainWindow &window);
    static QString aboutPageHtml();
    // One block per catalogue entry, in catalogue order. Names and information
    // texts come from the translation files and are inserted as they are.
    static QString translationsPageHtml(const QList<TranslationEntry> &translations);

private:
    static QString footer();
};
