/*
 * Reads a reply's text as JSON and picks out its download addresses and file name. Both public
 * functions share one parse, so they agree on what counts as JSON; reading also needs an object at
 * the top. A member of the wrong type leaves its field unset and does not fail the read.
 */
#include "app/lookup/JsonReply.h"

#include "app/lookup/Addresses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace app {

namespace {

QString addressOf(const QJsonValue& entry)
{
    // A missing or non-string "Url" becomes an empty string, left for the caller's address check.
    return entry.isObject() ? entry.toObject().value(QLatin1String("Url")).toString() : entry.toString();
}

QStringList downloadAddressesIn(const QJsonArray& entries)
{
    QStringList addresses;
    for (const QJsonValue& entry : entries) {
        const QString address = addressOf(entry);
        if (isDownloadAddress(address))
            addresses << address;
    }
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
    const QJsonValue entries = reply.value(QLatin1String("DownloadUrl"));
    // An array with no usable entry still sets an empty list, which resultOf reports as no
    // addresses; unset makes it rewrite the text instead.
    if (entries.isArray())
        read.downloadUrls = downloadAddressesIn(entries.toArray());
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
