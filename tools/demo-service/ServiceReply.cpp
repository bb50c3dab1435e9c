/*
 * Writes the bodies of the demo service's replies. Compact ones are put together by hand from
 * quoted strings and members, indented ones by Qt's JSON writer. The sized reply measures compact
 * replies to find how many addresses it needs.
 */
#include "tools/demo-service/ServiceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QString jsonString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\' || c == u'/')
            quoted += u'\\';
        if (c < u' ')
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString member(const char* name, const QString& value)
{
    return jsonString(QLatin1String(name)) + QLatin1Char(':') + value;
}

QByteArray compactReply(const DemoFile& file)
{
    QStringList urls;
    for (const QString& url : file.downloadUrls)
        urls += QLatin1Char('{') + member("Url", jsonString(url)) + QLatin1Char('}');
    // The order matters: the rewriting drops everything from "UrlKey" on, so the addresses must
    // come before it.
    const QStringList members{
        member("DownloadUrl", QLatin1Char('[') + urls.join(QLatin1Char(',')) + QLatin1Char(']')),
        member("UrlKey", jsonString(file.urlKey)),
        member("FileName", jsonString(file.fileName)),
    };
    return (QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

QByteArray indentedReply(const DemoFile& file)
{
    QJsonArray urls;
    for (const QString& url : file.downloadUrls)
        urls.append(QJsonObject{{QStringLiteral("Url"), url}});
    // Qt sorts the members by name, so "FileName" comes out before "UrlKey" whatever the order
    // here.
    const QJsonObject reply{{QStringLiteral("DownloadUrl"), urls},
                            {QStringLiteral("UrlKey"), file.urlKey},
                            {QStringLiteral("FileName"), file.fileName}};
    return QJsonDocument(reply).toJson(QJsonDocument::Indented);
}

} // namespace

QByteArray pickCodeReply(const DemoFile& file)
{
    return file.form == DemoFile::Form::Indented ? indentedReply(file) : compactReply(file);
}

// The message must not contain "FileName", the word by which a reply counts as a success.
QByteArray failureReply(const QString& message)
{
    const QStringList members{member("State", QStringLiteral("false")),
                              member("Message", jsonString(message))};
    return (QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

QByteArray sizedReply(const QString& pickCode, qsizetype bytes)
{
    DemoFile file{pickCode, pickCode + QStringLiteral(".bin"), QStringLiteral("5a5a5a"), {}};
    // Addresses of one length: each adds the same to the reply.
    const auto address = [&pickCode](int n) {
        return QStringLiteral("http://dl1.norvo.example/d/%1/part%2.bin?key=5a5a5a")
            .arg(pickCode)
            .arg(n, 7, 10, QLatin1Char('0'));
    };
    file.downloadUrls = {address(0)};
    const qsizetype one = pickCodeReply(file).size();
    file.downloadUrls += address(1);
    // Includes the comma between two addresses.
    const qsizetype each = pickCodeReply(file).size() - one;
    // Rounds up. If one address made 150 bytes and each further one 80, 1024 bytes would need 1 +
    // (874 + 79) / 80 = 12 addresses, or 1030 bytes. The maximum keeps one address when that is
    // already enough.
    const qsizetype count = 1 + std::max<qsizetype>(0, (bytes - one + each - 1) / each);
    file.downloadUrls.clear();
    for (int n = 0; n < count; ++n)
        file.downloadUrls += address(n);
    return pickCodeReply(file);
}

QByteArray largeReply(qsizetype bytes)
{
    const QByteArray line = QByteArrayLiteral("This line stands for one of many in a reply far too large.\n");
    // One line more than fits, then cut: 100 bytes take two lines of 59, and 0 bytes give an empty
    // text.
    return line.repeated(bytes / line.size() + 1).left(bytes);
}
