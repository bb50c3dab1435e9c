#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>
#include <vector>

namespace platform::http {

// Undoes a Content-Encoding as the engine does: gzip (x-gzip), deflate (zlib-wrapped, or raw as
// some servers send it), br, zstd, identity or none; a list of them is undone last to first. The
// bytes it gives out are counted against `maxBytes`: past it, TooLarge at once, whatever is left.
class ContentDecoder {
public:
    enum class Result { Ok, Failed, TooLarge };
    // Nothing for an encoding it does not know, or a list of more than three codings.
    static std::optional<ContentDecoder> forEncoding(QByteArrayView contentEncoding, qint64 maxBytes);
    // Appends what `bytes` inflate to, to `out`.
    Result decode(QByteArrayView bytes, QByteArray& out);
    // No more bytes: a stream cut short is Failed.
    Result finish(QByteArray& out);

    // One coding's stream, undone a step at a time.
    class Stage;

    ContentDecoder(ContentDecoder&&) noexcept;
    ContentDecoder& operator=(ContentDecoder&&) noexcept;
    ~ContentDecoder();

private:
    explicit ContentDecoder(qint64 maxBytes);
    // Hands `bytes` to stage `stage`, and what the last stage gives out to `out`, within the cap.
    Result pass(std::size_t stage, QByteArrayView bytes, QByteArray& out);

    // The codings in the order they are undone; empty for identity.
    std::vector<std::unique_ptr<Stage>> m_stages;
    // Bytes `out` may still be given.
    qint64 m_left;
    // Failed or TooLarge once either happened: what every later call gives.
    std::optional<Result> m_end;
};

} // namespace platform::http
