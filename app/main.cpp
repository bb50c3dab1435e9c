#include "app/Installed.h"
#include "app/cli/options/CommandLineFrontEnd.h"
#include "platform/process/ConsoleRelay.h"
#include "platform/process/ProgramArguments.h"

#include <QLibrary>
#include <QTextStream>

namespace {

// Loaded, with the browser engine it links, only when the window opens.
int runWindow(int& argc, char* argv[])
{
    QLibrary window(app::installedFile(QStringLiteral(NORVO_WINDOW_FILE)));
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
    if (const auto options = app::parseRunOptions(platform::programArguments(argc, argv))) {
        // Started from a console with nowhere to write, it runs once more on that console.
        if (const std::optional<int> status = platform::relayToParentConsole())
            return *status;
        return app::runCommandLine(*options, app::installedFile(QStringLiteral(NORVO_ENGINE_FILE)), argc,
                                   argv);
    }
    if (app::linksPipedWithoutDisplay())
        return app::reportLinksPipedWithoutArgument();
    return runWindow(argc, argv);
}
