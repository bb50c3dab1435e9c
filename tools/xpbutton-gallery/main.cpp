// Renders XPButton in its three colour styles and every look into one PNG, and the looks of the
// first style once more at pixel ratio 2:
//   xpbutton-gallery OUTPUT.png
// Each look is reached through real input (focus, a mouse press, the cursor over the button) and
// presented by the button's own paint event, so the picture shows what a user sees.
#include "controls/xpbutton/XPButton.h"
#include "platform/host/Fonts.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>

#include <functional>

namespace {

constexpr int CellWidth = 150;
constexpr int CellHeight = 75;
constexpr int LabelHeight = 24;
constexpr int Margin = 110;
constexpr QSize ButtonSize(129, 57);
constexpr int HighRatio = 2;
constexpr int HighRatioLooksPerLine = 4;

void settle(int milliseconds = 120)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void press(XPButton& button)
{
    const QPointF centre(button.width() / 2.0, button.height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

// A small icon and its mask: a filled circle, black outside in the icon, white outside in the mask.
std::pair<platform::Picture, platform::Picture> circleIcon()
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::black);
    QImage mask(16, 16, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (QImage* image : {&icon, &mask}) {
        QPainter painter(image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(image == &icon ? QColor(0x2E, 0x7D, 0x32) : QColor(Qt::black));
        painter.drawEllipse(QRect(1, 1, 14, 14));
    }
    return {platform::Picture(icon), platform::Picture(mask)};
}

struct Look {
    QString name;
    std::function<void(XPButton&)> setUp;
};

// What the window shows of the button at a pixel ratio: its own present, rendered into an image of
// that ratio over the gallery's white, so the cut corners stay white.
QImage presented(XPButton& button, int ratio)
{
    QImage image(button.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    button.render(&image);
    image.setDevicePixelRatio(1); // pasted into the gallery pixel for pixel
    return image;
}

// A fresh button of the style with the cursor away from it, set up for the look, as presented.
QImage capture(QWidget& window, int style, const Look& look, int ratio)
{
    QCursor::setPos(window.mapToGlobal(QPoint(390, 190)));
    XPButton button(&window, {true, QStringLiteral("XPButton1")});
    button.InitNew();
    button.resize(ButtonSize);
    button.move(10, 10);
    button.setCaption(QStringLiteral("给我下载地址~"));
    button.setColorStyle(style);
    button.show();
    settle();
    look.setUp(button);
    settle();
    return presented(button, ratio);
}

// Draws `image` centred in `cell`.
void drawCentred(QPainter& painter, const QRect& cell, const QImage& image)
{
    QRect placed(QPoint(), image.size());
    placed.moveCenter(cell.center());
    painter.drawImage(placed.topLeft(), image);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: xpbutton-gallery OUTPUT.png\n";
        return 2;
    }
    platform::substituteMissingFontFamilies({QStringLiteral("微软雅黑")}); // the caption's face

    QWidget window;
    window.setGeometry(0, 0, 400, 200);
    window.show();
    QApplication::setActiveWindow(&window);

    const auto [icon, mask] = circleIcon();
    const std::vector<Look> looks{
        {"normal",
         [](XPButton&) {
         }},
        {"hot",
         [](XPButton& b) {
             QCursor::setPos(b.mapToGlobal(QPoint(b.width() / 2, b.height() / 2)));
         }},
        {"focused",
         [](XPButton& b) {
             b.setFocus();
         }},
        {"pressed",
         [](XPButton& b) {
             b.setFocus();
             press(b);
         }},
        {"disabled",
         [](XPButton& b) {
             b.setEnabled(false);
         }},
        {"RoundedValue 0",
         [](XPButton& b) {
             b.setRoundedValue(0);
         }},
        {"icon left",
         [icon = icon, mask = mask](XPButton& b) {
             b.setIcon(icon);
             b.setIconMask(mask);
         }},
        {"icon right, disabled",
         [icon = icon, mask = mask](XPButton& b) {
             b.setIcon(icon);
             b.setIconMask(mask);
             b.setIconAlignment(2);
             b.setEnabled(false);
         }},
    };

    const int columns = int(looks.size());
    const int highLines = (columns + HighRatioLooksPerLine - 1) / HighRatioLooksPerLine;
    const int highCellWidth = CellWidth * HighRatio;
    const int highCellHeight = LabelHeight + CellHeight * HighRatio;
    const int highTop = LabelHeight + CellHeight * 3;
    QImage gallery(Margin + CellWidth * columns, highTop + highCellHeight * highLines, QImage::Format_RGB32);
    gallery.fill(Qt::white);
    QPainter painter(&gallery);
    painter.setPen(Qt::black);
    for (int column = 0; column < columns; ++column)
        painter.drawText(QRect(Margin + CellWidth * column, 0, CellWidth, LabelHeight - 2), Qt::AlignCenter,
                         looks[column].name);

    for (int style = 1; style <= 3; ++style) {
        const int top = LabelHeight + CellHeight * (style - 1);
        painter.drawText(QRect(0, top, Margin, CellHeight), Qt::AlignCenter,
                         QStringLiteral("ColorStyle %1").arg(style));
        for (int column = 0; column < columns; ++column)
            drawCentred(painter, QRect(Margin + CellWidth * column, top, CellWidth, CellHeight),
                        capture(window, style, looks[column], 1));
    }

    // Each look of style 1 at ratio 2 takes two columns, under a label of its own.
    for (int line = 0; line < highLines; ++line)
        painter.drawText(QRect(0, highTop + highCellHeight * line, Margin, highCellHeight), Qt::AlignCenter,
                         QStringLiteral("ColorStyle 1\nat ratio %1").arg(HighRatio));
    for (int index = 0; index < columns; ++index) {
        const QPoint corner(Margin + highCellWidth * (index % HighRatioLooksPerLine),
                            highTop + highCellHeight * (index / HighRatioLooksPerLine));
        painter.drawText(QRect(corner, QSize(highCellWidth, LabelHeight)), Qt::AlignCenter,
                         looks[index].name);
        drawCentred(painter,
                    QRect(corner + QPoint(0, LabelHeight), QSize(highCellWidth, CellHeight * HighRatio)),
                    capture(window, 1, looks[index], HighRatio));
    }
    painter.end();
    if (!gallery.save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "xpbutton-gallery: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
