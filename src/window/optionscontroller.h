#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QAction;

// The reader's options: the "Настройки..." entry and its dialog. The options
// are the run's (ReadingHub); every window follows a change through the hub.
class OptionsController : public QObject
{
    Q_OBJECT

public:
    OptionsController(const WindowContext &context, QObject *parent);

    QAction *action() const { return m_optionsAct; }

public slots:
    void SlotOptions();

private:
    const WindowContext &m_context;
    QAction *m_optionsAct = nullptr;
};
