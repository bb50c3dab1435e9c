/*
 * Reads the two hosts and the client checksum from the environment, with built-in defaults, and
 * builds web addresses from the hosts. readSettings checks the values one after another and stops
 * at the first bad one, so a caller gets either settings or one error text. The address methods
 * only join strings and rely on the hosts having passed isHost.
 */
#include "app/Settings.h"

#include <QUrl>

#include <algorithm>

namespace app {

namespace {

constexpr int ChecksumLength = 32;

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool isChecksum(const QString& text)
{
    // The length is tested first: all_of alone would accept an empty text.
    return text.size() == ChecksumLength && std::all_of(text.cbegin(), text.cend(), isUpperHexDigit);
}

// A host must stay a host once "http://" is put in front of it: no path, query, user or blank.
bool isHost(const QString& text)
{
    const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty();
}

QString hostError(const char* variable, const QString& value)
{
    // Both texts go in with one arg() call, so a "%1" inside the user's value is not filled in as
    // a placeholder.
    return QStringLiteral("%1 must be a host name or address with an optional port, like "
                          "127.0.0.1:8080; it is \"%2\".")
        .arg(QLatin1String(variable), value);
}

// The value is a client key: the message never repeats it.
QString checksumError(const QString& value)
{
    return QStringLiteral("NORVO_CLIENT_CHECKSUM must be exactly %1 characters, each 0-9 or an uppercase "
                          "A-F; it has %2 characters.")
        .arg(ChecksumLength)
        .arg(value.size());
}

} // namespace

QString Settings::HomePageUrl() const
{
    return QStringLiteral("http://") + AuthorHost;
}

QString Settings::VersionPageUrl() const
{
    return HomePageUrl() + QStringLiteral("/Norvover2.html");
}

QString Settings::ShareLinkPrefix() const
{
    return QStringLiteral("http://") + ServiceHost + QStringLiteral("/file/");
}

SettingsOrError readSettings(const QProcessEnvironment& environment)
{
    // The default stands in only for a variable that is not set; one set to an empty text is taken
    // as it is and refused below.
    const Settings settings{
        environment.value(QStringLiteral("NORVO_AUTHOR_HOST"), QLatin1String(DefaultAuthorHost)),
        environment.value(QStringLiteral("NORVO_SERVICE_HOST"), QLatin1String(DefaultServiceHost)),
        environment.value(QStringLiteral("NORVO_CLIENT_CHECKSUM"), QLatin1String(DefaultClientChecksum)),
    };
    if (!isHost(settings.AuthorHost))
        return {std::nullopt, hostError("NORVO_AUTHOR_HOST", settings.AuthorHost)};
    if (!isHost(settings.ServiceHost))
        return {std::nullopt, hostError("NORVO_SERVICE_HOST", settings.ServiceHost)};
    if (!isChecksum(settings.ClientChecksum))
        return {std::nullopt, checksumError(settings.ClientChecksum)};
    return {settings, {}};
}

} // namespace app
