#include "app/lookup/Settings.h"

#include "app/lookup/Addresses.h"
#include "app/lookup/SettingsFile.h"
#include "app/lookup/WholeNumber.h"
#include "platform/process/SettingsFolder.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace app {

namespace {

constexpr int ChecksumLength = 32;
// A reply of the service is a few KiB; past 256 MiB it is nothing the service meant to send.
constexpr int LeastReplyCap = 1024;
constexpr int GreatestReplyCap = 256 * 1024 * 1024;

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

QString hostError(const QString& name, const QString& value)
{
    return QStringLiteral("%1 must be a host name or address with an optional port, like "
                          "127.0.0.1:8080; it is \"%2\".")
        .arg(name, value);
}

// The value is a client key: the message never repeats it, nor any character of it.
QString checksumError(const QString& name, const QString& value)
{
    const QString rule = QStringLiteral("%1 must be %2 characters of 0-9 and A-F (uppercase)")
                             .arg(name, QString::number(ChecksumLength));
    if (value.size() != ChecksumLength)
        return rule + QStringLiteral("; it has %1 characters.").arg(value.size());
    const auto stray = std::find_if_not(value.cbegin(), value.cend(), isUpperHexDigit);
    return rule + QStringLiteral("; character %1 is not one of them.").arg(stray - value.cbegin() + 1);
}

// A name may be a file's, placeholders and all: each message fills all its places at once.
QString wholeNumberError(const QString& name, const char* unit, int lowest, int highest, const QString& value)
{
    return QStringLiteral("%1 must be a whole number of %2 from %3 to %4; it is \"%5\".")
        .arg(name, QLatin1String(unit), QString::number(lowest), QString::number(highest), value);
}

// The variables in the order readSettings takes them.
const char* const Variables[] = {"NORVO_AUTHOR_HOST",        "NORVO_SERVICE_HOST",    "NORVO_CLIENT_CHECKSUM",
                                 "NORVO_REQUEST_TIMEOUT_MS", "NORVO_MAX_REPLY_BYTES", "NORVO_ARIA2_RPC",
                                 "NORVO_ARIA2_SECRET"};

// A variable's key in the settings file: its name without NORVO_, lower case, '-' for '_'.
QString keyOf(const QString& variable)
{
    return variable.mid(6).toLower().replace(u'_', u'-');
}

QStringList settingsKeys()
{
    QStringList keys;
    for (const char* variable : Variables)
        keys << keyOf(QLatin1String(variable));
    return keys;
}

// A setting's text and the name a message gives where it came from: the variable, or the file's
// line and key. A built-in value is named by its variable, where it can be changed.
struct Source {
    QString value;
    QString name;
};

Source sourceOf(const QProcessEnvironment& environment, const SettingsFileValues& file,
                const QString& variable, const QString& builtIn)
{
    if (environment.contains(variable))
        return {environment.value(variable), variable};
    const QString key = keyOf(variable);
    const auto found = file.values.find(key);
    if (found == file.values.end())
        return {builtIn, variable};
    return {found->second.value,
            QStringLiteral("%1:%2: %3").arg(file.name, QString::number(found->second.line), key)};
}

bool isWebSocket(const QString& address)
{
    const QString scheme = QUrl(address).scheme();
    return scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
}

// aria2's secret as link exporters write it into the address: http://token:SECRET@host:port/jsonrpc.
std::optional<QString> tokenOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.userName() != QLatin1String("token") || url.password(QUrl::FullyDecoded).isEmpty())
        return std::nullopt;
    return url.password(QUrl::FullyDecoded);
}

QString withoutUserInfo(const QString& address)
{
    QUrl url(address, QUrl::StrictMode);
    url.setUserInfo({});
    return QString::fromLatin1(url.toEncoded());
}

// As ssh and aria2 advise: a secret belongs in a file of its owner's alone. A warning, not a refusal,
// so that a start still works.
QStringList secretWarnings(const SettingsFileValues& file)
{
    const auto rpc = file.values.find(QStringLiteral("aria2-rpc"));
    const bool holdsSecret = file.values.count(QStringLiteral("aria2-secret")) != 0 ||
                             (rpc != file.values.end() && tokenOf(rpc->second.value));
    if (!file.othersCanRead || !holdsSecret)
        return {};
    return {QStringLiteral("%1: others can read this file, and it holds aria2's secret; make it yours alone: "
                           "chmod 600 %1")
                .arg(file.name)};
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

SettingsOrError readSettings(const QProcessEnvironment& environment, const SettingsFile& file)
{
    const SettingsFileValues fromFile = readSettingsFile(file, settingsKeys());
    if (!fromFile.error.isEmpty())
        return {std::nullopt, fromFile.error};
    const QStringList warnings = secretWarnings(fromFile);
    const auto fail = [&warnings](const QString& error) {
        return SettingsOrError{std::nullopt, error, warnings};
    };
    const auto source = [&](const char* variable, const QString& builtIn) {
        return sourceOf(environment, fromFile, QLatin1String(variable), builtIn);
    };

    const Source author = source("NORVO_AUTHOR_HOST", QLatin1String(DefaultAuthorHost));
    if (!isHost(author.value))
        return fail(hostError(author.name, author.value));
    const Source service = source("NORVO_SERVICE_HOST", QLatin1String(DefaultServiceHost));
    if (!isHost(service.value))
        return fail(hostError(service.name, service.value));
    const Source checksum = source("NORVO_CLIENT_CHECKSUM", QLatin1String(DefaultClientChecksum));
    if (!isChecksum(checksum.value))
        return fail(checksumError(checksum.name, checksum.value));
    Settings settings{author.value, service.value, checksum.value};

    const Source timeout = source("NORVO_REQUEST_TIMEOUT_MS", QString::number(DefaultRequestTimeoutMs));
    const std::optional<int> timeoutMs =
        wholeNumberIn(timeout.value, LeastRequestTimeoutMs, GreatestRequestTimeoutMs);
    if (!timeoutMs)
        return fail(wholeNumberError(timeout.name, "milliseconds", LeastRequestTimeoutMs,
                                     GreatestRequestTimeoutMs, timeout.value));
    settings.requestTimeoutMs = *timeoutMs;
    const Source cap = source("NORVO_MAX_REPLY_BYTES", QString::number(DefaultMaxReplyBytes));
    const std::optional<int> capBytes = wholeNumberIn(cap.value, LeastReplyCap, GreatestReplyCap);
    if (!capBytes)
        return fail(wholeNumberError(cap.name, "bytes", LeastReplyCap, GreatestReplyCap, cap.value));
    settings.maxReplyBytes = *capBytes;

    // The address may carry a user and password: no message repeats it.
    const Source rpc = source("NORVO_ARIA2_RPC", {});
    if (isWebSocket(rpc.value))
        return fail(QStringLiteral("%1 is a WebSocket address; this program speaks aria2's HTTP JSON-RPC: "
                                   "give its http or https address, like http://127.0.0.1:6800/jsonrpc.")
                        .arg(rpc.name));
    if (!rpc.value.isEmpty() && !openableAddress(rpc.value))
        return fail(QStringLiteral("%1 must be an http or https address, like http://127.0.0.1:6800/jsonrpc.")
                        .arg(rpc.name));
    const Source secret = source("NORVO_ARIA2_SECRET", {});
    const std::optional<QString> token = tokenOf(rpc.value);
    if (token && !secret.value.isEmpty())
        return fail(
            QStringLiteral("aria2's secret is given twice, as the token in %1 and as %2: give it once.")
                .arg(rpc.name, secret.name));
    settings.aria2Rpc = token ? withoutUserInfo(rpc.value) : rpc.value;
    settings.aria2Secret = token ? *token : secret.value;
    return {settings, {}, warnings};
}

QString defaultSettingsFile()
{
    // The user's, not per application: the window and the command line name themselves differently.
    const QString folder = platform::settingsFolder();
    // No config folder is no file, never one under the root.
    // Named as the platform writes paths, in messages and in the result box's hint alike.
    return folder.isEmpty() ? QString()
                            : QDir::toNativeSeparators(folder + QStringLiteral("/norvohelper-mini/config"));
}

} // namespace app
