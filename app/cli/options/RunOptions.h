#pragma once

#include "app/lookup/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What the arguments of a run ask for, when they ask for more than the window.
struct RunOptions {
    enum class Mode { Help, Version, Lookup, UsageError };
    // How each looked-up link is printed: its addresses alone, the result box's text, JSON, or a
    // downloader's input file (aria2c -i).
    enum class Format { Addresses, Labels, Json, Aria2 };
    // What standard error hears of each link: why it failed; also how its request went; nothing.
    enum class Chatter { Normal, Verbose, Quiet };

    Mode mode = Mode::Lookup;
    // The links given as arguments, in their order.
    QStringList links;
    // The batch files' paths, in their order; "-" is standard input.
    QStringList batchFiles;
    Format format = Format::Addresses;
    Chatter chatter = Chatter::Normal;
    // Each link's addresses go to aria2 (NORVO_ARIA2_RPC) instead of standard output, which gets
    // aria2's GID of the download.
    bool send = false;
    // Tries again for a link the service may answer another time, 0 to 5.
    int retries = 0;
    // How many lookups may run at a time: one is the polite default for a service not ours.
    int jobs = 1;
    // --timeout in milliseconds; it wins over NORVO_REQUEST_TIMEOUT_MS and the settings file.
    std::optional<int> requestTimeoutMs;
    // The settings file: the default one, --config FILE, or none (--no-config).
    SettingsFile settingsFile;
    // Why the arguments cannot be used, in one line.
    QString error;
    // The usage error is for want of a link or batch file: standard input may hold the links.
    bool noLinkGiven = false;
};

// `arguments` as main gets them, the program first. Nothing for no arguments: the window.
std::optional<RunOptions> parseRunOptions(const QStringList& arguments);

QString helpText();
// "norvohelper-mini 3.1 (3.1.0.0)": the program, its version, its whole version number; then the
// copyright and licence line.
QString versionText();
// The line that follows every usage error.
QString usageHint();

} // namespace app
