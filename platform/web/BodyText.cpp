#include "platform/web/BodyText.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace platform {

namespace {

// The charset parameter of a Content-Type such as "text/plain; charset=\"utf-8\"", or empty.
QByteArray charsetOf(const QByteArray& contentType)
{
    const QByteArray name = "charset=";
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith(name))
            return trimmed.mid(name.size()).replace('"', "").trimmed();
    }
    return {};
}

bool isUtf(QStringConverter::Encoding encoding)
{
    return encoding != QStringConverter::Latin1 && encoding != QStringConverter::System;
}

std::optional<QStringConverter::Encoding> encodingOf(const QByteArray& body, const QByteArray& contentType)
{
    if (const auto byOrderMark = QStringConverter::encodingForData(body))
        return byOrderMark;
    const QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        return QStringConverter::Utf8;
    const auto named = QStringConverter::encodingForName(charset.constData());
    return named && isUtf(*named) ? named : std::nullopt;
}

} // namespace

QByteArray mediaType(const QByteArray& contentType)
{
    return contentType.split(';').first().trimmed().toLower();
}

bool shownAsItIs(const QByteArray& contentType)
{
    const QByteArray type = mediaType(contentType);
    return type == "text/plain" || type == "application/json" || type.endsWith("+json");
}

std::optional<QString> bodyText(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<QStringConverter::Encoding> encoding = encodingOf(body, contentType);
    if (!encoding)
        return std::nullopt;
    QStringDecoder decode(*encoding); // which drops the byte order mark
    return QString(decode(body));
}

} // namespace platform
