// Renders XPButton in its three colour styles and every look into one PNG:
//   xpbutton-gallery OUTPUT.png
// Each look is reached through real input (focus, a mouse press, the cursor over the button),
// so the picture shows what a user sees.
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
constexpr QSize ButtonSize(129, 57);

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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: xpbutton-gallery OUTPUT.png\n";
        return 2;
    }
    platform::substituteMissingFontFamilies();

    QWidget window;
    window.setGeometry(0, 0, 400, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    const QPoint away = window.mapToGlobal(QPoint(390, 190));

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

    const int margin = 110;
    QImage gallery(margin + CellWidth * int(looks.size()), 24 + CellHeight * 3, QImage::Format_RGB32);
    gallery.fill(Qt::white);
    QPainter painter(&gallery);
    painter.setPen(Qt::black);
    for (std::size_t column = 0; column < looks.size(); ++column)
        painter.drawText(QRect(margin + CellWidth * int(column), 0, CellWidth, 22), Qt::AlignCenter,
                         looks[column].name);

    for (int style = 1; style <= 3; ++style) {
        painter.drawText(QRect(0, 24 + CellHeight * (style - 1), margin, CellHeight), Qt::AlignCenter,
                         QStringLiteral("ColorStyle %1").arg(style));
        for (std::size_t column = 0; column < looks.size(); ++column) {
            QCursor::setPos(away);
            XPButton button(&window, {true, QStringLiteral("XPButton1")});
            button.InitNew();
            button.resize(ButtonSize);
            button.move(10, 10);
            button.setCaption(QStringLiteral("给我下载地址~"));
            button.setColorStyle(style);
            button.show();
            settle();
            looks[column].setUp(button);
            settle();
            // What the window shows: the surface inside the window region.
            const QPoint at(margin + CellWidth * int(column) + (CellWidth - ButtonSize.width()) / 2,
                            24 + CellHeight * (style - 1) + (CellHeight - ButtonSize.height()) / 2);
            painter.setClipRegion(button.mask().translated(at));
            painter.drawImage(at, button.surface().image());
            painter.setClipping(false);
        }
    }
    painter.end();
    if (!gallery.save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "xpbutton-gallery: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
