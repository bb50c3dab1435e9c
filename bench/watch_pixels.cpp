// Watches rectangles of an X window until each meets its condition in turn, and prints the time
// each was met (ns since the epoch, the clock of `date +%s%N`). The window's id comes as a line on
// standard input, so that the watcher can be up before the window is; "ready" is printed once it
// has seen the window. Exits 1 when a condition is not met within the time given.
//   watch_pixels TIMEOUT_MS X,Y,WIDTH,HEIGHT:CONDITION...
// Conditions: white (every pixel white, the form's background), dark (text: more than a few dark
// pixels), light (no text: a text cursor's few dark pixels at most).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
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

int countPixels(const QImage& image, const std::function<bool(QRgb)>& counted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += counted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) >= 248 && qGreen(pixel) >= 248 && qBlue(pixel) >= 248;
}

using Condition = std::function<bool(const QImage&)>;

const std::map<QString, Condition>& conditions()
{
    static const std::map<QString, Condition> known{
        {QStringLiteral("white"),
         [](const QImage& image) {
             return countPixels(image, isWhite) == image.width() * image.height();
         }},
        {QStringLiteral("dark"),
         [](const QImage& image) {
             return countPixels(image, isDark) > FewPixels;
         }},
        {QStringLiteral("light"),
         [](const QImage& image) {
             return countPixels(image, isDark) <= FewPixels;
         }},
    };
    return known;
}

struct Watch {
    QRect area;
    Condition condition;
};

std::optional<Watch> watchOf(const QString& text)
{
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

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    std::vector<Watch> watches;
    for (const QString& text : arguments.mid(2)) {
        const auto watch = watchOf(text);
        if (!watch)
            return 2;
        watches.push_back(*watch);
    }
    if (watches.empty())
        return 2;
    const qint64 timeoutNs = arguments.at(1).toLongLong() * 1000000;
    const WId window = QTextStream(stdin).readLine().toULongLong();
    const qint64 deadline = nowNs() + timeoutNs;
    QTextStream out(stdout);
    while (grab(window, watches.front().area).isNull()) {
        if (nowNs() > deadline)
            return 1;
        QThread::msleep(2);
    }
    out << "ready" << Qt::endl;
    for (const Watch& watch : watches) {
        for (QImage shot = grab(window, watch.area); shot.isNull() || !watch.condition(shot);
             shot = grab(window, watch.area)) {
            if (nowNs() > deadline)
                return 1;
            QThread::msleep(2);
        }
        out << nowNs() << Qt::endl;
    }
    return 0;
}
