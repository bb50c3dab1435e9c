#include "app/lookup/Lookup.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/Messages.h"

#include <QUrl>

namespace app {

namespace {

// In one pass: where the text grows, QString::replace moves the rest of it once for every batch of
// occurrences, which on a large reply takes time by the square of its size.
QString replaced(const QString& text, QStringView before, QStringView after)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(before); at >= 0; at = text.indexOf(before, from)) {
        result.append(QStringView(text).mid(from, at - from)).append(after);
        from = at + before.size();
    }
    return result.append(QStringView(text).mid(from));
}

} // namespace

QString pickCodeFromLink(const QString& link, const QString& shareLinkPrefix)
{
    return QString(link).remove(shareLinkPrefix);
}

QString requestAddress(const Settings& settings, const QString& pickCode)
{
    return QStringLiteral("http://") + settings.ServiceHost +
           QStringLiteral("/?ct=upload_api&ac=get_pick_code_info&pickcode=") +
           QString::fromLatin1(QUrl::toPercentEncoding(pickCode)) + QStringLiteral("&checksum=") +
           settings.ClientChecksum + QStringLiteral("&version=1160");
}

bool namesAFile(const QString& bodyText)
{
    return bodyText.contains(QLatin1String("FileName"));
}

// Each step works on the whole text the one before it left; their order is what makes it work.
QString RewriteReply(const QString& bodyText)
{
    if (!namesAFile(bodyText))
        return messages::InvalidCode;
    QString text = bodyText;
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ')
        ++begin;
    text.remove(0, begin);
    while (text.endsWith(u' '))
        text.chop(1);
    text.remove(u'\\');
    const qsizetype urlKey = text.indexOf(QLatin1String("UrlKey"));
    if (urlKey >= 0)
        text.truncate(urlKey);
    text.remove(QLatin1String("DownloadUrl")); // before "Url", which would leave "Download" behind
    text.remove(u',');
    text.remove(u'[');
    text.remove(u']'); // else it would stay at the end of the last address
    text.remove(u'{');
    text.remove(u'}');
    text.remove(QLatin1String("Url"));
    text.remove(u'"');
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")})
        text = replaced(text, u':' + scheme, u'*' + AddressLabel + u'*' + scheme);
    return replaced(text, u"*", u"\r\n").mid(1);
}

} // namespace app
