#include "app/cli/options/CommandLineLookup.h"

#include "app/cli/batch/BatchLookup.h"
#include "app/cli/batch/Links.h"
#include "app/lookup/FileName.h"
#include "app/lookup/PrintableText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace app {

namespace {

using Format = RunOptions::Format;

QString outcomeName(LookupOutcome outcome)
{
    switch (outcome) {
    case LookupOutcome::Ok:
        return QStringLiteral("ok");
    case LookupOutcome::Invalid:
        return QStringLiteral("invalid");
    case LookupOutcome::NoAddresses:
        return QStringLiteral("no-addresses");
    case LookupOutcome::LinkTooLong:
        return QStringLiteral("link-too-long");
    case LookupOutcome::Unreachable:
        return QStringLiteral("unreachable");
    case LookupOutcome::HttpError:
        return QStringLiteral("http-error");
    case LookupOutcome::Timeout:
        return QStringLiteral("timeout");
    case LookupOutcome::TooLarge:
        return QStringLiteral("too-large");
    case LookupOutcome::ProxyRefused:
        return QStringLiteral("proxy-refused");
    case LookupOutcome::Unreadable:
        break;
    }
    return QStringLiteral("unreadable");
}

// The lines of the result box as the window shows them.
QString windowText(const LookupResult& result)
{
    return QString(result.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The same for a terminal: a reply's text keeps the box's lines and nothing that drives the terminal.
QString printableWindowText(const LookupResult& result)
{
    QStringList lines = windowText(result).split(u'\n');
    for (QString& line : lines)
        line = printableLine(line, line.size());
    return lines.join(u'\n');
}

std::optional<QString> safeFileNameOf(const LookupResult& result)
{
    return result.fileName ? safeFileName(*result.fileName) : std::nullopt;
}

QString jsonLine(const LinkLookup& lookup)
{
    const std::optional<QString> fileName = safeFileNameOf(lookup.result);
    const QJsonObject object{{"link", lookup.link},
                             {"pickCode", lookup.pickCode},
                             {"outcome", outcomeName(lookup.result.outcome)},
                             {"addresses", QJsonArray::fromStringList(lookup.result.addresses)},
                             {"fileName", fileName ? QJsonValue(*fileName) : QJsonValue(QJsonValue::Null)},
                             {"message", windowText(lookup.result)}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// One download of aria2's input file: the addresses as mirrors of one file, and the name to save
// it under when the reply gave one that is safe.
void printForAria2(const LookupResult& result, QTextStream& out)
{
    out << result.addresses.join(u'\t') << '\n';
    if (const auto name = safeFileNameOf(result))
        out << "  out=" << *name << '\n';
}

void printResult(const LinkLookup& lookup, Format format, QTextStream& out)
{
    const bool ok = lookup.result.outcome == LookupOutcome::Ok;
    switch (format) {
    case Format::Json:
        out << jsonLine(lookup) << '\n';
        return;
    case Format::Labels:
        if (ok)
            out << printableWindowText(lookup.result) << '\n';
        return;
    case Format::Aria2:
        if (ok)
            printForAria2(lookup.result, out);
        return;
    case Format::Addresses:
        break;
    }
    if (ok)
        for (const QString& address : lookup.result.addresses)
            out << address << '\n';
}

void printChatter(const LinkLookup& lookup, RunOptions::Chatter chatter, QTextStream& err)
{
    if (chatter == RunOptions::Chatter::Quiet)
        return;
    if (chatter == RunOptions::Chatter::Verbose) {
        for (qsizetype i = 0; i < lookup.traces.size(); ++i) {
            const RequestTrace& trace = lookup.traces.at(i);
            err << lookup.link << ": ";
            if (i > 0)
                err << "try " << i + 1 << ": ";
            err << trace.address << ' ' << trace.ending << " in " << trace.milliseconds << " ms\n";
        }
    }
    if (lookup.result.outcome != LookupOutcome::Ok)
        err << lookup.link << ": " << printableLine(lookup.result.text) << '\n';
    else if (lookup.sent && lookup.sent->kind != Aria2Outcome::Kind::Sent)
        err << lookup.link << ": " << aria2Message(*lookup.sent) << '\n';
}

// Each link's lines as soon as they are known: a script may read them while the run goes on.
// False when they could not be written.
bool print(const LinkLookup& lookup, const RunOptions& options, QTextStream& out, QTextStream& err)
{
    if (!options.send)
        printResult(lookup, options.format, out);
    else if (lookup.sent && lookup.sent->kind == Aria2Outcome::Kind::Sent)
        out << lookup.sent->detail << '\n';
    out.flush();
    printChatter(lookup, options.chatter, err);
    err.flush();
    return out.status() == QTextStream::Ok;
}

int reportUnwritable(QTextStream& out, QTextStream& err)
{
    const QString why = out.device() ? out.device()->errorString() : QStringLiteral("write failed");
    err << "norvohelper-mini: cannot write the output: " << why << '\n';
    err.flush();
    return exitstatus::OutputFailed;
}

int statusOf(LookupOutcome outcome)
{
    switch (outcome) {
    case LookupOutcome::Ok:
        return exitstatus::Ok;
    case LookupOutcome::Invalid:
    case LookupOutcome::LinkTooLong:
        return exitstatus::InvalidCode;
    case LookupOutcome::NoAddresses:
    case LookupOutcome::Unreachable:
    case LookupOutcome::HttpError:
    case LookupOutcome::Timeout:
    case LookupOutcome::TooLarge:
    case LookupOutcome::ProxyRefused:
    case LookupOutcome::Unreadable:
        break;
    }
    return exitstatus::ServiceFailed;
}

int statusOf(const LinkLookup& lookup)
{
    if (lookup.sent && lookup.sent->kind != Aria2Outcome::Kind::Sent)
        return exitstatus::Aria2Failed;
    return statusOf(lookup.result.outcome);
}

} // namespace

int runLookups(const RunOptions& options, const Settings& settings, const QString& engineProgram,
               QTextStream& out, QTextStream& err, QIODevice& input)
{
    QString error;
    std::optional<Links> links = Links::open(options.links, options.batchFiles, input, error);
    if (!links)
        return reportUsageError(err, error);
    if (options.send && settings.aria2Rpc.isEmpty())
        return reportUsageError(
            err, QStringLiteral("--send needs NORVO_ARIA2_RPC, the address of aria2's JSON-RPC"));
    int status = exitstatus::Ok;
    bool written = true;
    lookUpEach(settings, engineProgram, *links, {options.jobs, {options.send, options.retries}},
               [&](const LinkLookup& lookup) {
                   written = print(lookup, options, out, err);
                   // A service that failed outweighs an invalid code: it says nothing of the codes it was not
                   // asked.
                   status = std::max(status, statusOf(lookup));
                   return written;
               });
    return written ? status : reportUnwritable(out, err);
}

int reportUsageError(QTextStream& err, const QString& why)
{
    err << "norvohelper-mini: " << why << '\n' << usageHint() << '\n';
    err.flush();
    return exitstatus::UsageError;
}

} // namespace app
