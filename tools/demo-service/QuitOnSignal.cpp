/*
 * Blocks two signals, watches their descriptor with a notifier and quits the event loop once it
 * turns readable.
 */
#include "tools/demo-service/QuitOnSignal.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

QuitOnSignal::QuitOnSignal()
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    // Without the descriptor the quitSignals keep their default action and still end the program.
    m_fd = signalfd(-1, &quitSignals, SFD_CLOEXEC);
    if (m_fd < 0 || sigprocmask(SIG_BLOCK, &quitSignals, nullptr) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
}

QuitOnSignal::~QuitOnSignal()
{
    // The notifier goes before the descriptor it watches, which must not be closed under it.
    m_notifier.reset();
    if (m_fd >= 0)
        close(m_fd);
}
