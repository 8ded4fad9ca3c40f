#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Runs the event loop until done() holds or timeoutMs passes; returns done()'s last value.
// Deadlines are generous: they only bound a test that would otherwise hang.
template <typename Done> bool PumpUntil(Done done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for ms milliseconds.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}
