// The browser engine of the command line, a program of its own: the command line starts it only for
// a reply it cannot read itself, so that a run whose replies are all JSON loads no engine library.
#include "app/cli/engine/EngineServer.h"
#include "app/cli/engine/QtChatter.h"
#include "platform/process/ParentWatch.h"
#include "platform/process/StandardStreams.h"
#include "platform/web/PrepareBrowser.h"

#include <QApplication>
#include <QFile>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // However the command line ends, killed included, the engine goes with it, stopped or stuck as
    // it may be. The command line passes its pid as the one argument: one that ended before the
    // engine watched for it has left the engine to another parent.
    if (argc < 2 || !platform::endWithParent(std::strtoll(argv[1], nullptr, 10)))
        return 1;
    // It shows nothing: offscreen, with a run's results the same with a display or without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine would still open a connection to a display it is told of.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Nothing is drawn: the software scene graph is enough, and it needs no OpenGL, which
    // offscreen lacks.
    qputenv("QT_QUICK_BACKEND", "software");
    platform::prepareBrowser();
    // Standard error is the command line's, for the links' messages: the engine's notes on how it
    // started (no OpenGL offscreen, no sandbox as root) stay off it.
    app::keepQtChatterOff();
    QApplication application(argc, argv);
    QFile output;
    if (!platform::openBinaryStandardOutput(output))
        return 2;
    app::EngineServer server(output);
    QObject::connect(&server, &app::EngineServer::inputEnded, &application, &QCoreApplication::quit);
    return application.exec();
}
