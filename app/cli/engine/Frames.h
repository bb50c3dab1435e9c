#pragma once

#include <QByteArray>

#include <optional>

namespace app {

// The command line and its engine program speak in frames over a pipe: a 4-byte big-endian length,
// then that many bytes of message.
QByteArray framed(const QByteArray& message);

// Collects a pipe's bytes as they come and hands out whole messages, in order.
class FrameReader {
public:
    void append(const QByteArray& bytes);
    // None until all of the next message's bytes have come.
    std::optional<QByteArray> next();

private:
    QByteArray m_pending;
    // Bytes of m_pending already handed out: dropped on the next append, not once a message.
    qsizetype m_taken = 0;
};

} // namespace app
