#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

namespace platform::http {

// The head of one HTTP/1.x reply: status and header fields as they came.
struct HttpHead {
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> fields; // names as sent, values trimmed
    // The values of every field of this name (case-insensitive), joined by ", "; empty when none.
    QByteArray field(QByteArrayView name) const;
};

// Reads a reply's head from the bytes of a connection as they come. Interim 1xx heads (100
// Continue, 103) are skipped as the browser engine skips them. A head past `maxBytes` (status line
// and fields together) is TooLarge; bytes that do not start "HTTP/1." are NotHttp; a malformed
// status line or field is Malformed.
class HeadReader {
public:
    enum class State { Partial, Complete, TooLarge, NotHttp, Malformed };
    static constexpr qsizetype MaxHeadBytes = 256 * 1024;
    explicit HeadReader(qsizetype maxBytes = MaxHeadBytes);
    // Takes bytes from the front of `bytes`, up to and including the end of the head; returns how
    // many it took. Takes nothing once its state is not Partial.
    qsizetype take(QByteArrayView bytes);
    State state() const;
    const HttpHead& head() const; // once Complete

private:
    void endLine();
    void readStatusLine(QByteArrayView line);
    void readField(QByteArrayView line);

    qsizetype m_maxBytes;
    State m_state = State::Partial;
    // The current line so far; its line break goes when it ends.
    QByteArray m_line;
    // Bytes taken so far, interim heads included: a stream of them is bounded like one head.
    qsizetype m_headBytes = 0;
    HttpHead m_head;
};

} // namespace platform::http
