#include "app/cli/CommandLineLookup.h"

#include "app/cli/BatchLookup.h"
#include "app/cli/Links.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace app {

namespace {

using Format = CommandLine::Format;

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
    case LookupOutcome::Unreadable:
        break;
    }
    return QStringLiteral("unreadable");
}

// The lines of the result box as the window shows them.
QString windowText(const LookupResult& result)
{
    // replace() changes the string it is called on, hence the copy.
    return QString(result.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString jsonLine(const LinkLookup& lookup)
{
    // A missing file name becomes null, which a reader can tell from an empty one. Line breaks in
    // the message are escaped by the JSON writer, so the compact form stays on one line.
    const QJsonObject object{{"link", lookup.link},
                             {"pickCode", lookup.pickCode},
                             {"outcome", outcomeName(lookup.result.outcome)},
                             {"addresses", QJsonArray::fromStringList(lookup.result.addresses)},
                             {"fileName", lookup.result.fileName ? QJsonValue(*lookup.result.fileName)
                                                                 : QJsonValue(QJsonValue::Null)},
                             {"message", windowText(lookup.result)}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void print(const LinkLookup& lookup, Format format, QTextStream& out, QTextStream& err)
{
    const bool ok = lookup.result.outcome == LookupOutcome::Ok;
    if (format == Format::Json)
        out << jsonLine(lookup) << '\n';
    else if (ok && format == Format::Labels)
        out << windowText(lookup.result) << '\n';
    else if (ok)
        for (const QString& address : lookup.result.addresses)
            out << address << '\n';
    if (!ok)
        err << lookup.link << ": " << lookup.result.text << '\n';
    // Each link's lines as soon as they are known: a script may read them while the run goes on.
    out.flush();
    err.flush();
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
    case LookupOutcome::Unreadable:
        break;
    }
    return exitstatus::ServiceFailed;
}

} // namespace

int RunLookups(const CommandLine& commandLine, const Settings& settings, const QString& engineProgram,
               QTextStream& out, QTextStream& err, QIODevice& input)
{
    QString error;
    std::optional<Links> links = Links::open(commandLine.links, commandLine.batchFiles, input, error);
    if (!links)
        return ReportUsageError(err, error);
    int status = exitstatus::Ok;
    LookUpEach(settings, engineProgram, *links, commandLine.jobs, [&](const LinkLookup& lookup) {
        print(lookup, commandLine.format, out, err);
        // A service that failed outweighs an invalid code: it says nothing of the codes it was not asked.
        status = std::max(status, statusOf(lookup.result.outcome));
    });
    return status;
}

int ReportUsageError(QTextStream& err, const QString& why)
{
    err << "norvohelper-mini: " << why << '\n' << UsageHint() << '\n';
    err.flush();
    return exitstatus::UsageError;
}

} // namespace app
