// The window and everything it needs, Qt WebEngine among it, as a library the program loads only
// when it opens the window: the command line starts without them.
#include "app/lookup/Settings.h"
#include "app/window/Form1.h"
#include "app/window/Identity.h"
#include "platform/host/Fonts.h"
#include "platform/host/QtTranslation.h"
#include "platform/user/Display.h"
#include "platform/web/PrepareBrowser.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTextStream>

namespace {

void tell(const QString& line)
{
    QTextStream(stderr) << "norvohelper-mini: " << line << '\n';
}

// Started from a desktop menu, no one reads standard error: where a display is there, the reason
// shows in a box too, and the program ends once it is closed.
int cannotStart(int* argc, char* argv[], const QString& why)
{
    tell(why);
    if (!platform::missingDisplay()) {
        QApplication application(*argc, argv);
        platform::installQtTranslation(QString::fromLatin1(app::identity::UiLanguage)); // its button
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(app::identity::FileDescription), why,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText); // a file's name is no markup
        // To be copied into a search or a report, as the line on standard error can be.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box.exec();
    }
    return 2;
}

} // namespace

extern "C" Q_DECL_EXPORT int norvoRunWindow(int* argc, char* argv[])
{
    // Checked before anything else starts, so that a wrong setting never opens the window.
    const app::SettingsOrError read = app::readSettings(QProcessEnvironment::systemEnvironment());
    for (const QString& warning : read.warnings)
        tell(warning);
    if (!read.settings)
        return cannotStart(argc, argv, read.error);
    if (const auto missing = platform::missingDisplay()) {
        tell(QStringLiteral("no display: ") + *missing);
        return 2;
    }
    platform::prepareBrowser();
    QApplication application(*argc, argv);
    app::identity::apply(*read.settings);
    platform::substituteMissingFontFamilies(Form1::fontFamilies());

    Form1 window(*read.settings);
    window.show();
    return application.exec();
}
