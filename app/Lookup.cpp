#include "app/Lookup.h"

#include "app/Messages.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The occurrences of one pattern in a text that arrives one code unit at a time, found as a search
// over the whole text finds them: the leftmost first, each next one only after the end of the last.
// It holds back the units that may begin an occurrence; when the next unit does not continue them,
// the first one held back begins none, and the search goes on from the second. The units held back
// are always the pattern's first ones, so a count is all it keeps.
class Occurrences {
public:
    explicit Occurrences(QStringView pattern)
        : m_pattern(pattern)
    {
    }

    bool holding() const { return m_held > 0; }

    // Hands each unit that is part of no occurrence to `pass`, and calls `found` at the end of each
    // occurrence.
    template <typename Pass, typename Found>
    void put(QChar c, const Pass& pass, const Found& found)
    {
        if (c == m_pattern[m_held]) {
            if (++m_held == m_pattern.size()) {
                m_held = 0;
                found();
            }
            return;
        }
        if (m_held == 0) {
            pass(c);
            return;
        }
        const qsizetype held = m_held;
        m_held = 0;
        pass(m_pattern[0]);
        for (qsizetype i = 1; i < held; ++i)
            put(m_pattern[i], pass, found);
        put(c, pass, found);
    }

    // The end of the text: fewer units are held back than an occurrence needs.
    template <typename Pass>
    void flush(const Pass& pass)
    {
        for (qsizetype i = 0; i < m_held; ++i)
            pass(m_pattern[i]);
        m_held = 0;
    }

private:
    QStringView m_pattern;
    qsizetype m_held = 0;
};

// The text of the result, written through a pointer into room made ahead.
class ResultText {
public:
    explicit ResultText(qsizetype expected)
        : m_text(expected, Qt::Uninitialized)
        , m_out(m_text.data())
        , m_end(m_out + m_text.size())
    {
    }

    // Where the next `units` units go, with room for them.
    QChar* room(qsizetype units)
    {
        if (m_end - m_out < units)
            grow(units);
        return m_out;
    }

    // The units before `end`, which room() gave, are written.
    void wrote(QChar* end) { m_out = end; }

    void append(QChar c) { wrote(std::copy_n(&c, 1, room(1))); }
    void append(QStringView units) { wrote(std::copy(units.begin(), units.end(), room(units.size()))); }

    QString take()
    {
        m_text.resize(m_out - m_text.constData());
        return std::move(m_text);
    }

private:
    void grow(qsizetype units)
    {
        const qsizetype size = m_out - m_text.constData();
        m_text.resize(std::max(2 * m_text.size(), size + units));
        m_out = m_text.data() + size;
        m_end = m_text.data() + m_text.size();
    }

    QString m_text;
    QChar* m_out;
    QChar* m_end;
};

// What the steps do with a unit while none of them holds anything back. A unit that begins none
// of their patterns goes through them alone: one of them removes it, or none changes it (it is
// kept), or else it needs the steps themselves.
enum class WhileIdle : unsigned char { Kept, Removed, NeedsTheSteps };

constexpr std::array<WhileIdle, 128> AsciiWhileIdle = [] {
    std::array<WhileIdle, 128> kinds{};
    for (const char c : std::string_view("\\,[]{}\""))
        kinds[static_cast<unsigned char>(c)] = WhileIdle::Removed;
    for (const char c : std::string_view("UD:*"))
        kinds[static_cast<unsigned char>(c)] = WhileIdle::NeedsTheSteps;
    return kinds;
}();

WhileIdle whileIdle(QChar c)
{
    return c.unicode() < AsciiWhileIdle.size() ? AsciiWhileIdle[c.unicode()] : WhileIdle::Kept;
}

// The rewriting is a chain of steps, each over the whole text that the step before it left. Here
// each step is a function that takes that text one code unit at a time and hands what it would
// write to the next step as soon as it knows it; the steps that search keep their place in an
// Occurrences. Every step thus reads exactly the text it reads in the chain, removals that join
// the units around them into a later step's pattern included, in one pass over the body.
class Rewriting {
public:
    explicit Rewriting(qsizetype expected)
        : m_result(expected)
    {
    }

    QString run(QStringView text)
    {
        const QChar* next = text.begin();
        const QChar* const end = text.end();
        while (next != end && !m_cut) {
            if (idleBeforeAddress())
                next = m_address.holding() ? passToAddress(next, end) : passWhileIdle(next, end);
            if (next != end)
                removeBackslash(*next++);
        }
        return finish();
    }

private:
    // The steps, in the chain's order.

    void removeBackslash(QChar c)
    {
        if (c != u'\\')
            cutAtUrlKey(c);
    }

    void cutAtUrlKey(QChar c)
    {
        m_urlKey.put(
            c, [this](QChar u) { removeDownloadUrl(u); }, [this] { m_cut = true; });
    }

    // Before "Url", which would leave "Download" behind.
    void removeDownloadUrl(QChar c)
    {
        m_downloadUrl.put(
            c, [this](QChar u) { removeBracketsAndCommas(u); }, [] {});
    }

    // "]" too, else it would stay at the end of the last address.
    void removeBracketsAndCommas(QChar c)
    {
        if (c != u',' && c != u'[' && c != u']' && c != u'{' && c != u'}')
            removeUrl(c);
    }

    void removeUrl(QChar c)
    {
        m_url.put(
            c, [this](QChar u) { removeQuote(u); }, [] {});
    }

    void removeQuote(QChar c)
    {
        if (c != u'"')
            labelAddresses(c);
    }

    // The label goes on as the line-break step would leave it.
    void labelAddresses(QChar c)
    {
        static const QString label =
            QStringLiteral("*真实下载地址:*http://").replace(u'*', QLatin1String("\r\n"));
        m_address.put(
            c, [this](QChar u) { breakLines(u); }, [this] { m_result.append(label); });
    }

    void breakLines(QChar c)
    {
        if (c == u'*') {
            m_result.append(u'\r');
            m_result.append(u'\n');
        } else {
            m_result.append(c);
        }
    }

    // The end of the text: what the steps hold back goes on, each step's before the next one's.
    QString finish()
    {
        m_urlKey.flush([this](QChar c) { removeDownloadUrl(c); });
        m_downloadUrl.flush([this](QChar c) { removeBracketsAndCommas(c); });
        m_url.flush([this](QChar c) { removeQuote(c); });
        m_address.flush([this](QChar c) { breakLines(c); });
        QString text = m_result.take();
        text.remove(0, 1); // the last step: the first code unit goes
        return text;
    }

    // Shortcuts for the units that the steps before the address step would hand on at once, which
    // are most of them.

    bool idleBeforeAddress() const
    {
        return !m_urlKey.holding() && !m_downloadUrl.holding() && !m_url.holding();
    }

    // Nothing is held back: kept units go straight into the result. Up to the first unit that
    // needs the steps.
    const QChar* passWhileIdle(const QChar* next, const QChar* end)
    {
        QChar* out = m_result.room(end - next);
        for (; next != end; ++next) {
            const WhileIdle kind = whileIdle(*next);
            if (kind == WhileIdle::NeedsTheSteps)
                break;
            *out = *next; // written either way, kept only if so: removals come too irregularly for a branch
            out += kind == WhileIdle::Kept;
        }
        m_result.wrote(out);
        return next;
    }

    // Only the address step holds units back: the steps before it remove a unit or hand it on to
    // it as while idle, unless it begins one of their patterns.
    const QChar* passToAddress(const QChar* next, const QChar* end)
    {
        for (; next != end && m_address.holding(); ++next) {
            if (*next == u'U' || *next == u'D')
                break;
            if (whileIdle(*next) != WhileIdle::Removed)
                labelAddresses(*next);
        }
        return next;
    }

    Occurrences m_urlKey{u"UrlKey"};
    Occurrences m_downloadUrl{u"DownloadUrl"};
    Occurrences m_url{u"Url"};
    Occurrences m_address{u":http://"};
    bool m_cut = false;
    ResultText m_result;
};

} // namespace

QString PickCodeFromLink(const QString& link, const QString& shareLinkPrefix)
{
    return QString(link).remove(shareLinkPrefix);
}

QString RequestAddress(const Settings& settings, const QString& pickCode)
{
    return QStringLiteral("http://") + settings.ServiceHost +
           QStringLiteral("/?ct=upload_api&ac=get_pick_code_info&pickcode=") +
           QString::fromLatin1(QUrl::toPercentEncoding(pickCode)) + QStringLiteral("&checksum=") +
           settings.ClientChecksum + QStringLiteral("&version=1160");
}

bool NamesAFile(const QString& bodyText)
{
    return bodyText.contains(QLatin1String("FileName"));
}

QString RewriteReply(const QString& bodyText)
{
    if (!NamesAFile(bodyText))
        return messages::InvalidCode;
    const QStringView text = trimBlanks(bodyText);
    return Rewriting(text.size()).run(text);
}

} // namespace app
