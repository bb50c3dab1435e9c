#include "app/cli/options/CommandLineFrontEnd.h"

#include "app/cli/engine/QtChatter.h"
#include "app/cli/options/CommandLineLookup.h"
#include "app/lookup/Settings.h"
#include "platform/process/StandardStreams.h"
#include "platform/user/UsesX.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QProcessEnvironment>
#include <QTextStream>

#include <cstdio>

namespace app {

namespace {

int lookUp(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[], QTextStream& out,
           QTextStream& err)
{
    const SettingsOrError read = readSettings(QProcessEnvironment::systemEnvironment(), options.settingsFile);
    for (const QString& warning : read.warnings)
        err << "norvohelper-mini: " << warning << '\n';
    err.flush();
    if (!read.settings)
        return reportUsageError(err, read.error);
    Settings settings = *read.settings;
    if (options.requestTimeoutMs)
        settings.requestTimeoutMs = *options.requestTimeoutMs;
    QCoreApplication application(argc, argv);
    // The environment's proxies (http_proxy, with a login it may carry), as the engine takes them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly); // a closed one reads as empty
    return runLookups(options, settings, engineProgram, out, err, input);
}

// As the window finds it before it starts: X is asked for and DISPLAY is not set.
bool displayMissing()
{
    return platform::usesX() && qEnvironmentVariableIsEmpty("DISPLAY");
}

int tellToReadStandardInput(QTextStream& err)
{
    return reportUsageError(
        err, QStringLiteral(
                 "standard input is not a terminal and no link was given: use -a - to read links from it"));
}

} // namespace

int runCommandLine(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[])
{
    // A reader that went away shows as a failed write, which ends the run with its own status.
    platform::ignoreBrokenPipes();
    keepQtChatterOff();
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (options.mode) {
    case RunOptions::Mode::Help:
        out << helpText();
        return exitstatus::Ok;
    case RunOptions::Mode::Version:
        out << versionText() << '\n';
        return exitstatus::Ok;
    case RunOptions::Mode::UsageError:
        // Links piped in: how to read them says more than that none was given.
        if (options.noLinkGiven && platform::standardInputCarriesData())
            return tellToReadStandardInput(err);
        return reportUsageError(err, options.error);
    case RunOptions::Mode::Lookup:
        break;
    }
    return lookUp(options, engineProgram, argc, argv, out, err);
}

bool linksPipedWithoutDisplay()
{
    return platform::standardInputCarriesData() && displayMissing();
}

int reportLinksPipedWithoutArgument()
{
    QTextStream err(stderr);
    return tellToReadStandardInput(err);
}

} // namespace app
