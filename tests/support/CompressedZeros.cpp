/*
 * Turns a count of zeros into a gzip, deflate, brotli or zstd stream, piece by piece. next() hands
 * the chosen encoder up to a mebibyte of zeros a call until the count is used up, asks it once for
 * the stream's end, and gives empty pieces after that. The encoders read their input from one
 * shared block of zeros and carry their stream state from call to call, so the pieces make a valid
 * stream only when joined in the order they came.
 */
#include "tests/support/CompressedZeros.h"

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr size_t MiB = 1 << 20;
// The output buffer of one round; a piece that compresses to more takes further rounds of the
// loops below.
constexpr size_t OutputRoom = 1 << 16;

// Made on first use and only read afterwards. The encoders read `size` bytes straight from it, so
// no piece may be larger than a mebibyte.
const std::vector<unsigned char>& zeroMiB()
{
    static const std::vector<unsigned char> piece(MiB, 0);
    return piece;
}

// The byte order of gzip's trailer: 0x01020304 goes out as 04 03 02 01.
void appendLittleEndian(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// The byte order of zlib's check value: 0x01020304 goes out as 01 02 03 04.
void appendBigEndian(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

} // namespace

// Up to a mebibyte of zeros at a time, and the stream's end.
class CompressedZeros::Encoder {
public:
    virtual ~Encoder() = default;
    virtual QByteArray zeros(size_t size) = 0;
    virtual QByteArray finish() = 0;
};

namespace {

// gzip, and deflate (zlib's own format, which "deflate" names in HTTP): a header, raw deflate
// blocks, an empty final block and the check value of every zero. Each piece is compressed apart
// and flushed to a byte boundary, so a whole mebibyte always compresses to the same bytes: they are
// made once, and gigabytes cost no compressing.
class ZlibEncoder : public CompressedZeros::Encoder {
public:
    // m_gzip has to be declared before m_mebibyteCheck, because check() reads it while the members
    // are being initialised. Called with a null buffer, crc32 and adler32 give their start values,
    // 0 and 1.
    explicit ZlibEncoder(bool gzip)
        : m_gzip(gzip)
        , m_mebibyte(compressed(MiB))
        , m_mebibyteCheck(check(MiB))
        , m_started(false)
        , m_check(gzip ? crc32(0, nullptr, 0) : adler32(0, nullptr, 0))
    {
    }

    QByteArray zeros(size_t size) override
    {
        // The header goes out once, in front of the first piece.
        QByteArray out = std::exchange(m_started, true) ? QByteArray() : header();
        out += size == MiB ? m_mebibyte : compressed(size);
        const uLong piece = size == MiB ? m_mebibyteCheck : check(size);
        // Works out the check value of everything so far from the two parts' values and the second
        // part's length, so the zeros are not read again.
        m_check = m_gzip ? crc32_combine(m_check, piece, static_cast<z_off_t>(size))
                         : adler32_combine(m_check, piece, static_cast<z_off_t>(size));
        m_size += size;
        return out;
    }

    QByteArray finish() override
    {
        // A stream of no zeros at all reaches this point without a header, so it is added here.
        QByteArray end = std::exchange(m_started, true) ? QByteArray() : header();
        end += QByteArray("\x03\x00", 2); // the final block, empty, in the fixed code
        if (m_gzip) {
            appendLittleEndian(end, static_cast<quint32>(m_check));
            // The trailer holds the length modulo 2^32: after 5 GiB of zeros it says 1 GiB.
            appendLittleEndian(end, static_cast<quint32>(m_size));
        } else {
            appendBigEndian(end, static_cast<quint32>(m_check));
        }
        return end;
    }

private:
    QByteArray header() const
    {
        // gzip: no name, no time, the best compression, an unknown system; zlib: a 32 KiB window
        // at the best compression.
        return m_gzip ? QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10)
                      : QByteArray("\x78\xda", 2);
    }

    uLong check(size_t size) const
    {
        const unsigned char* zeros = zeroMiB().data();
        return m_gzip ? crc32(0, zeros, static_cast<uInt>(size)) : adler32(1, zeros, static_cast<uInt>(size));
    }

    // Raw deflate blocks of `size` zeros, none of them final, ending on a byte boundary.
    static QByteArray compressed(size_t size)
    {
        z_stream stream{};
        // The negative window bits ask for raw deflate with a 32 KiB window and no wrapper, since
        // header() and finish() write the wrapper themselves.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        stream.next_in = const_cast<unsigned char*>(zeroMiB().data());
        stream.avail_in = static_cast<uInt>(size);
        QByteArray out;
        unsigned char room[OutputRoom];
        do {
            stream.next_out = room;
            stream.avail_out = sizeof room;
            // A full flush ends on a byte boundary and forgets the earlier data, so the blocks
            // refer to nothing before them and the same bytes can be repeated in the stream. A
            // filled buffer means that more output may be waiting, hence another round.
            deflate(&stream, Z_FULL_FLUSH);
            out.append(reinterpret_cast<const char*>(room),
                       static_cast<qsizetype>(sizeof room - stream.avail_out));
        } while (stream.avail_out == 0);
        deflateEnd(&stream);
        return out;
    }

    const bool m_gzip;
    const QByteArray m_mebibyte;
    const uLong m_mebibyteCheck;
    bool m_started;
    uLong m_check;
    quint64 m_size = 0;
};

class BrotliEncoder : public CompressedZeros::Encoder {
public:
    BrotliEncoder()
        : m_state(BrotliEncoderCreateInstance(nullptr, nullptr, nullptr))
    {
        // Well below brotli's default of 11, which would take far more time.
        BrotliEncoderSetParameter(m_state, BROTLI_PARAM_QUALITY, 5);
    }
    ~BrotliEncoder() override { BrotliEncoderDestroyInstance(m_state); }

    QByteArray zeros(size_t size) override { return push(zeroMiB().data(), size, BROTLI_OPERATION_PROCESS); }
    QByteArray finish() override { return push(nullptr, 0, BROTLI_OPERATION_FINISH); }

private:
    QByteArray push(const unsigned char* data, size_t size, BrotliEncoderOperation operation)
    {
        QByteArray out;
        const bool finishing = operation == BROTLI_OPERATION_FINISH;
        // The call moves `data` and `size` past what it took. The loop goes on until the input is
        // used and the waiting output is drained, and when finishing, until the stream's end is
        // written. While processing, the encoder may hold everything back, which gives an empty
        // piece.
        while (size > 0 || BrotliEncoderHasMoreOutput(m_state) ||
               (finishing && !BrotliEncoderIsFinished(m_state))) {
            unsigned char room[OutputRoom];
            size_t roomLeft = sizeof room;
            unsigned char* next = room;
            BrotliEncoderCompressStream(m_state, operation, &size, &data, &roomLeft, &next, nullptr);
            out.append(reinterpret_cast<const char*>(room), static_cast<qsizetype>(sizeof room - roomLeft));
        }
        return out;
    }

    BrotliEncoderState* m_state;
};

class ZstdEncoder : public CompressedZeros::Encoder {
public:
    ZstdEncoder()
        : m_context(ZSTD_createCCtx())
    {
    }
    ~ZstdEncoder() override { ZSTD_freeCCtx(m_context); }

    QByteArray zeros(size_t size) override { return push(zeroMiB().data(), size, ZSTD_e_continue); }
    QByteArray finish() override { return push(nullptr, 0, ZSTD_e_end); }

private:
    QByteArray push(const unsigned char* data, size_t size, ZSTD_EndDirective directive)
    {
        QByteArray out;
        ZSTD_inBuffer in{data, size, 0};
        size_t left = 0;
        do {
            unsigned char room[OutputRoom];
            ZSTD_outBuffer buffer{room, sizeof room, 0};
            left = ZSTD_compressStream2(m_context, &buffer, &in, directive);
            out.append(reinterpret_cast<const char*>(room), static_cast<qsizetype>(buffer.pos));
        } while (!ZSTD_isError(left) && (in.pos < in.size || (directive == ZSTD_e_end && left != 0)));
        return out;
    }

    ZSTD_CCtx* m_context;
};

std::unique_ptr<CompressedZeros::Encoder> encoderFor(CompressedZeros::Encoding encoding)
{
    switch (encoding) {
    case CompressedZeros::Encoding::Gzip:
        return std::make_unique<ZlibEncoder>(true);
    case CompressedZeros::Encoding::Deflate:
        return std::make_unique<ZlibEncoder>(false);
    case CompressedZeros::Encoding::Brotli:
        return std::make_unique<BrotliEncoder>();
    case CompressedZeros::Encoding::Zstd:
        return std::make_unique<ZstdEncoder>();
    }
    return nullptr;
}

} // namespace

CompressedZeros::CompressedZeros(Encoding encoding, qint64 zeros)
    : m_encoder(encoderFor(encoding))
    , m_left(zeros)
{
}

CompressedZeros::~CompressedZeros() = default;

QByteArray CompressedZeros::next()
{
    if (m_left > 0) {
        // 2.5 MiB of zeros go out as pieces of 1, 1 and 0.5 MiB, and the fourth call gives the
        // stream's end.
        const qint64 size = std::min<qint64>(m_left, MiB);
        m_left -= size;
        return m_encoder->zeros(static_cast<size_t>(size));
    }
    if (m_finished)
        return {};
    m_finished = true;
    return m_encoder->finish();
}

QByteArray CompressedZeros::contentEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Gzip:
        return "gzip";
    case Encoding::Deflate:
        return "deflate";
    case Encoding::Brotli:
        return "br";
    case Encoding::Zstd:
        return "zstd";
    }
    return {};
}
