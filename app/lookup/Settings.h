#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// Built-in values, all under the reserved .example domain so that nothing real is ever reached.
inline constexpr char DefaultAuthorHost[] = "hushwell.example";
inline constexpr char DefaultServiceHost[] = "norvo.example";
inline constexpr char DefaultClientChecksum[] = "5D9A0C4E1B7F3862A4E0D91C6B2F7A35";
inline constexpr int DefaultRequestTimeoutMs = 30000;
// A lookup waits up to an hour at most: a limit is there to be reached.
inline constexpr int LeastRequestTimeoutMs = 1;
inline constexpr int GreatestRequestTimeoutMs = 3600000;
inline constexpr int DefaultMaxReplyBytes = 8 * 1024 * 1024;

// The settings. A host is a host name or address with an optional port ("127.0.0.1:8080").
struct Settings {
    // The helper's own settings from the start, and the addresses they give, by their old names.
    QString AuthorHost;
    QString ServiceHost;
    QString ClientChecksum;
    QString HomePageUrl() const;
    QString VersionPageUrl() const;
    QString ShareLinkPrefix() const;

    // Ours, added since, named as our code names its own.
    // How long a lookup may wait for the service's reply.
    int requestTimeoutMs = DefaultRequestTimeoutMs;
    // A reply past this size ends its lookup unread.
    int maxReplyBytes = DefaultMaxReplyBytes;
    // The JSON-RPC address of an aria2 that downloads what is sent to it; empty when there is none.
    QString aria2Rpc = {};
    // Its --rpc-secret, when it has one. Never printed, logged or shown.
    QString aria2Secret = {};
};

// Where the settings file is read from: the default one (a missing default file is no error), a file
// given (--config; a missing one is a settings error), or none (--no-config; the environment still
// applies).
struct SettingsFile {
    enum class Kind { Default, Given, None };
    Kind kind = Kind::Default;
    QString path = {}; // Given only
};

// The settings, or the message that says why they cannot be used; `warnings` are lines to show
// whatever the outcome (a secret in a file others can read).
struct SettingsOrError {
    std::optional<Settings> settings;
    QString error;
    QStringList warnings = {};
};

// Each setting comes from its variable (NORVO_AUTHOR_HOST, NORVO_SERVICE_HOST,
// NORVO_CLIENT_CHECKSUM, NORVO_REQUEST_TIMEOUT_MS, NORVO_MAX_REPLY_BYTES, NORVO_ARIA2_RPC,
// NORVO_ARIA2_SECRET) when that is set, else from the settings file's key of the same name
// (author-host, ..., aria2-secret), else from its built-in value.
SettingsOrError readSettings(const QProcessEnvironment& environment, const SettingsFile& file = {});

// $XDG_CONFIG_HOME/norvohelper-mini/config (~/.config/... when unset) on Linux,
// %APPDATA%\norvohelper-mini\config on Windows: with the platform's separators.
QString defaultSettingsFile();

} // namespace app
