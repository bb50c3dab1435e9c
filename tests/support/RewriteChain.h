#pragma once

#include "app/Messages.h"

#include <QString>

namespace rewrite_chain {

// The reply rewriting as a chain of whole-text steps, each over what the one before left: the
// plainest form of it, to hold app::RewriteReply against.
inline QString rewriteReply(const QString& bodyText)
{
    if (!bodyText.contains(QLatin1String("FileName")))
        return app::messages::InvalidCode;
    QString text = bodyText;
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    text.remove(u'\\');
    const qsizetype urlKey = text.indexOf(QLatin1String("UrlKey"));
    if (urlKey >= 0)
        text.truncate(urlKey);
    text.remove(QLatin1String("DownloadUrl"));
    text.remove(u',');
    text.remove(u'[');
    text.remove(u']');
    text.remove(u'{');
    text.remove(u'}');
    text.remove(QLatin1String("Url"));
    text.remove(u'"');
    text.replace(QLatin1String(":http://"), QStringLiteral("*真实下载地址:*http://"));
    text.replace(u'*', QLatin1String("\r\n"));
    return text.mid(1);
}

} // namespace rewrite_chain
