/*
 * Makes the three window actions and connects them. New window only emits newWindowRequested for
 * the owner to act on, close closes the context's window, and close all asks the application to
 * close every top-level window.
 */
#include "windowscontroller.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

WindowsController::WindowsController(const WindowContext &context, QObject *parent)
    : QObject(parent)
{
    m_newWindowAct = WindowContext::makeAction(this, "newWindowAct", QStringLiteral(":/images/new.png"),
                                               tr("&Нов прозорец"), tr("Отваря нов прозорец (Ctrl+N)"));
    m_newWindowAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newWindowAct, &QAction::triggered, this, &WindowsController::newWindowRequested);

    m_closeAct =
        WindowContext::makeAction(this, "closeAct", QString(), tr("Затваряне"), tr("Затваря този прозорец (Ctrl+W)"));
    m_closeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // context.window is the receiver, so it must already be set when the controller is made; the
    // context itself is not kept.
    connect(m_closeAct, &QAction::triggered, context.window, &QWidget::close);

    m_closeAllAct = WindowContext::makeAction(this, "closeAllAct", QString(), tr("Затваряне на всички"),
                                              tr("Затваря всички прозорци (Ctrl+Q)"));
    m_closeAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_closeAllAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);
}

QList<QAction *> WindowsController::closeActions() const
{
    return {m_closeAct, m_closeAllAct};
}
