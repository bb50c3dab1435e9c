#include "platform/http/HttpHead.h"

#include <QByteArrayList>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::http {

namespace {

constexpr QByteArrayView HttpPrefix = "HTTP/1.";

bool isToken(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Visible characters, spaces, tabs and the bytes of other charsets: no control character.
bool isFieldText(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= ' ' && byte != 0x7f);
}

bool allOf(QByteArrayView bytes, bool (*test)(char))
{
    return std::all_of(bytes.begin(), bytes.end(), test);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A status line can still be HTTP/1 while its first bytes, `line` then `more`, agree with the prefix.
bool startsLikeHttp(QByteArrayView line, QByteArrayView more)
{
    const qsizetype had = std::min(line.size(), HttpPrefix.size());
    const qsizetype added = std::min(more.size(), HttpPrefix.size() - had);
    return line.first(had) == HttpPrefix.first(had) && more.first(added) == HttpPrefix.sliced(had, added);
}

// "HTTP/1.1 200 OK": a version digit, a space, three digits, then nothing or a space and a reason.
std::optional<int> statusOf(QByteArrayView line)
{
    const QByteArrayView rest = line.sliced(HttpPrefix.size());
    if (rest.size() < 5 || !isDigit(rest[0]) || rest[1] != ' ' || !allOf(rest.sliced(2, 3), isDigit) ||
        rest[2] == '0')
        return std::nullopt;
    const QByteArrayView reason = rest.sliced(5);
    if (!reason.isEmpty() && (reason[0] != ' ' || !allOf(reason, isFieldText)))
        return std::nullopt;
    return (rest[2] - '0') * 100 + (rest[3] - '0') * 10 + (rest[4] - '0');
}

// "Name: value", the name a token right before the colon; no folded line (one that starts blank).
std::optional<std::pair<QByteArray, QByteArray>> fieldOf(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !allOf(line.first(colon), isToken) || !allOf(line.sliced(colon + 1), isFieldText))
        return std::nullopt;
    return std::pair{line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()};
}

bool isInterim(int status)
{
    // 101 switches the connection to another protocol: no HTTP head follows it.
    return status / 100 == 1 && status != 101;
}

} // namespace

QByteArray HttpHead::field(QByteArrayView name) const
{
    QByteArrayList values;
    for (const auto& [fieldName, value] : fields) {
        if (QByteArrayView(fieldName).compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values.join(", ");
}

HeadReader::HeadReader(qsizetype maxBytes)
    : m_maxBytes(maxBytes)
{
}

qsizetype HeadReader::take(QByteArrayView bytes)
{
    qsizetype taken = 0;
    while (m_state == State::Partial && taken < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(taken);
        const qsizetype lineEnd = rest.indexOf('\n');
        const QByteArrayView piece = lineEnd < 0 ? rest : rest.first(lineEnd + 1);
        // Told before the cap, so that bytes of another protocol are that however they come.
        if (m_head.status == 0 && !startsLikeHttp(m_line, piece)) {
            m_state = State::NotHttp;
            return taken;
        }
        if (piece.size() > m_maxBytes - m_headBytes) {
            m_state = State::TooLarge;
            return taken + (m_maxBytes - m_headBytes);
        }
        m_headBytes += piece.size();
        taken += piece.size();
        m_line += piece;
        if (lineEnd >= 0)
            endLine();
    }
    return taken;
}

HeadReader::State HeadReader::state() const
{
    return m_state;
}

const HttpHead& HeadReader::head() const
{
    return m_head;
}

void HeadReader::endLine()
{
    m_line.chop(m_line.endsWith("\r\n") ? 2 : 1);
    const QByteArray line = std::exchange(m_line, {});
    if (m_head.status == 0)
        readStatusLine(line);
    else if (!line.isEmpty())
        readField(line);
    else if (isInterim(m_head.status))
        m_head = {};
    else
        m_state = State::Complete;
}

void HeadReader::readStatusLine(QByteArrayView line)
{
    if (!line.startsWith(HttpPrefix)) {
        m_state = State::NotHttp;
        return;
    }
    const std::optional<int> status = statusOf(line);
    if (status)
        m_head.status = *status;
    else
        m_state = State::Malformed;
}

void HeadReader::readField(QByteArrayView line)
{
    auto field = fieldOf(line);
    if (field)
        m_head.fields.append(std::move(*field));
    else
        m_state = State::Malformed;
}

} // namespace platform::http
