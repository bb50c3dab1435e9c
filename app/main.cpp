#include "app/Form1.h"
#include "app/Identity.h"
#include "app/Settings.h"
#include "platform/host/Fonts.h"
#include "platform/web/PrepareWebEngine.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Checked before anything else starts, so that a wrong setting never opens a window.
    const app::SettingsOrError read = app::readSettings(QProcessEnvironment::systemEnvironment());
    if (!read.settings) {
        QTextStream(stderr) << "norvohelper-mini: " << read.error << '\n';
        return 2;
    }
    platform::prepareWebEngine();
    QApplication application(argc, argv);
    app::identity::apply(*read.settings);
    platform::substituteMissingFontFamilies();

    Form1 window(*read.settings);
    window.show();
    return application.exec();
}
