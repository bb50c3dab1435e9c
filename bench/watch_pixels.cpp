// Takes steps on an X window in turn and prints the time of each (ns since the epoch, the clock of
// `date +%s%N`): a watch waits until a rectangle meets its condition, a click presses and releases
// the first button where the pointer is. The window's id comes as a line on standard input, so
// that the watcher can be up before the window is; "ready" is printed once it has seen the window.
// Exits 1 when a condition is not met within the time given.
//   watch_pixels TIMEOUT_MS STEP...      STEP: X,Y,WIDTH,HEIGHT:CONDITION or click
// Conditions: white (every pixel white, the form's background), dark (text: more than a few dark
// pixels), light (no text: a text cursor's few dark pixels at most).
// The click is sent from here, so that its time is the press itself and not a tool's start-up.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace {

// A blinking text cursor is one pixel wide and a line high.
constexpr int FewPixels = 40;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using PixelTest = bool (*)(QRgb);

// Stops once the count passes `enough`: a decided condition need not look at the rest, and the
// sooner a look ends, the sooner the next one sees a change.
int countPixels(const QImage& shot, PixelTest counted, int enough)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += counted(line[x]) ? 1 : 0;
            if (count > enough)
                return count;
        }
    }
    return count;
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool isNotWhite(QRgb pixel)
{
    return qRed(pixel) < 248 || qGreen(pixel) < 248 || qBlue(pixel) < 248;
}

using Condition = bool (*)(const QImage&);

const std::map<QString, Condition>& conditions()
{
    static const std::map<QString, Condition> known{
        {QStringLiteral("white"),
         [](const QImage& image) {
             return countPixels(image, isNotWhite, 0) == 0;
         }},
        {QStringLiteral("dark"),
         [](const QImage& image) {
             return countPixels(image, isDark, FewPixels) > FewPixels;
         }},
        {QStringLiteral("light"),
         [](const QImage& image) {
             return countPixels(image, isDark, FewPixels) <= FewPixels;
         }},
    };
    return known;
}

struct Watch {
    QRect area;
    Condition condition;
};
struct Click {};
using Step = std::variant<Watch, Click>;

std::optional<Step> stepOf(const QString& text)
{
    if (text == QLatin1String("click"))
        return Click{};
    const QStringList parts = text.split(QLatin1Char(':'));
    const QStringList numbers = parts.constFirst().split(QLatin1Char(','));
    if (parts.size() != 2 || numbers.size() != 4)
        return std::nullopt;
    const auto condition = conditions().find(parts.at(1));
    if (condition == conditions().end())
        return std::nullopt;
    return Watch{
        QRect(numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(), numbers.at(3).toInt()),
        condition->second};
}

QImage grab(WId window, const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(window, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// The time of the press, as the server is asked for it.
qint64 click()
{
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const qint64 pressed = nowNs();
    for (const quint8 type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
        xcb_test_fake_input(connection, type, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
    return pressed;
}

// The time the watch was met, or nothing past the deadline.
std::optional<qint64> waitFor(const Watch& watch, WId window, qint64 deadline)
{
    for (QImage shot = grab(window, watch.area); shot.isNull() || !watch.condition(shot);
         shot = grab(window, watch.area)) {
        if (nowNs() > deadline)
            return std::nullopt;
        QThread::msleep(2);
    }
    return nowNs();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    std::vector<Step> steps;
    for (const QString& text : arguments.mid(2)) {
        const auto step = stepOf(text);
        if (!step)
            return 2;
        steps.push_back(*step);
    }
    if (steps.empty())
        return 2;
    const qint64 timeoutNs = arguments.at(1).toLongLong() * 1000000;
    const WId window = QTextStream(stdin).readLine().toULongLong();
    const qint64 deadline = nowNs() + timeoutNs;
    QTextStream out(stdout);
    while (grab(window, QRect(0, 0, 1, 1)).isNull()) {
        if (nowNs() > deadline)
            return 1;
        QThread::msleep(2);
    }
    out << "ready" << Qt::endl;
    for (const Step& step : steps) {
        const auto met =
            std::holds_alternative<Click>(step) ? click() : waitFor(std::get<Watch>(step), window, deadline);
        if (!met)
            return 1;
        out << *met << Qt::endl;
    }
    return 0;
}
