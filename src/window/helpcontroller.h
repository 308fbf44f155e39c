#pragma once

#include "window/windowcontext.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMainWindow;

// Help: the information pages a window shows in place of the chapter (help with
// the menus and the shortcut table, the available translations, about) and Qt's
// about box.
class HelpController : public QObject
{
    Q_OBJECT

public:
    // The help page lists the menus of `window`, leaving out the entries
    // `perTranslation` gives (one line per translation would only repeat the
    // translations page).
    HelpController(const WindowContext &context, const QMainWindow &window,
                   std::function<QList<QAction *>()> perTranslation, QObject *parent);

    // "Помощ" and "Информация за наличните преводи".
    QList<QAction *> pageActions() const;
    // "За програмата" and Qt's about box.
    QList<QAction *> aboutActions() const;

public slots:
    void SlotHelp();
    void SlotTranslationsInfo();
    void SlotAbout();

private:
    const WindowContext &m_context;
    const QMainWindow &m_window;
    const std::function<QList<QAction *>()> m_perTranslation;
    QAction *m_helpAct = nullptr;
    QAction *m_translationsInfoAct = nullptr;
    QAction *m_aboutAct = nullptr;
    QAction *m_aboutQtAct = nullptr;
};
