// The web floor of the start-up figures: a bare window of the program's size with one
// QWebEngineView showing the address given, with the engine's defaults. Given a second address, a
// press of the left button in the window loads that one, each time with a fresh query item, so
// that neither the engine's cache nor the document already shown can answer it; Escape loads the
// first address again.
//   floor_webengine ADDRESS [PRESSED_ADDRESS]
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineView>
#include <QWindow>

#include <optional>

namespace {

// Watches the window's own events: the view hands its input on to a child of its own, which
// may be replaced when the engine starts another page.
class PressLoads : public QObject {
public:
    PressLoads(QWebEngineView& view, QUrl first, QUrl pressed)
        : m_view(view)
        , m_first(std::move(first))
        , m_pressed(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_view.load(freshPressed());
        else if (event->type() == QEvent::KeyPress &&
                 static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_view.load(m_first);
        return QObject::eventFilter(watched, event);
    }

private:
    QUrl freshPressed()
    {
        QUrl url = m_pressed;
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("load"), QString::number(++m_loads));
        url.setQuery(query);
        return url;
    }

    QWebEngineView& m_view;
    const QUrl m_first;
    const QUrl m_pressed;
    int m_loads = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // The one setting the engine needs before it starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 && arguments.size() != 3)
        return 2;
    QWebEngineView window;
    window.setWindowTitle(QStringLiteral("floor-webengine"));
    window.resize(442, 606);
    window.load(QUrl(arguments.at(1)));
    window.show();
    std::optional<PressLoads> pressLoads;
    if (arguments.size() == 3) {
        pressLoads.emplace(window, QUrl(arguments.at(1)), QUrl(arguments.at(2)));
        window.windowHandle()->installEventFilter(&*pressLoads);
    }
    return application.exec();
}
