#include "app/cli/options/RunOptions.h"

#include "app/cli/options/VersionLine.h"
#include "app/lookup/WholeNumber.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

namespace app {

namespace {

using Mode = RunOptions::Mode;
using Format = RunOptions::Format;

const QString ProgramName = QStringLiteral("norvohelper-mini");
// More at a time would weigh on a service that is not ours.
constexpr int MaxJobs = 4;
constexpr int MaxRetries = 5;
// request-timeout-ms's bounds, in seconds as curl's -m takes them.
constexpr double MinTimeoutSeconds = LeastRequestTimeoutMs / 1000.0;
constexpr double MaxTimeoutSeconds = GreatestRequestTimeoutMs / 1000.0;

struct OptionSet {
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit.")};
    const QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit.")};
    const QCommandLineOption verbose{{QStringLiteral("v"), QStringLiteral("verbose")},
                                     QStringLiteral("Tell on standard error how each link's request went: "
                                                    "its address (the checksum as ***), the HTTP status or "
                                                    "the error, the time taken.")};
    const QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Print no message for a link that failed; the exit "
                                                  "status still tells.")};
    const QCommandLineOption get{
        {QStringLiteral("g"), QStringLiteral("get")},
        QStringLiteral("Look each LINK up and print its download addresses, one per line (also without "
                       "--get).")};
    const QCommandLineOption batchFile{
        {QStringLiteral("a"), QStringLiteral("batch-file")},
        QStringLiteral("Look up the links in FILE too, one per line; blank lines and lines starting "
                       "with # are skipped. - reads standard input."),
        QStringLiteral("FILE")};
    const QCommandLineOption json{
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object per link per line: link, pickCode, outcome, addresses, "
                       "fileName, message.")};
    const QCommandLineOption labels{QStringLiteral("labels"),
                                    QStringLiteral("Print the text the window would show instead of the "
                                                   "addresses alone.")};
    const QCommandLineOption aria2{QStringLiteral("aria2"),
                                   QStringLiteral("Print aria2c's input file (aria2c -i -): per link its "
                                                  "addresses as mirrors on one line, then out=NAME.")};
    const QCommandLineOption send{
        QStringLiteral("send"), QStringLiteral("Send each link's addresses to aria2 (NORVO_ARIA2_RPC) as one "
                                               "download and print its GID.")};
    const QCommandLineOption retries{QStringLiteral("retries"),
                                     QStringLiteral("Try a link N more times, 0 to 5 (0), after 1, 2, 4... "
                                                    "seconds, when the service could not be reached, did not "
                                                    "answer in time or answered HTTP 5xx."),
                                     QStringLiteral("N")};
    const QCommandLineOption jobs{{QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Look up to N links up at a time, 1 to 4 (1); the output "
                                                 "keeps the links' order."),
                                  QStringLiteral("N")};
    const QCommandLineOption timeout{QStringLiteral("timeout"),
                                     QStringLiteral("Wait up to SECONDS for the service's reply to each "
                                                    "lookup, 0.001 to 3600, decimals allowed (30); over "
                                                    "NORVO_REQUEST_TIMEOUT_MS and the settings file."),
                                     QStringLiteral("SECONDS")};
    const QCommandLineOption config{QStringLiteral("config"),
                                    QStringLiteral("Read the settings from FILE instead of the default "
                                                   "settings file."),
                                    QStringLiteral("FILE")};
    const QCommandLineOption noConfig{QStringLiteral("no-config"),
                                      QStringLiteral("Read no settings file; the environment still "
                                                     "applies.")};
};

void describe(QCommandLineParser& parser, const OptionSet& declared)
{
    parser.setApplicationDescription(
        QStringLiteral("Turns share links of the Norvo file-sharing service into direct download "
                       "addresses. Without arguments it opens its window."));
    parser.addOptions({declared.help, declared.version, declared.verbose, declared.quiet, declared.get,
                       declared.batchFile, declared.json, declared.labels, declared.aria2, declared.send,
                       declared.jobs, declared.retries, declared.timeout, declared.config,
                       declared.noConfig});
    parser.addPositionalArgument(QStringLiteral("LINK"), QStringLiteral("A share link to look up."),
                                 QStringLiteral("[LINK...]"));
}

RunOptions only(Mode mode)
{
    RunOptions options;
    options.mode = mode;
    return options;
}

RunOptions usageError(const QString& why)
{
    RunOptions wrong = only(Mode::UsageError);
    wrong.error = why;
    return wrong;
}

// The value of --jobs, 1 when it is not given, nothing when it is no number from 1 to MaxJobs.
std::optional<int> jobsOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    return parser.isSet(declared.jobs) ? wholeNumberIn(parser.value(declared.jobs), 1, MaxJobs) : 1;
}

std::optional<int> retriesOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    return parser.isSet(declared.retries) ? wholeNumberIn(parser.value(declared.retries), 0, MaxRetries) : 0;
}

// The value of --timeout in milliseconds: seconds in digits with an optional fraction, nothing
// else (no sign, exponent or blank), within request-timeout-ms's bounds.
std::optional<int> timeoutOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    static const QRegularExpression seconds(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString text = parser.value(declared.timeout);
    if (!seconds.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble();
    if (value < MinTimeoutSeconds || value > MaxTimeoutSeconds)
        return std::nullopt;
    return std::max(1, qRound(value * 1000));
}

SettingsFile settingsFileOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    if (parser.isSet(declared.noConfig))
        return {SettingsFile::Kind::None};
    if (parser.isSet(declared.config))
        return {SettingsFile::Kind::Given, parser.value(declared.config)};
    return {};
}

// Why a parsed line asks for nothing that can be done, or nothing when it can be.
std::optional<QString> misuse(const QCommandLineParser& parser, const OptionSet& declared)
{
    const bool links = !parser.positionalArguments().isEmpty();
    const bool batch = parser.isSet(declared.batchFile);
    if (parser.isSet(declared.get) && !links && !batch)
        return QStringLiteral("--get needs at least one link");
    if (!links && !batch)
        return QStringLiteral("nothing to look up: give a LINK or --batch-file");
    if (parser.isSet(declared.jobs) && !jobsOf(parser, declared))
        return QStringLiteral("--jobs takes a number from 1 to 4");
    if (parser.isSet(declared.retries) && !retriesOf(parser, declared))
        return QStringLiteral("--retries takes a number from 0 to 5");
    if (parser.isSet(declared.timeout) && !timeoutOf(parser, declared))
        return QStringLiteral("--timeout takes a number of seconds from 0.001 to 3600, like 2.5");
    if (parser.isSet(declared.config) && parser.isSet(declared.noConfig))
        return QStringLiteral("--config and --no-config cannot be combined");
    if (parser.isSet(declared.config) && parser.value(declared.config).isEmpty())
        return QStringLiteral("--config needs the settings file's name");
    const int formats = int(parser.isSet(declared.json)) + int(parser.isSet(declared.labels)) +
                        int(parser.isSet(declared.aria2));
    if (formats > 1)
        return QStringLiteral("--json, --labels and --aria2 cannot be combined");
    if (parser.isSet(declared.send) && formats > 0)
        return QStringLiteral("--send cannot be combined with --json, --labels or --aria2");
    if (parser.isSet(declared.verbose) && parser.isSet(declared.quiet))
        return QStringLiteral("--verbose and --quiet cannot be combined");
    return std::nullopt;
}

Format formatOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    if (parser.isSet(declared.json))
        return Format::Json;
    if (parser.isSet(declared.aria2))
        return Format::Aria2;
    return parser.isSet(declared.labels) ? Format::Labels : Format::Addresses;
}

RunOptions::Chatter chatterOf(const QCommandLineParser& parser, const OptionSet& declared)
{
    if (parser.isSet(declared.verbose))
        return RunOptions::Chatter::Verbose;
    return parser.isSet(declared.quiet) ? RunOptions::Chatter::Quiet : RunOptions::Chatter::Normal;
}

// What Qt's help leaves out: where the settings come from and what the exit status says.
const char* const HelpEnd = R"(
Settings, each from its environment variable when that is set, else from the settings file
($XDG_CONFIG_HOME/norvohelper-mini/config, ~/.config/norvohelper-mini/config when that is unset;
--config FILE, --no-config), else its built-in value, in parentheses below. The file holds
"key = value" lines, # comments and blank lines; a key is its variable's name without NORVO_, in
lower case, with - for _: author-host, service-host, client-checksum, request-timeout-ms,
max-reply-bytes, aria2-rpc, aria2-secret. A file that holds aria2's secret belongs to its owner
alone (chmod 600).
  NORVO_SERVICE_HOST        the service's host, with an optional :port (norvo.example)
  NORVO_AUTHOR_HOST         the author's host, with an optional :port (hushwell.example)
  NORVO_CLIENT_CHECKSUM     the client's checksum, 32 characters of 0-9 and A-F
  NORVO_REQUEST_TIMEOUT_MS  how long a lookup waits for the service, 1 to 3600000 (30000)
  NORVO_MAX_REPLY_BYTES     a larger reply is not read, 1024 to 268435456 (8388608)
  NORVO_ARIA2_RPC           aria2's JSON-RPC address for --send, like http://127.0.0.1:6800/jsonrpc
  NORVO_ARIA2_SECRET        aria2's --rpc-secret, when it has one

Exit status:
  0  every link gave download addresses
  1  a link had an invalid pick code or was too long to send
  2  wrong arguments or settings, or a batch file that cannot be read
  3  the service could not be reached or read for a link, or its reply was too large or held no
     address (3 outweighs 1)
  4  the output could not be written; the run stopped there
  5  aria2 could not be reached, did not answer in time, answered with an error or with what is
     no answer of its, or refused a download (--send)
)";

} // namespace

std::optional<RunOptions> parseRunOptions(const QStringList& arguments)
{
    if (arguments.size() <= 1)
        return std::nullopt;
    QCommandLineParser parser;
    const OptionSet declared;
    describe(parser, declared);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(declared.help))
        return only(Mode::Help);
    if (parser.isSet(declared.version))
        return only(Mode::Version);
    if (const auto why = misuse(parser, declared)) {
        RunOptions wrong = usageError(*why);
        wrong.noLinkGiven = parser.positionalArguments().isEmpty() && !parser.isSet(declared.batchFile);
        return wrong;
    }
    RunOptions lookup = only(Mode::Lookup);
    lookup.links = parser.positionalArguments();
    lookup.batchFiles = parser.values(declared.batchFile);
    lookup.format = formatOf(parser, declared);
    lookup.chatter = chatterOf(parser, declared);
    lookup.send = parser.isSet(declared.send);
    lookup.retries = *retriesOf(parser, declared);
    lookup.jobs = *jobsOf(parser, declared);
    if (parser.isSet(declared.timeout))
        lookup.requestTimeoutMs = timeoutOf(parser, declared);
    lookup.settingsFile = settingsFileOf(parser, declared);
    return lookup;
}

QString helpText()
{
    QCommandLineParser parser;
    const OptionSet declared;
    describe(parser, declared);
    // Qt names the program as it was started, or not at all before the application object exists.
    const QString generated = parser.helpText();
    return QStringLiteral("Usage: %1 [options] [LINK...]").arg(ProgramName) +
           generated.mid(generated.indexOf(u'\n')) + QLatin1String(HelpEnd);
}

QString versionText()
{
    return QString::fromUtf8(VersionLine) + u'\n' + QString::fromUtf8(CopyrightLine);
}

QString usageHint()
{
    return QStringLiteral("Try '%1 --help' for more information.").arg(ProgramName);
}

} // namespace app
