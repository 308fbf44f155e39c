#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QtGlobal>

// Waits up to `milliseconds` for a child program that was just told to quit to
// end, and says how long it took. One that is still running is killed, so a failed
// test leaves no process behind.
inline bool endsWithin(QProcess &program, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const bool ended = program.waitForFinished(milliseconds);
    qInfo("the program ended %lld ms after it was told to quit", clock.elapsed());
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    return ended;
}
