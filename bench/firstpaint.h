#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>

// Ends the process as soon as `painted` has been painted once: the end of a
// start-up as the reader sees it. The exit is queued, so the paint under way is
// finished first, and immediate, so no teardown is counted.
class ExitAfterFirstPaint : public QObject
{
public:
    explicit ExitAfterFirstPaint(QObject *painted) { painted->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};
