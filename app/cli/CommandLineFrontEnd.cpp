#include "app/cli/CommandLineFrontEnd.h"

#include "app/cli/CommandLineLookup.h"
#include "app/lookup/Settings.h"
#include "platform/web/PrepareWebEngine.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QTextStream>

#include <cstdio>

namespace app {

namespace {

int lookUp(const CommandLine& commandLine, int& argc, char* argv[], QTextStream& out, QTextStream& err)
{
    const SettingsOrError read = readSettings(QProcessEnvironment::systemEnvironment());
    if (!read.settings)
        return ReportUsageError(err, read.error);
    // Always offscreen: the command line shows nothing, so it needs no display, and a run gives
    // the same results with a display or without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine would still open a connection to a display it is told of.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Nothing is drawn: the software scene graph is enough, and it needs no OpenGL, which
    // offscreen lacks.
    qputenv("QT_QUICK_BACKEND", "software");
    platform::prepareWebEngine();
    // Standard error is for the links' messages: the engine's notes on how it started (no
    // OpenGL offscreen, no sandbox as root) stay off it. Critical messages still show.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));
    QApplication application(argc, argv);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly); // a closed one reads as empty
    return RunLookups(commandLine, *read.settings, out, err, input);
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
