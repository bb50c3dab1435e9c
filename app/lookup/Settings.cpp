#include "app/lookup/Settings.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/WholeNumber.h"

#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace app {

namespace {

constexpr int ChecksumLength = 32;
// Up to an hour: a limit is there to be reached.
constexpr int MaxRequestTimeoutMs = 3600000;
// A reply of the service is a few KiB; past 256 MiB it is nothing the service meant to send.
constexpr int MinMaxReplyBytes = 1024;
constexpr int MaxMaxReplyBytes = 256 * 1024 * 1024;

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool isChecksum(const QString& text)
{
    return text.size() == ChecksumLength && std::all_of(text.cbegin(), text.cend(), isUpperHexDigit);
}

// A host must stay a host once "http://" is put in front of it: no path, query, user or blank, and
// a port only with a number that can be connected to.
bool isHost(const QString& text)
{
    const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty() && url.port() != 0 && !text.endsWith(u':');
}

QString hostError(const char* variable, const QString& value)
{
    return QStringLiteral("%1 must be a host name or address with an optional port, like "
                          "127.0.0.1:8080; it is \"%2\".")
        .arg(QLatin1String(variable), value);
}

// The value is a client key: the message never repeats it, nor any character of it.
QString checksumError(const QString& value)
{
    const QString rule =
        QStringLiteral("NORVO_CLIENT_CHECKSUM must be %1 characters of 0-9 and A-F (uppercase)")
            .arg(ChecksumLength);
    if (value.size() != ChecksumLength)
        return rule + QStringLiteral("; it has %1 characters.").arg(value.size());
    const auto stray = std::find_if_not(value.cbegin(), value.cend(), isUpperHexDigit);
    return rule + QStringLiteral("; character %1 is not one of them.").arg(stray - value.cbegin() + 1);
}

QString wholeNumberError(const char* variable, const char* unit, int lowest, int highest,
                         const QString& value)
{
    return QStringLiteral("%1 must be a whole number of %2 from %3 to %4; it is \"%5\".")
        .arg(QLatin1String(variable), QLatin1String(unit))
        .arg(lowest)
        .arg(highest)
        .arg(value);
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

SettingsOrError readSettings(const QProcessEnvironment& environment, const SettingsFile&)
{
    Settings settings{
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
    const QString timeout = environment.value(QStringLiteral("NORVO_REQUEST_TIMEOUT_MS"),
                                              QString::number(DefaultRequestTimeoutMs));
    const std::optional<int> timeoutMs = wholeNumberIn(timeout, 1, MaxRequestTimeoutMs);
    if (!timeoutMs)
        return {std::nullopt, wholeNumberError("NORVO_REQUEST_TIMEOUT_MS", "milliseconds", 1,
                                               MaxRequestTimeoutMs, timeout)};
    settings.requestTimeoutMs = *timeoutMs;
    const QString cap =
        environment.value(QStringLiteral("NORVO_MAX_REPLY_BYTES"), QString::number(DefaultMaxReplyBytes));
    const std::optional<int> capBytes = wholeNumberIn(cap, MinMaxReplyBytes, MaxMaxReplyBytes);
    if (!capBytes)
        return {std::nullopt,
                wholeNumberError("NORVO_MAX_REPLY_BYTES", "bytes", MinMaxReplyBytes, MaxMaxReplyBytes, cap)};
    settings.maxReplyBytes = *capBytes;
    settings.aria2Rpc = environment.value(QStringLiteral("NORVO_ARIA2_RPC"));
    if (!settings.aria2Rpc.isEmpty() && !openableAddress(settings.aria2Rpc))
        // The address may carry a user and password: the message does not repeat it.
        return {std::nullopt, QStringLiteral("NORVO_ARIA2_RPC must be an http or https address, like "
                                             "http://127.0.0.1:6800/jsonrpc.")};
    settings.aria2Secret = environment.value(QStringLiteral("NORVO_ARIA2_SECRET"));
    return {settings, {}};
}

QString defaultSettingsFile()
{
    // Generic, not per application: the window and the command line name themselves differently.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/norvohelper-mini/config");
}

} // namespace app
