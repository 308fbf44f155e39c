#pragma once

#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class QAction;

// Windows: opening a new one and closing this one or all of them.
class WindowsController : public QObject
{
    Q_OBJECT

public:
    WindowsController(const WindowContext &context, QObject *parent);

    QAction *newWindowAction() const { return m_newWindowAct; }
    // Close this window, close all of them.
    QList<QAction *> closeActions() const;

signals:
    // The reader asked for a copy of this window at its reading position.
    void newWindowRequested();

private:
    QAction *m_newWindowAct = nullptr;
    QAction *m_closeAct = nullptr;
    QAction *m_closeAllAct = nullptr;
};
