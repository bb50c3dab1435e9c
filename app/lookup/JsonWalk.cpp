#include "app/lookup/JsonWalk.h"

namespace app {

namespace {

// JSON's white space; Qt's parser takes no other.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Where a number, true, false or null ends.
bool endsScalar(QChar c)
{
    return isBlank(c) || c == u',' || c == u']' || c == u'}';
}

int hexDigit(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

std::optional<QChar> codeUnit(QStringView fourDigits)
{
    if (fourDigits.size() != 4)
        return std::nullopt;
    char16_t unit = 0;
    for (const QChar c : fourDigits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
    }
    return QChar(unit);
}

QChar escapedCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    default:
        return c;
    }
}

// As Qt's parser reads an escape: \uXXXX is one UTF-16 code unit, paired or not; b, f, n, r and t
// stand for their controls; any other character, the quote, the backslash and the slash among
// them, stands for itself.
std::optional<QString> unescaped(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != u'\\') {
            result += text[at];
            continue;
        }
        if (++at == text.size())
            return std::nullopt;
        if (text[at] != u'u') {
            result += escapedCharacter(text[at]);
            continue;
        }
        const std::optional<QChar> unit = codeUnit(text.mid(at + 1, 4));
        if (!unit)
            return std::nullopt;
        result += *unit;
        at += 4;
    }
    return result;
}

// Reads a JSON text from its start, a piece at a time; a piece it cannot read is nothing.
class Cursor {
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd()
    {
        skipBlanks();
        return !more();
    }

    // Takes `c` when it comes next after any blanks.
    bool take(char16_t c)
    {
        skipBlanks();
        if (!more() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    std::optional<QString> name()
    {
        skipBlanks();
        const std::optional<QStringView> token = string();
        if (!token)
            return std::nullopt;
        return unescaped(token->mid(1, token->size() - 2));
    }

    std::optional<QStringView> value()
    {
        skipBlanks();
        const qsizetype begin = m_at;
        if (!skipValue() || m_at == begin)
            return std::nullopt;
        return m_text.mid(begin, m_at - begin);
    }

private:
    bool more() const { return m_at < m_text.size(); }

    void skipBlanks()
    {
        while (more() && isBlank(m_text[m_at]))
            ++m_at;
    }

    // From the opening quote to the closing one; an escaped character is skipped whatever it is.
    std::optional<QStringView> string()
    {
        const qsizetype begin = m_at;
        if (!more() || m_text[m_at] != u'"')
            return std::nullopt;
        for (++m_at; more(); ++m_at) {
            if (m_text[m_at] == u'\\')
                ++m_at;
            else if (m_text[m_at] == u'"')
                return m_text.mid(begin, ++m_at - begin);
        }
        return std::nullopt;
    }

    bool skipValue()
    {
        if (!more())
            return false;
        const QChar first = m_text[m_at];
        if (first == u'"')
            return string().has_value();
        if (first == u'[' || first == u'{')
            return skipNested();
        while (more() && !endsScalar(m_text[m_at]))
            ++m_at;
        return true;
    }

    // Brackets are counted, not matched by kind: Qt's parser has matched them.
    bool skipNested()
    {
        qsizetype depth = 0;
        do {
            if (!more())
                return false;
            const QChar c = m_text[m_at];
            if (c == u'"') {
                if (!string())
                    return false;
                continue;
            }
            if (c == u'[' || c == u'{')
                ++depth;
            else if (c == u']' || c == u'}')
                --depth;
            ++m_at;
        } while (depth > 0);
        return true;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

// The items between `open` and `close`, separated by commas, each read by `readItem`; nothing
// unless `text` is exactly that.
template <typename Item, typename ReadItem>
std::optional<QList<Item>> itemsOf(QStringView text, char16_t open, char16_t close, ReadItem readItem)
{
    Cursor cursor(text);
    if (!cursor.take(open))
        return std::nullopt;
    QList<Item> items;
    if (!cursor.take(close)) {
        do {
            std::optional<Item> item = readItem(cursor);
            if (!item)
                return std::nullopt;
            items.append(std::move(*item));
        } while (cursor.take(u','));
        if (!cursor.take(close))
            return std::nullopt;
    }
    if (!cursor.atEnd())
        return std::nullopt;
    return items;
}

std::optional<JsonMember> member(Cursor& cursor)
{
    std::optional<QString> name = cursor.name();
    if (!name || !cursor.take(u':'))
        return std::nullopt;
    const std::optional<QStringView> value = cursor.value();
    if (!value)
        return std::nullopt;
    return JsonMember{std::move(*name), *value};
}

} // namespace

QStringView documentValue(QStringView document)
{
    QStringView value = document.startsWith(u'\xfeff') ? document.mid(1) : document;
    while (!value.isEmpty() && isBlank(value.front()))
        value = value.mid(1);
    while (!value.isEmpty() && isBlank(value.back()))
        value.chop(1);
    return value;
}

std::optional<QList<JsonMember>> membersOf(QStringView value)
{
    return itemsOf<JsonMember>(value, u'{', u'}', member);
}

std::optional<QList<QStringView>> elementsOf(QStringView value)
{
    return itemsOf<QStringView>(value, u'[', u']', [](Cursor& cursor) { return cursor.value(); });
}

} // namespace app
