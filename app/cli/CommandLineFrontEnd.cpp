#include "app/cli/CommandLineFrontEnd.h"

#include "app/Installed.h"
#include "app/cli/CommandLineLookup.h"
#include "app/lookup/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QProcessEnvironment>
#include <QTextStream>

#include <csignal>
#include <cstdio>

namespace app {

namespace {

int lookUp(const CommandLine& commandLine, int& argc, char* argv[], QTextStream& out, QTextStream& err)
{
    const SettingsOrError read = readSettings(QProcessEnvironment::systemEnvironment());
    if (!read.settings)
        return ReportUsageError(err, read.error);
    QCoreApplication application(argc, argv);
    // The environment's proxies (http_proxy, with a login it may carry), as the engine takes them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly); // a closed one reads as empty
    return RunLookups(commandLine, *read.settings, InstalledFile(QStringLiteral("norvohelper-mini-engine")),
                      out, err, input);
}

} // namespace

QStringList ArgumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int RunCommandLine(const CommandLine& commandLine, int& argc, char* argv[])
{
    // A reader that went away shows as a failed write, which ends the run with its own status.
    std::signal(SIGPIPE, SIG_IGN);
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (commandLine.mode) {
    case CommandLine::Mode::Help:
        out << HelpText();
        return exitstatus::Ok;
    case CommandLine::Mode::Version:
        out << VersionText() << '\n';
        return exitstatus::Ok;
    case CommandLine::Mode::UsageError:
        return ReportUsageError(err, commandLine.error);
    case CommandLine::Mode::Lookup:
        break;
    }
    return lookUp(commandLine, argc, argv, out, err);
}

} // namespace app
