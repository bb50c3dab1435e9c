#pragma once

#include <QSocketNotifier>

#include <memory>

// Quits the application's event loop on SIGTERM or SIGINT, so the program ends through its
// destructors with exit status 0. The signals are read from a signalfd, not a handler, so nothing
// runs in signal context. Create it after the application and before any other thread: the signals
// stay blocked from then on.
class QuitOnSignal {
public:
    QuitOnSignal();
    ~QuitOnSignal();
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
