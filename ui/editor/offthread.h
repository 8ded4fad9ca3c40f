#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <thread>
#include <utility>

// Runs work on a thread of its own and hands its result to done on the window's thread, if
// receiver still exists then. The window's thread never waits for it: work that a file system
// holds for ever just never answers. Work must own everything it touches (capture by value).
template <typename Work, typename Done>
void RunOffWindowThread(QObject* receiver, Work work, Done done)
{
    // Copied on the working thread, looked at on the window's thread only.
    QPointer<QObject> target(receiver);
    std::thread([target, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        // The application object outlives every window that asks.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done = std::move(done), result = std::move(result)]() mutable {
                if (target)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    }).detach();
}
