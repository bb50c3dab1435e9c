// The window and everything it needs, Qt WebEngine among it, as a library the program loads only
// when it opens the window: the command line starts without them.
#include "app/lookup/Settings.h"
#include "app/window/Form1.h"
#include "app/window/Identity.h"
#include "platform/host/Fonts.h"
#include "platform/user/Display.h"
#include "platform/web/PrepareWebEngine.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>

namespace {

int cannotStart(const QString& why)
{
    QTextStream(stderr) << "norvohelper-mini: " << why << '\n';
    return 2;
}

} // namespace

extern "C" Q_DECL_EXPORT int norvoRunWindow(int* argc, char* argv[])
{
    // Checked before anything else starts, so that a wrong setting never opens a window.
    const app::SettingsOrError read = app::readSettings(QProcessEnvironment::systemEnvironment());
    if (!read.settings)
        return cannotStart(read.error);
    if (const auto missing = platform::missingDisplay())
        return cannotStart(QStringLiteral("no display: ") + *missing);
    platform::prepareWebEngine();
    QApplication application(*argc, argv);
    app::identity::apply(*read.settings);
    platform::substituteMissingFontFamilies(Form1::fontFamilies());

    Form1 window(*read.settings);
    window.show();
    return application.exec();
}
