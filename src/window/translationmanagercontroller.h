#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QAction;

// The translation manager in the reader: its entry at the end of the translations
// menu, the link on the page shown when there are no translations, and the one
// dialog every window shares. The dialog comes from the manager's plugin, loaded
// the first time it is opened. Its changes reach every window through
// MainObject::rescanTranslations(). A build without SWORD has no manager.
class TranslationManagerController : public QObject
{
    Q_OBJECT

public:
    TranslationManagerController(const WindowContext &context, QObject *parent);

    // The menu entry; null in a build without the manager.
    QAction *action() const { return m_action; }

public slots:
    void SlotTranslationManager();

private:
    const WindowContext &m_context;
    QAction *m_action = nullptr;
};
