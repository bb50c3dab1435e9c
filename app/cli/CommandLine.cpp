/*
 * Turns the program's arguments into a CommandLine that says which mode to run and, for lookups,
 * with what links, files, format and number of jobs. ParseCommandLine parses first, then answers
 * help and version, then lets misuse refuse combinations that make no sense, and only then fills
 * in the lookup. HelpText builds its text from the same Options through describe, so an option
 * added to both is parsed and listed alike.
 */
#include "app/cli/CommandLine.h"

#include "app/VersionLine.h"
#include "app/lookup/WholeNumber.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace app {

namespace {

using Mode = CommandLine::Mode;
using Format = CommandLine::Format;

const QString ProgramName = QStringLiteral("norvohelper-mini");
// More at a time would weigh on a service that is not ours.
constexpr int MaxJobs = 4;

// The same option objects are handed to the parser and used to ask it for values, so an option's
// names are spelled only here. A new option must also be added to the list in describe, or the
// parser will not know it.
struct Options {
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit.")};
    const QCommandLineOption get{
        {QStringLiteral("g"), QStringLiteral("get")},
        QStringLiteral("Look each LINK up and print its download addresses, one per line.")};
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
    // The range is written out here and again in misuse's message; both texts have to follow
    // MaxJobs. The 1 in brackets is the default that jobsOf supplies.
    const QCommandLineOption jobs{{QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Look up to N links up at a time, 1 to 4 (1); the output "
                                                 "keeps the links' order."),
                                  QStringLiteral("N")};
};

void describe(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(
        QStringLiteral("Turns share links of the Norvo file-sharing service into direct download "
                       "addresses. Without arguments it opens its window."));
    parser.addOptions({options.help, options.version, options.get, options.batchFile, options.json,
                       options.labels, options.jobs});
    // HelpText writes its own usage line with this same "[LINK...]", so a change to the syntax
    // belongs in both places.
    parser.addPositionalArgument(QStringLiteral("LINK"),
                                 QStringLiteral("A share link to look up with --get."),
                                 QStringLiteral("[LINK...]"));
}

// The other fields keep their defaults, which is all that help and version need.
CommandLine only(Mode mode)
{
    CommandLine commandLine;
    commandLine.mode = mode;
    return commandLine;
}

CommandLine usageError(const QString& why)
{
    CommandLine wrong = only(Mode::UsageError);
    wrong.error = why;
    return wrong;
}

// The value of --jobs, 1 when it is not given, nothing when it is no number from 1 to MaxJobs.
std::optional<int> jobsOf(const QCommandLineParser& parser, const Options& options)
{
    // When --jobs is given more than once, value() returns the last one, so "-j 2 -j 3" means 3.
    return parser.isSet(options.jobs) ? WholeNumberIn(parser.value(options.jobs), 1, MaxJobs) : 1;
}

// Why a parsed line asks for nothing that can be done, or nothing when it can be.
std::optional<QString> misuse(const QCommandLineParser& parser, const Options& options)
{
    const bool get = parser.isSet(options.get);
    const bool links = !parser.positionalArguments().isEmpty();
    const bool batch = parser.isSet(options.batchFile);
    // This holds with --batch-file too: "-a FILE LINK" is refused, while "-g -a FILE LINK" looks
    // up both.
    if (links && !get)
        return QStringLiteral("a link is looked up only with --get");
    // --get with a batch file and no link passes, since the links then come from the file.
    if (get && !links && !batch)
        return QStringLiteral("--get needs at least one link");
    // No lookup is asked for at this point, so options that only shape one have nothing to act on.
    if (!get && !batch)
        return QStringLiteral("--json, --labels and --jobs go with --get or --batch-file");
    if (parser.isSet(options.jobs) && !jobsOf(parser, options))
        return QStringLiteral("--jobs takes a number from 1 to 4");
    if (parser.isSet(options.json) && parser.isSet(options.labels))
        return QStringLiteral("--json and --labels cannot be combined");
    return std::nullopt;
}

Format formatOf(const QCommandLineParser& parser, const Options& options)
{
    // The order of the two tests decides nothing, as misuse has already refused --json together
    // with --labels.
    if (parser.isSet(options.json))
        return Format::Json;
    return parser.isSet(options.labels) ? Format::Labels : Format::Addresses;
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments)
{
    // The first argument is the program itself, so a size of one means that nothing was asked for
    // on the command line.
    if (arguments.size() <= 1)
        return std::nullopt;
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // parse() reports a bad line to its caller, where process() would print the error and end the
    // program itself. An unknown option is therefore a usage error even next to --help.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Tested before misuse, so "--help --json" prints the help instead of complaining that --json
    // lacks a lookup.
    if (parser.isSet(options.help))
        return only(Mode::Help);
    if (parser.isSet(options.version))
        return only(Mode::Version);
    if (const auto why = misuse(parser, options))
        return usageError(*why);
    CommandLine lookup = only(Mode::Lookup);
    lookup.links = parser.positionalArguments();
    // values() gathers the file of each --batch-file in the order given, where value() would keep
    // only the last.
    lookup.batchFiles = parser.values(options.batchFile);
    lookup.format = formatOf(parser, options);
    // The dereference relies on misuse having run: it has refused a --jobs value for which jobsOf
    // returns nothing.
    lookup.jobs = *jobsOf(parser, options);
    return lookup;
}

QString HelpText()
{
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // Qt names the program as it was started, or not at all before the application object exists.
    const QString generated = parser.helpText();
    // Qt's first line is cut off up to its line break, which stays to end the usage line put in
    // its place.
    return QStringLiteral("Usage: %1 [options] [LINK...]").arg(ProgramName) +
           generated.mid(generated.indexOf(u'\n'));
}

QString VersionText()
{
    return QString::fromUtf8(VersionLine);
}

QString UsageHint()
{
    return QStringLiteral("Try '%1 --help' for more information.").arg(ProgramName);
}

} // namespace app
