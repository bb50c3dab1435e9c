#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// Zeros compressed a piece at a time, so that a reply inflating to gigabytes costs only what its
// client reads of it.
class CompressedZeros {
public:
    enum class Encoding { Gzip, Deflate, Brotli, Zstd };

    CompressedZeros(Encoding encoding, qint64 zeros);
    ~CompressedZeros();
    CompressedZeros(const CompressedZeros&) = delete;
    CompressedZeros& operator=(const CompressedZeros&) = delete;

    // The next compressed bytes, up to a mebibyte of zeros in them. A piece may be empty while the
    // encoder gathers; it is the end only when `done()`.
    QByteArray next();
    bool done() const { return m_left == 0 && m_finished; }

    // The Content-Encoding that names it: "gzip", "deflate", "br" or "zstd".
    static QByteArray contentEncoding(Encoding encoding);

    class Encoder;

private:
    std::unique_ptr<Encoder> m_encoder;
    qint64 m_left;
    bool m_finished = false;
};
