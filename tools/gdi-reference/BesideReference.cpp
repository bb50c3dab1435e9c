// One look of the button as ours draws it beside the real calls' pixels for it, and the difference
// of the two (black where they are equal), each at 8x:
//   beside-reference OUTPUT.png
// Ours is the button's own present over the form's white, reached through real focus, without the
// caption, which the comparison leaves out.
#include "controls/xpbutton/XPButton.h"
#include "tools/gdi-reference/ReferencePixels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

// The text must equal a case line of the pixel file to the letter. Its words are style, look,
// width, height and rounding; ours() sets the same 129 by 57 itself, so a change here has to be
// made there too.
const QString Shown = QStringLiteral("button 1 focused 129 57 5");
constexpr int Scale = 8;
constexpr int LabelHeight = 40;
constexpr int Gap = 24;

// Showing, focusing and repainting come as events, so the loop runs for 150 ms instead of a single
// pass.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The window must be shown and active already, or setFocus cannot give the button real focus.
QImage ours(QWidget& window)
{
    XPButton button(&window, {true, QStringLiteral("XPButton1")});
    button.InitNew();
    button.setCaption(QString());
    button.resize(129, 57);
    button.move(10, 10);
    button.show();
    settle();
    button.setFocus();
    settle();
    // The image starts white because the reference button is drawn on a white canvas too.
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    button.render(&image);
    return image;
}

// Takes each channel apart: FF against F0 gives 0F. The loops follow the size of `a`, so `b` must
// be at least as large.
QImage difference(const QImage& a, const QImage& b)
{
    QImage image(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            image.setPixel(x, y,
                           qRgb(std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))));
        }
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: beside-reference OUTPUT.png\n";
        return 2;
    }
    QString error;
    const QList<gdireference::Case> cases = gdireference::load(gdireference::pixelFile(), error);
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [](const gdireference::Case& look) { return look.line == Shown; });
    // A file that cannot be read gives an empty list and ends here too, with `error` saying why;
    // for a case that is merely absent `error` is empty.
    if (found == cases.end()) {
        QTextStream(stderr) << "beside-reference: no " << Shown << " in the reference " << error << '\n';
        return 1;
    }
    QWidget window;
    window.setGeometry(0, 0, 200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    const QImage drawn = ours(window);
    const QImage panels[] = {drawn, found->pixels, difference(drawn, found->pixels)};
    const char* labels[] = {"ours", "the real calls (under Wine)", "difference"};

    // For 129 by 57 a panel is 1032 by 456 and the picture 3144 by 496, with panels starting at 0,
    // 1056 and 2112.
    const QSize panel = drawn.size() * Scale;
    QImage picture(3 * panel.width() + 2 * Gap, LabelHeight + panel.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    for (int i = 0; i < 3; ++i) {
        const int left = i * (panel.width() + Gap);
        painter.drawText(QRect(left, 0, panel.width(), LabelHeight), Qt::AlignCenter,
                         QString::fromLatin1(labels[i]));
        // Without a smoothing hint on the painter, each pixel grows into a plain 8 by 8 block.
        painter.drawImage(QRect(QPoint(left, LabelHeight), panel), panels[i]);
    }
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "beside-reference: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
