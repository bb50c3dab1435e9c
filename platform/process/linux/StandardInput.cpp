/*
 * Reads standard input through a notifier, so bytes arrive only while the creating thread runs its
 * event loop, at most 64 KiB a turn.
 */
#include "platform/process/StandardInput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace platform {

struct StandardInput::Source {
    QSocketNotifier notifier{STDIN_FILENO, QSocketNotifier::Read};
};

StandardInput::StandardInput()
    : m_source(std::make_unique<Source>())
{
    connect(&m_source->notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[64 * 1024];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (read <= 0) {
            // At its end the input stays readable, so an enabled notifier would keep firing and
            // repeat ended().
            m_source->notifier.setEnabled(false);
            emit ended();
            return;
        }
        emit received(QByteArray(buffer, read));
    });
}

StandardInput::~StandardInput() = default;

} // namespace platform
