/*
 * Turns the body bytes of an HTTP reply into payload, however the network splits them. forHead
 * picks the framing from the status and header fields, and may settle the state at once; take then
 * consumes bytes while the state is Reading, and closed decides what the end of the connection
 * means. In a chunked body, takeLine gathers a line across calls, endLine acts on it and moves
 * m_part on, and takeData counts m_left down. Bytes after the end of a counted or chunked body
 * stay untaken, as the returned count shows.
 */
#include "platform/http/BodyReader.h"

#include <QByteArrayList>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::http {

namespace {

// The longest chunk-size line, extensions included, and all trailer lines together.
constexpr qsizetype MaxLineBytes = 16 * 1024;
constexpr qsizetype MaxTrailerBytes = HeadReader::MaxHeadBytes;
// No reply this program reads comes near it: a larger chunk is garbage or a lie, and the bound
// keeps the size from overflowing.
constexpr qint64 MaxChunkBytes = qint64(1) << 40;

bool hasBody(int status)
{
    return status / 100 != 1 && status != 204 && status != 304;
}

std::optional<qint64> decimalOf(QByteArrayView text)
{
    // The digit check also refuses signs, which toLongLong would accept: "+5" and "-5" give
    // nothing.
    constexpr qsizetype MaxDigits = 18; // below 2^63
    if (text.isEmpty() || text.size() > MaxDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toLongLong();
}

// The one length every Content-Length value gives ("5" twice, or "5, 5"), or -1 for none; nothing
// when they are not one number.
std::optional<qint64> contentLengthOf(const HttpHead& head)
{
    // -1 stands for no number seen yet, so the first one is accepted without a comparison.
    std::optional<qint64> length = -1;
    for (const auto& [name, value] : head.fields) {
        if (QByteArrayView(name).compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& item : value.split(',')) {
            const std::optional<qint64> number = decimalOf(item.trimmed());
            // "5, 6" disagrees, and "5," leaves an empty item after the comma; both give nothing.
            if (!number || (*length >= 0 && *length != *number))
                return std::nullopt;
            length = number;
        }
    }
    return length;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// "1a", "1a ; name=value": hex digits, then blanks and extensions, which are ignored.
std::optional<qint64> chunkSizeOf(QByteArrayView line)
{
    qint64 size = 0;
    qsizetype digits = 0;
    for (; digits < line.size() && hexDigit(line[digits]) >= 0; ++digits) {
        size = size * 16 + hexDigit(line[digits]);
        // Tested after each digit, so the next multiplication by 16 starts from at most 2^40 and
        // cannot overflow. "1a" goes 1, then 1 * 16 + 10 = 26.
        if (size > MaxChunkBytes)
            return std::nullopt;
    }
    QByteArrayView rest = line.sliced(digits);
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.sliced(1);
    const bool controlFree = std::all_of(
        rest.begin(), rest.end(), [](char c) { return c == '\t' || static_cast<unsigned char>(c) >= ' '; });
    // "1a ;x" passes, while "1a x" fails because something other than an extension follows the
    // blanks.
    if (digits == 0 || !(rest.isEmpty() || rest.front() == ';') || !controlFree)
        return std::nullopt;
    return size;
}

} // namespace

BodyReader::BodyReader(Framing framing, State state, qint64 left)
    : m_framing(framing)
    , m_state(state)
    , m_left(left)
{
}

BodyReader BodyReader::forHead(const HttpHead& head)
{
    if (!hasBody(head.status))
        return {Framing::Length, State::Complete, 0};
    const QByteArray transferCoding = head.field("Transfer-Encoding").trimmed();
    // A transfer coding overrides any Content-Length; chunked is the only one a server may use
    // with a client that asked for none.
    if (!transferCoding.isEmpty()) {
        // The whole value must be this one word: "gzip, chunked" is Malformed.
        const bool chunked = transferCoding.compare("chunked", Qt::CaseInsensitive) == 0;
        return {Framing::Chunked, chunked ? State::Reading : State::Malformed, 0};
    }
    const std::optional<qint64> length = contentLengthOf(head);
    if (!length)
        return {Framing::Length, State::Malformed, 0};
    if (*length < 0)
        return {Framing::UntilClosed, State::Reading, 0};
    // An empty body is Complete here, since no further bytes need come to make take notice it.
    return {Framing::Length, *length == 0 ? State::Complete : State::Reading, *length};
}

qsizetype BodyReader::take(QByteArrayView bytes, QByteArray& payload)
{
    if (m_state != State::Reading)
        return 0;
    if (m_framing == Framing::Chunked)
        return takeChunked(bytes, payload);
    if (m_framing == Framing::UntilClosed) {
        payload += bytes;
        return bytes.size();
    }
    const qsizetype taken = takeData(bytes, payload);
    if (m_left == 0)
        m_state = State::Complete;
    return taken;
}

void BodyReader::closed()
{
    // A body already Complete or Malformed keeps its state.
    if (m_state == State::Reading)
        m_state = m_framing == Framing::UntilClosed ? State::Complete : State::Cut;
}

BodyReader::State BodyReader::state() const
{
    return m_state;
}

qsizetype BodyReader::takeData(QByteArrayView bytes, QByteArray& payload)
{
    const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(m_left, bytes.size()));
    payload += bytes.first(taken);
    m_left -= taken;
    return taken;
}

qsizetype BodyReader::takeChunked(QByteArrayView bytes, QByteArray& payload)
{
    qsizetype taken = 0;
    // The state is tested before each step, so the loop stops right behind the final blank line.
    while (m_state == State::Reading && taken < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(taken);
        if (m_part == ChunkPart::Data) {
            taken += takeData(rest, payload);
            // Data is entered only with a size above zero, so m_left reaches 0 only by taking
            // bytes.
            if (m_left == 0)
                m_part = ChunkPart::DataEnd;
            continue;
        }
        const auto [lineTaken, whole] = takeLine(rest);
        taken += lineTaken;
        // A line over the limit is already Malformed; endLine must not turn that into Complete.
        if (whole && m_state == State::Reading)
            endLine();
    }
    return taken;
}

std::pair<qsizetype, bool> BodyReader::takeLine(QByteArrayView bytes)
{
    const qsizetype lineEnd = bytes.indexOf('\n');
    const qsizetype taken = lineEnd < 0 ? bytes.size() : lineEnd + 1;
    // The line feed is counted as taken but not stored. A carriage return stays until endLine, as
    // the two may arrive in separate calls.
    m_line += bytes.first(lineEnd < 0 ? taken : lineEnd);
    if (m_part == ChunkPart::Trailer)
        m_trailerBytes += taken;
    if (m_line.size() > MaxLineBytes || m_trailerBytes > MaxTrailerBytes)
        m_state = State::Malformed;
    return {taken, lineEnd >= 0};
}

void BodyReader::endLine()
{
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    // Emptied before the line is acted on, so the next one starts clean. Trailer lines that are
    // not blank are dropped.
    const QByteArray line = std::exchange(m_line, {});
    if (m_part == ChunkPart::SizeLine)
        readChunkSize(line);
    else if (m_part == ChunkPart::DataEnd && line.isEmpty())
        m_part = ChunkPart::SizeLine;
    else if (m_part == ChunkPart::DataEnd)
        m_state = State::Malformed; // the chunk ran on past its size
    else if (line.isEmpty())
        m_state = State::Complete; // the blank line after the trailers
}

void BodyReader::readChunkSize(QByteArrayView line)
{
    const std::optional<qint64> size = chunkSizeOf(line);
    if (!size) {
        m_state = State::Malformed;
        return;
    }
    m_left = *size;
    // Size 0 marks the last chunk, which has no data: after "5", "hello" and "0", only trailers
    // and a blank line remain.
    m_part = *size == 0 ? ChunkPart::Trailer : ChunkPart::Data;
}

} // namespace platform::http
