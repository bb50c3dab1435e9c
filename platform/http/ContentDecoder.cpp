#include "platform/http/ContentDecoder.h"

#include <QByteArrayList>

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace platform::http {

namespace {

// What one step of a stage gives out at most: the most a decoder holds beyond its cap.
constexpr std::size_t StepBytes = 64 * 1024;
// Servers send one coding. Each may hold a window of up to 16 MiB, so a long list is refused.
constexpr std::size_t MaxCodings = 3;
// The largest zstd window a decoder of content must accept (8 MiB); a frame asking for more would
// have it allocate up to 128 MiB.
constexpr int MaxZstdWindowLog = 23;

} // namespace

class ContentDecoder::Stage {
public:
    // Takes one step of output; Ok to go on.
    using Sink = std::function<Result(QByteArrayView)>;
    virtual ~Stage() = default;
    // Undoes `bytes` a step at a time, handing each step to `sink` and stopping at the first it refuses.
    virtual Result feed(QByteArrayView bytes, const Sink& sink) = 0;
    // Whether the stream came whole to its end.
    virtual bool ended() const = 0;

protected:
    std::array<char, StepBytes> m_step;
};

namespace {

using Result = ContentDecoder::Result;
using Sink = ContentDecoder::Stage::Sink;

// gzip, zlib and raw deflate streams, told apart by zlib's window bits. Bytes after the stream's end
// are ignored, as the engine ignores them.
class ZlibStage final : public ContentDecoder::Stage {
public:
    static constexpr int Gzip = 16 + MAX_WBITS;
    static constexpr int Zlib = MAX_WBITS;
    static constexpr int Raw = -MAX_WBITS;

    explicit ZlibStage(int windowBits) { m_ready = inflateInit2(&m_stream, windowBits) == Z_OK; }
    ~ZlibStage() override
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    ZlibStage(const ZlibStage&) = delete;
    ZlibStage& operator=(const ZlibStage&) = delete;

    Result feed(QByteArrayView bytes, const Sink& sink) override
    {
        if (!m_ready)
            return Result::Failed;
        for (qsizetype at = 0; at < bytes.size() && !m_ended;) {
            const auto piece = std::min<qsizetype>(bytes.size() - at, std::numeric_limits<uInt>::max());
            const Result result = inflatePiece(bytes.sliced(at, piece), sink);
            if (result != Result::Ok)
                return result;
            at += piece;
        }
        return Result::Ok;
    }

    bool ended() const override { return m_ended; }

private:
    Result inflatePiece(QByteArrayView bytes, const Sink& sink)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_step.data());
            m_stream.avail_out = StepBytes;
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return Result::Failed;
            const Result given = sink(QByteArrayView(m_step.data(), StepBytes - m_stream.avail_out));
            if (given != Result::Ok)
                return given;
            m_ended = status == Z_STREAM_END;
        } while (m_stream.avail_out == 0 && !m_ended);
        return Result::Ok;
    }

    z_stream m_stream{};
    bool m_ready = false;
    bool m_ended = false;
};

// "deflate" should be zlib-wrapped, but some servers send it raw: its first two bytes tell which.
class DeflateStage final : public ContentDecoder::Stage {
public:
    Result feed(QByteArrayView bytes, const Sink& sink) override
    {
        if (m_inflater)
            return m_inflater->feed(bytes, sink);
        const qsizetype taken = std::min(bytes.size(), 2 - m_start.size());
        m_start += bytes.first(taken);
        if (m_start.size() < 2)
            return Result::Ok;
        m_inflater = std::make_unique<ZlibStage>(isZlibHeader(m_start) ? ZlibStage::Zlib : ZlibStage::Raw);
        const Result result = m_inflater->feed(m_start, sink);
        return result == Result::Ok ? m_inflater->feed(bytes.sliced(taken), sink) : result;
    }

    bool ended() const override { return m_inflater && m_inflater->ended(); }

private:
    static bool isZlibHeader(QByteArrayView start)
    {
        const auto method = static_cast<unsigned char>(start[0]);
        const auto flags = static_cast<unsigned char>(start[1]);
        return (method & 0x0f) == Z_DEFLATED && (method >> 4) + 8 <= MAX_WBITS &&
               (method * 256 + flags) % 31 == 0;
    }

    QByteArray m_start;
    std::unique_ptr<ZlibStage> m_inflater;
};

class BrotliStage final : public ContentDecoder::Stage {
public:
    Result feed(QByteArrayView bytes, const Sink& sink) override
    {
        if (!m_state)
            return Result::Failed;
        std::size_t availableIn = bytes.size();
        auto nextIn = reinterpret_cast<const std::uint8_t*>(bytes.data());
        while (!m_ended) {
            std::size_t availableOut = StepBytes;
            auto nextOut = reinterpret_cast<std::uint8_t*>(m_step.data());
            const BrotliDecoderResult status = BrotliDecoderDecompressStream(
                m_state.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
            if (status == BROTLI_DECODER_RESULT_ERROR)
                return Result::Failed;
            const Result given = sink(QByteArrayView(m_step.data(), StepBytes - availableOut));
            if (given != Result::Ok || status == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
                return given;
            m_ended = status == BROTLI_DECODER_RESULT_SUCCESS;
        }
        return Result::Ok;
    }

    bool ended() const override { return m_ended; }

private:
    struct Destroy {
        void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
    };
    std::unique_ptr<BrotliDecoderState, Destroy> m_state{
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    bool m_ended = false;
};

// A zstd body may hold several frames; it ends whole only between two of them.
class ZstdStage final : public ContentDecoder::Stage {
public:
    ZstdStage()
    {
        if (m_context &&
            ZSTD_isError(ZSTD_DCtx_setParameter(m_context.get(), ZSTD_d_windowLogMax, MaxZstdWindowLog)))
            m_context.reset();
    }

    Result feed(QByteArrayView bytes, const Sink& sink) override
    {
        if (!m_context)
            return Result::Failed;
        ZSTD_inBuffer in{bytes.data(), static_cast<std::size_t>(bytes.size()), 0};
        ZSTD_outBuffer out{};
        do {
            out = {m_step.data(), StepBytes, 0};
            const std::size_t hint = ZSTD_decompressStream(m_context.get(), &out, &in);
            if (ZSTD_isError(hint))
                return Result::Failed;
            m_betweenFrames = hint == 0;
            const Result given = sink(QByteArrayView(m_step.data(), out.pos));
            if (given != Result::Ok)
                return given;
        } while (in.pos < in.size || out.pos == out.size);
        return Result::Ok;
    }

    bool ended() const override { return m_betweenFrames; }

private:
    struct Free {
        void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
    };
    std::unique_ptr<ZSTD_DCtx, Free> m_context{ZSTD_createDCtx()};
    bool m_betweenFrames = false;
};

// The stage that undoes one coding; null for identity, nothing for a coding it does not know.
std::optional<std::unique_ptr<ContentDecoder::Stage>> stageFor(const QByteArray& coding)
{
    if (coding == "identity")
        return nullptr;
    if (coding == "gzip" || coding == "x-gzip")
        return std::make_unique<ZlibStage>(ZlibStage::Gzip);
    if (coding == "deflate")
        return std::make_unique<DeflateStage>();
    if (coding == "br")
        return std::make_unique<BrotliStage>();
    if (coding == "zstd")
        return std::make_unique<ZstdStage>();
    return std::nullopt;
}

} // namespace

ContentDecoder::ContentDecoder(qint64 maxBytes)
    : m_left(maxBytes)
{
}

ContentDecoder::ContentDecoder(ContentDecoder&&) noexcept = default;
ContentDecoder& ContentDecoder::operator=(ContentDecoder&&) noexcept = default;
ContentDecoder::~ContentDecoder() = default;

std::optional<ContentDecoder> ContentDecoder::forEncoding(QByteArrayView contentEncoding, qint64 maxBytes)
{
    ContentDecoder decoder(maxBytes);
    const QByteArrayList codings = contentEncoding.toByteArray().toLower().split(',');
    for (auto coding = codings.crbegin(); coding != codings.crend(); ++coding) {
        const QByteArray name = coding->trimmed();
        if (name.isEmpty())
            continue;
        std::optional<std::unique_ptr<Stage>> stage = stageFor(name);
        if (!stage || decoder.m_stages.size() == MaxCodings)
            return std::nullopt;
        if (*stage)
            decoder.m_stages.push_back(std::move(*stage));
    }
    return decoder;
}

ContentDecoder::Result ContentDecoder::decode(QByteArrayView bytes, QByteArray& out)
{
    if (m_end)
        return *m_end;
    const Result result = pass(0, bytes, out);
    if (result != Result::Ok)
        m_end = result;
    return result;
}

// Every stage gives out all it can as its bytes come, so nothing is left to give here.
ContentDecoder::Result ContentDecoder::finish(QByteArray&)
{
    if (m_end)
        return *m_end;
    const bool whole =
        std::all_of(m_stages.cbegin(), m_stages.cend(), [](const auto& stage) { return stage->ended(); });
    if (!whole)
        m_end = Result::Failed;
    return whole ? Result::Ok : Result::Failed;
}

ContentDecoder::Result ContentDecoder::pass(std::size_t stage, QByteArrayView bytes, QByteArray& out)
{
    if (bytes.isEmpty())
        return Result::Ok;
    if (stage < m_stages.size())
        return m_stages[stage]->feed(bytes, [&](QByteArrayView step) { return pass(stage + 1, step, out); });
    if (bytes.size() > m_left)
        return Result::TooLarge;
    out += bytes;
    m_left -= bytes.size();
    return Result::Ok;
}

} // namespace platform::http
