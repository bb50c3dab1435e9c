#include "app/cli/CommandLineFrontEnd.h"

#include "app/cli/CommandLineLookup.h"
#include "app/cli/engine/QtChatter.h"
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

int lookUp(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[], QTextStream& out,
           QTextStream& err)
{
    const SettingsOrError read = readSettings(QProcessEnvironment::systemEnvironment());
    if (!read.settings)
        return reportUsageError(err, read.error);
    QCoreApplication application(argc, argv);
    // The environment's proxies (http_proxy, with a login it may carry), as the engine takes them.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly); // a closed one reads as empty
    return runLookups(options, *read.settings, engineProgram, out, err, input);
}

} // namespace

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int runCommandLine(const RunOptions& options, const QString& engineProgram, int& argc, char* argv[])
{
    // A reader that went away shows as a failed write, which ends the run with its own status.
    std::signal(SIGPIPE, SIG_IGN);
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
        return reportUsageError(err, options.error);
    case RunOptions::Mode::Lookup:
        break;
    }
    return lookUp(options, engineProgram, argc, argv, out, err);
}

} // namespace app
