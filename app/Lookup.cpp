#include "app/Lookup.h"

#include "app/Messages.h"

#include <QUrl>

namespace app {

namespace {

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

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
    QString text = trimBlanks(bodyText);
    text.remove(u'\\');
    const qsizetype urlKey = text.indexOf(QLatin1String("UrlKey"));
    if (urlKey >= 0)
        text.truncate(urlKey);
    // Before "Url", which would leave "Download" behind.
    text.remove(QLatin1String("DownloadUrl"));
    text.remove(u',');
    text.remove(u'[');
    text.remove(u']'); // else it would stay at the end of the last address
    text.remove(u'{');
    text.remove(u'}');
    text.remove(QLatin1String("Url"));
    text.remove(u'"');
    text.replace(QLatin1String(":http://"), QStringLiteral("*真实下载地址:*http://"));
    text.replace(u'*', QLatin1String("\r\n"));
    return text.mid(1);
}

} // namespace app
