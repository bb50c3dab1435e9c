// The web floor of the start-up figures: a bare window of the program's size with one
// QWebEngineView showing the address given, with the engine's defaults.
//   floor_webengine ADDRESS
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char* argv[])
{
    // The one setting the engine needs before it starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (application.arguments().size() != 2)
        return 2;
    QWebEngineView window;
    window.setWindowTitle(QStringLiteral("floor-webengine"));
    window.resize(442, 606);
    window.load(QUrl(application.arguments().at(1)));
    window.show();
    return application.exec();
}
