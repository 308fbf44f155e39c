#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QAction;
struct ReaderOptions;

// The reader's options: the "Настройки..." entry and its dialog, and the text
// view's font, zoom, spacing and colours that follow them. The options are the
// run's (ReadingHub); every window follows a change through the hub.
class OptionsController : public QObject
{
    Q_OBJECT

public:
    OptionsController(const WindowContext &context, QObject *parent);

    QAction *action() const { return m_optionsAct; }

public slots:
    void SlotOptions();

private:
    // Only what differs from `previous`; reshowPage renders the page again.
    void apply(const ReaderOptions &options, const ReaderOptions &previous, bool reshowPage);

    const WindowContext &m_context;
    QAction *m_optionsAct = nullptr;
};
