#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QAction;
class QLineEdit;
class QToolBar;

// Places by reference: going to a typed reference («Йоан 3:16») from the field on
// its tool bar, and copying the selected verses with their reference.
class ReferenceController : public QObject
{
    Q_OBJECT

public:
    ReferenceController(const WindowContext &context, QObject *parent);

    QAction *goToAction() const { return m_goToAct; }
    QAction *copyAction() const { return m_copyAct; }
    QLineEdit *edit() const { return m_edit; }
    // The field's tool bar, which the go-to command shows; set once the bars exist.
    void setBar(QToolBar *bar) { m_bar = bar; }

private:
    void goToReference();
    void copyWithReference();

    const WindowContext &m_context;
    QAction *m_goToAct = nullptr;
    QAction *m_copyAct = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolBar *m_bar = nullptr;
};
