/*
 * Puts a length before each message and cuts the byte stream back into messages, however the pipe
 * has split or joined them.
 */
#include "app/cli/engine/Frames.h"

#include <QtEndian>

namespace app {

namespace {

constexpr qsizetype LengthBytes = 4;

} // namespace

QByteArray framed(const QByteArray& message)
{
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(message.size()), frame.data());
    return frame + message;
}

void FrameReader::append(const QByteArray& bytes)
{
    m_pending.remove(0, m_taken);
    m_taken = 0;
    m_pending += bytes;
}

std::optional<QByteArray> FrameReader::next()
{
    const qsizetype left = m_pending.size() - m_taken;
    if (left < LengthBytes)
        return std::nullopt;
    const qsizetype length = qFromBigEndian<quint32>(m_pending.constData() + m_taken);
    // For a message of 5 bytes, 7 bytes left hold only 3 of it and it waits; with 9, it is handed
    // out and m_taken grows by 9.
    if (left - LengthBytes < length)
        return std::nullopt;
    QByteArray message = m_pending.mid(m_taken + LengthBytes, length);
    m_taken += LengthBytes + length;
    return message;
}

} // namespace app
