// The lookup on text from the input. Line 1 is the service host (through the settings, as the program
// reads it; the built-in settings when it is refused), line 2 the pasted link, the rest a reply body.
// The body, and the whole input read as UTF-16, are also read as the reply of a load that succeeded,
// as the window reads it.

#include "app/lookup/Addresses.h"
#include "app/lookup/Lookup.h"
#include "app/lookup/LookupResult.h"
#include "app/lookup/Messages.h"
#include "app/lookup/Settings.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>
#include <optional>

using fuzz::require;

namespace {

const QString Label = QStringLiteral("\r\n真实下载地址:\r\n");

app::Settings settingsFor(const QString& serviceHost)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), serviceHost);
    const app::SettingsOrError read = app::readSettings(environment);
    return read.settings ? *read.settings : *app::readSettings(QProcessEnvironment()).settings;
}

void checkPickCode(const QString& link, const QString& prefix)
{
    const QString code = app::pickCodeFromLink(link, prefix);
    require((link.size() - code.size()) % prefix.size() == 0, "only whole prefixes are removed");
    require(link.contains(prefix) || code == link, "a link without the prefix is the pick code");
    require(code.contains(prefix) || app::pickCodeFromLink(prefix + code, prefix) == code,
            "a share link gives its pick code");
}

void checkRequestAddress(const app::Settings& settings, const QString& pickCode)
{
    const QUrl address(app::requestAddress(settings, pickCode), QUrl::StrictMode);
    require(address.isValid(), "the request address is a valid address");
    const QUrlQuery query(address);
    const QStringList keys{"ct", "ac", "pickcode", "checksum", "version"};
    QStringList found;
    for (const auto& item : query.queryItems())
        found.append(item.first);
    require(found == keys, "the query has exactly its five keys, in order");
    // Decoded as the service decodes it: QUrl's own decoding gives replacement characters for
    // noncharacters such as U+FFFF, which the address holds as they are.
    const QString sent = query.queryItemValue(QStringLiteral("pickcode"), QUrl::FullyEncoded);
    require(QUrl::fromPercentEncoding(sent.toLatin1()) == pickCode,
            "the pickcode value decodes to the pick code");
}

// Characters of the body that the rewriting removes or turns into line breaks.
bool rewritingDrops(QChar c)
{
    return QStringView(u"\\\",[]{}*").contains(c);
}

void checkAnyReply(const QString& body)
{
    const QString result = app::RewriteReply(body);
    if (!app::namesAFile(body)) {
        require(result == app::messages::InvalidCode,
                "a reply naming no file gives the invalid-code message");
        return;
    }
    require(std::none_of(result.cbegin(), result.cend(), rewritingDrops), "dropped characters stay dropped");
    require(!result.contains(QLatin1String(":http://")) && !result.contains(QLatin1String(":https://")),
            "every address is put on a line of its own");
}

// The bytes as UTF-16 code units, two by two: every unit, lone surrogates too, which the text of
// the input as UTF-8 never holds.
QString codeUnitsOf(const std::uint8_t* data, std::size_t size)
{
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size / 2 * 2);
    return units;
}

app::LookupResult resultOf(const QString& body)
{
    using platform::LoadOutcome;
    return app::resultOf(
        platform::Completion{{LoadOutcome::Status::Succeeded, LoadOutcome::ErrorDomain::HttpStatusCode, 200},
                             platform::HtmlDocument(body)});
}

QString labelledLines(const QStringList& addresses)
{
    QString text;
    for (const QString& address : addresses)
        text += Label + address;
    return text;
}

bool hasWebScheme(const QString& address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

// The body as a reply the program reads as JSON: one object with a list or one entry (an object or
// a string) "DownloadUrl". Decided here with Qt's parser alone, so that a reading that strays from
// it shows.
std::optional<QJsonObject> jsonReplyOf(const QString& body)
{
    if (!QStringView(body).isValidUtf16())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue entries = document.object().value(QLatin1String("DownloadUrl"));
    if (!entries.isArray() && !entries.isObject() && !entries.isString())
        return std::nullopt;
    return document.object();
}

// An entry's addresses as Qt's parser alone gives them: its Url first, then its other address
// strings in the order of their sorted names, each once. A reading in the text's order differs
// from it only in the order after the Url.
QStringList entryAddresses(const QJsonValue& entry)
{
    const QJsonValue url = entry.isString() ? entry : entry.toObject().value(QLatin1String("Url"));
    if (!url.isString())
        return {};
    QStringList strings{url.toString()};
    for (const QJsonValue& value : entry.toObject())
        strings << value.toString();
    QStringList addresses;
    for (const QString& string : strings) {
        if (app::isDownloadAddress(string) && !addresses.contains(string))
            addresses << string;
    }
    return addresses;
}

bool isSameSet(const QStringList& one, const QStringList& other)
{
    return QSet<QString>(one.cbegin(), one.cend()) == QSet<QString>(other.cbegin(), other.cend());
}

// Entry by entry, one entry alone as a list of one: its Url first, then each of its other address
// strings once, and nothing else.
void checkEntries(const QJsonValue& entries, const QStringList& addresses)
{
    qsizetype at = 0;
    for (const QJsonValue& entry : entries.isArray() ? entries.toArray() : QJsonArray{entries}) {
        const QStringList expected = entryAddresses(entry);
        const QStringList read = addresses.mid(at, expected.size());
        require(read.size() == expected.size() && isSameSet(read, expected),
                "an entry gives each of its address strings once");
        const QString url =
            entry.isString() ? entry.toString() : entry.toObject().value(QLatin1String("Url")).toString();
        require(!app::isDownloadAddress(url) || read.front() == url, "an entry's Url comes first");
        at += expected.size();
    }
    require(at == addresses.size(), "a JSON reply gives its entries' addresses alone");
}

void collectStrings(const QJsonValue& value, QSet<QString>& strings)
{
    if (value.isString())
        strings.insert(value.toString());
    for (const QJsonValue& item : value.toArray())
        collectStrings(item, strings);
    for (const QJsonValue& member : value.toObject())
        collectStrings(member, strings);
}

// Wherever a JSON reply's addresses stand in it, they are strings of it, never text cut out of its
// syntax.
void checkJsonResult(const QJsonObject& reply, const app::LookupResult& result)
{
    QSet<QString> strings;
    collectStrings(reply, strings);
    require(std::all_of(result.addresses.cbegin(), result.addresses.cend(),
                        [&](const QString& address) { return strings.contains(address); }),
            "every address of a JSON reply is one of its strings");
    require(result.outcome != app::LookupOutcome::Ok || result.text == labelledLines(result.addresses),
            "the text of a JSON reply is its addresses after their labels");
    // A reply that names no file is not read for addresses.
    if (result.outcome != app::LookupOutcome::Invalid)
        checkEntries(reply.value(QLatin1String("DownloadUrl")), result.addresses);
}

void checkResult(const QString& body)
{
    const app::LookupResult result = resultOf(body);
    require(std::all_of(result.addresses.cbegin(), result.addresses.cend(), hasWebScheme),
            "every address is http or https");
    require(result.outcome != app::LookupOutcome::Ok || !result.addresses.isEmpty(),
            "a reply is Ok only with an address");
    require(result.outcome != app::LookupOutcome::NoAddresses || result.addresses.isEmpty(),
            "a reply without addresses lists none");
    if (const std::optional<QJsonObject> reply = jsonReplyOf(body))
        checkJsonResult(*reply, result);
}

void checkReply(const QString& body)
{
    checkAnyReply(body);
    checkResult(body);
}

// The path of a well-formed reply's address: whatever of the text the rewriting leaves as it is and
// an address may hold, so that it must come out unchanged. Without capitals it can hold none of the
// reply's key names.
QString pathFrom(const QString& text)
{
    QString path;
    for (const QChar c : text) {
        if (!rewritingDrops(c) && c != u':' && !(c >= u'A' && c <= u'Z') && !c.isSpace() &&
            c.category() != QChar::Other_Control)
            path += c;
    }
    return path;
}

// A reply as the service sends it, with one download address per line of `lines`.
void checkWellFormedReply(const QStringList& lines)
{
    QStringList items;
    QStringList addresses;
    for (const QString& line : lines) {
        const QString address = QStringLiteral("http://dl.norvo.example/") + pathFrom(line);
        const QString escaped = QString(address).replace(u'/', QLatin1String(R"(\/)"));
        items.append(QStringLiteral(R"({"Url":"%1"})").arg(escaped));
        addresses.append(address);
    }
    const QString reply =
        QStringLiteral(R"({"DownloadUrl":[%1],"UrlKey":"k","FileName":"f"})").arg(items.join(u','));
    require(app::RewriteReply(reply) == labelledLines(addresses),
            "each address of a reply follows its own label line");
    const app::LookupResult result = resultOf(reply);
    require(result.outcome ==
                (addresses.isEmpty() ? app::LookupOutcome::NoAddresses : app::LookupOutcome::Ok),
            "a well-formed reply is Ok exactly when it has an address");
    require(result.addresses == addresses, "a well-formed reply gives exactly its addresses");
    require(addresses.isEmpty() || result.text == labelledLines(addresses),
            "the text of a well-formed reply is its addresses after their labels");
    require(result.fileName == QStringLiteral("f"), "a well-formed reply gives its file name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = fuzz::textOf(data, size).split(u'\n');
    const app::Settings settings = settingsFor(lines.value(0));
    const QString link = lines.value(1);
    const QStringList bodyLines = lines.mid(2);

    checkPickCode(link, settings.ShareLinkPrefix());
    checkRequestAddress(settings, app::pickCodeFromLink(link, settings.ShareLinkPrefix()));
    checkReply(bodyLines.join(u'\n'));
    checkReply(codeUnitsOf(data, size));
    checkWellFormedReply(bodyLines);
    return 0;
}
