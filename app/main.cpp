#include "app/Installed.h"
#include "app/cli/CommandLineFrontEnd.h"

#include <QLibrary>
#include <QTextStream>

namespace {

// Loaded, with the browser engine it links, only when the window opens.
int runWindow(int& argc, char* argv[])
{
    QLibrary window(app::installedFile(QStringLiteral("norvohelper-mini-window.so")));
    using RunWindow = int (*)(int*, char*[]);
    const auto run = reinterpret_cast<RunWindow>(window.resolve("norvoRunWindow"));
    if (!run) {
        QTextStream(stderr) << "norvohelper-mini: cannot open the window: " << window.errorString() << '\n';
        return 2;
    }
    return run(&argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    // Any argument is for the command line; without one the window opens.
    if (const auto options = app::parseRunOptions(app::argumentsOf(argc, argv)))
        return app::runCommandLine(*options, app::installedFile(QStringLiteral("norvohelper-mini-engine")),
                                   argc, argv);
    if (app::linksPipedWithoutDisplay())
        return app::reportLinksPipedWithoutArgument();
    return runWindow(argc, argv);
}
