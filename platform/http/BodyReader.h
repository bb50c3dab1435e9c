#pragma once

#include "platform/http/HttpHead.h"

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

namespace platform::http {

// Undoes a reply body's transfer framing: Content-Length, chunked, or until the connection closes;
// none for 204, 304 and 1xx. Appends the payload it finds; never holds more than one chunk line.
class BodyReader {
public:
    enum class State { Reading, Complete, Malformed, Cut };
    // Malformed at once for a Content-Length that is not one non-negative number.
    static BodyReader forHead(const HttpHead& head);
    // Takes bytes from the front of `bytes`; appends the payload to `payload`; returns how many it took.
    qsizetype take(QByteArrayView bytes, QByteArray& payload);
    // The connection closed: Complete for a body that runs until then, Cut for one that ended early.
    void closed();
    State state() const;

private:
    enum class Framing { Length, Chunked, UntilClosed };
    // Where a chunked body is: the size line, the chunk's data, the line break after it, trailers.
    enum class ChunkPart { SizeLine, Data, DataEnd, Trailer };

    BodyReader(Framing framing, State state, qint64 left);
    qsizetype takeData(QByteArrayView bytes, QByteArray& payload);
    qsizetype takeChunked(QByteArrayView bytes, QByteArray& payload);
    // Collects one line into m_line; how many bytes it took, and whether the line is whole.
    std::pair<qsizetype, bool> takeLine(QByteArrayView bytes);
    void endLine();
    void readChunkSize(QByteArrayView line);

    Framing m_framing;
    State m_state;
    ChunkPart m_part = ChunkPart::SizeLine;
    // Payload bytes still to come: of the whole body, or of the current chunk.
    qint64 m_left;
    // The chunk line so far, without its line break.
    QByteArray m_line;
    qsizetype m_trailerBytes = 0;
};

} // namespace platform::http
