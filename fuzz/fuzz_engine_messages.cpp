// What the command line and its engine program read from each other's pipe. The first byte is the
// size of the pieces the rest comes in; the rest is the pipe's bytes, which are cut into frames, and
// each frame, and the rest as a whole, is read as a task and as an answer.

#include "app/cli/engine/EngineMessages.h"
#include "app/cli/engine/Frames.h"
#include "fuzz/Require.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

using fuzz::require;

namespace {

constexpr qsizetype LengthBytes = 4;

QList<QByteArray> framesOf(const QByteArray& bytes, qsizetype piece)
{
    app::FrameReader reader;
    QList<QByteArray> frames;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.append(bytes.mid(at, piece));
        while (const std::optional<QByteArray> frame = reader.next())
            frames << *frame;
    }
    return frames;
}

bool holdsWholeFrame(const QByteArray& bytes)
{
    if (bytes.size() < LengthBytes)
        return false;
    return qFromBigEndian<quint32>(bytes.constData()) <= static_cast<quint64>(bytes.size() - LengthBytes);
}

// The frames are the pipe's bytes as they came, and what is left is no whole frame yet, however the
// bytes were cut.
void checkFrames(const QByteArray& bytes, const QList<QByteArray>& frames, const QList<QByteArray>& inPieces)
{
    require(inPieces == frames, "the frames do not depend on the pieces the bytes come in");
    QByteArray consumed;
    for (const QByteArray& frame : frames)
        consumed += app::framed(frame);
    require(bytes.startsWith(consumed), "the frames are the bytes as they came");
    require(!holdsWholeFrame(bytes.mid(consumed.size())), "no whole frame is held back");
}

// A message is read only when it is all one task or answer, so that writing it again gives it back.
void checkMessage(const QByteArray& message)
{
    if (const std::optional<app::EngineTask> task = app::taskFrom(message))
        require(app::encoded(*task) == message, "a task read is written as the message it came from");
    if (const std::optional<app::EngineAnswer> answer = app::answerFrom(message))
        require(app::encoded(*answer) == message, "an answer read is written as the message it came from");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = data[0] + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QList<QByteArray> frames = framesOf(bytes, bytes.size() + 1);
    checkFrames(bytes, frames, framesOf(bytes, piece));
    for (const QByteArray& frame : frames)
        checkMessage(frame);
    checkMessage(bytes);
    return 0;
}
