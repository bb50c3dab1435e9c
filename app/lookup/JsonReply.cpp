#include "app/lookup/JsonReply.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/JsonWalk.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace app {

namespace {

const QLatin1String DownloadUrlName("DownloadUrl");
const QLatin1String UrlName("Url");

// An entry's addresses, added to the end of the reply's, each once within the entry. Most entries
// hold one or two, where a look through them is cheapest; past a few, a hash keeps an entry of
// many from taking time by the square of their number.
class EntryAddresses {
public:
    explicit EntryAddresses(QStringList& replyAddresses)
        : m_addresses(replyAddresses)
        , m_first(replyAddresses.size())
    {
    }

    void take(const QJsonValue& value)
    {
        const QString address = value.toString();
        if (isTaken(address) || !isDownloadAddress(address))
            return;
        m_addresses << address;
        if (!m_taken.isEmpty())
            m_taken.insert(address);
    }

private:
    static constexpr qsizetype LookedThrough = 8;

    bool isTaken(const QString& address)
    {
        const auto first = m_addresses.cbegin() + m_first;
        if (m_addresses.cend() - first < LookedThrough)
            return std::find(first, m_addresses.cend(), address) != m_addresses.cend();
        if (m_taken.isEmpty())
            m_taken = QSet<QString>(first, m_addresses.cend());
        return m_taken.contains(address);
    }

    QStringList& m_addresses;
    const qsizetype m_first;
    QSet<QString> m_taken;
};

// Only an entry of more than one member has an order to walk for; most replies hold none.
bool hasSeveralMembers(const QJsonValue& entry)
{
    return entry.toObject().size() > 1;
}

// An object is a file's entry when its "Url" is a string; its other strings are mirrors of that
// file, in the order the text holds them. A value nested in it is left out: it may describe
// another file, whose bytes a downloader would mix into this one's. A string entry is an address
// alone.
void addAddressesOfEntry(const QJsonValue& entry, QStringView text, QStringList& addresses)
{
    EntryAddresses entryAddresses(addresses);
    const QJsonObject object = entry.toObject();
    const QJsonValue url = entry.isString() ? entry : object.value(UrlName);
    if (!url.isString())
        return;
    entryAddresses.take(url);
    // The walk reads whatever Qt's parser took; were it not to, the entry would keep its Url.
    const QList<JsonMember> members =
        hasSeveralMembers(entry) ? membersOf(text).value_or(QList<JsonMember>()) : QList<JsonMember>();
    for (const JsonMember& member : members)
        entryAddresses.take(object.value(member.name));
}

// The text of the member QJsonObject keeps of those named `name`: the last.
QStringView memberText(QStringView document, QLatin1String name)
{
    const QList<JsonMember> members = membersOf(documentValue(document)).value_or(QList<JsonMember>());
    const auto last = std::find_if(members.crbegin(), members.crend(),
                                   [name](const JsonMember& member) { return member.name == name; });
    return last == members.crend() ? QStringView() : last->value;
}

// Each entry's text, where one of them needs its order.
QList<QStringView> entryTexts(const QJsonArray& entries, const QString& text)
{
    if (std::none_of(entries.begin(), entries.end(), hasSeveralMembers))
        return {};
    return elementsOf(memberText(text, DownloadUrlName)).value_or(QList<QStringView>());
}

// One entry alone, an object or an address, is read as a list of one.
std::optional<QStringList> downloadAddressesIn(const QJsonObject& reply, const QString& text)
{
    const QJsonValue entries = reply.value(DownloadUrlName);
    QStringList addresses;
    if (entries.isObject() || entries.isString()) {
        addAddressesOfEntry(entries, memberText(text, DownloadUrlName), addresses);
        return addresses;
    }
    if (!entries.isArray())
        return std::nullopt;
    const QJsonArray list = entries.toArray();
    const QList<QStringView> texts = entryTexts(list, text);
    for (qsizetype i = 0; i < list.size(); ++i)
        addAddressesOfEntry(list.at(i), texts.value(i), addresses);
    return addresses;
}

// UTF-8 holds no lone surrogate: such a text would reach the parser altered.
std::optional<QJsonDocument> parsed(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace

std::optional<JsonReply> readJsonReply(const QString& text)
{
    const std::optional<QJsonDocument> document = parsed(text);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject reply = document->object();
    JsonReply read;
    read.downloadUrls = downloadAddressesIn(reply, text);
    const QJsonValue fileName = reply.value(QLatin1String("FileName"));
    if (fileName.isString())
        read.fileName = fileName.toString();
    return read;
}

bool isJsonDocument(const QString& text)
{
    return parsed(text).has_value();
}

} // namespace app
