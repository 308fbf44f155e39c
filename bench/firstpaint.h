#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>
#include <functional>

// Ends the process as soon as a watched object has been painted once: the end of
// a start-up as the reader sees it. Watches `painted` itself, or, with a
// predicate, every object of the application it accepts (for windows the program
// makes itself). The exit is queued, so the paint under way is finished first, and
// immediate, so no teardown is counted; its status is `status()`, 0 without one.
class ExitAfterFirstPaint : public QObject
{
public:
    explicit ExitAfterFirstPaint(QObject *painted) { painted->installEventFilter(this); }
    ExitAfterFirstPaint(QObject *application, std::function<bool(QObject *)> accepts, std::function<int()> status)
        : m_accepts(std::move(accepts))
        , m_status(std::move(status))
    {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && (!m_accepts || m_accepts(watched))) {
            const int status = m_status ? m_status() : 0;
            QTimer::singleShot(0, [status] { std::_Exit(status); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QObject *)> m_accepts;
    std::function<int()> m_status;
};
