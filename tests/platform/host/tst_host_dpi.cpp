// Run at the pixel ratio that QT_SCALE_FACTOR gives (1 when unset): the host presents the control's
// 1x surface stretched smoothly to the device's pixels, through its window region.
#include "platform/host/UserControl.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace platform;

namespace {

constexpr Colour Red = 0x000000FF;
constexpr Colour Blue = 0x00FF0000;
constexpr Colour White = 0x00FFFFFF;
constexpr QRgb Parent = qRgb(0, 0xFF, 0);
constexpr int Corner = 6; // the square cut from the top-left corner of the region

// Red left half, blue right half, a white line across; the region leaves out a corner square.
class Halves : public UserControl {
public:
    using UserControl::UserControl;

protected:
    void UserControl_Paint() override
    {
        Surface& drawing = surface();
        drawing.setBackColor(Red);
        drawing.Cls();
        for (int y = 0; y < height(); ++y)
            drawing.Line(width() / 2, y, width(), y, Blue);
        drawing.Line(0, height() / 2, width(), height() / 2, White);
        setMask(QRegion(rect()).subtracted(QRegion(0, 0, Corner, Corner)));
    }
};

// A bilinear stretch by `ratio`: the centre of device pixel (x, y) taken back to the surface and
// blended between the four nearest pixel centres, clamped at the edges.
QRgb smoothlyScaled(const QImage& surface, double ratio, int x, int y)
{
    const auto axis = [ratio](int device, int size) {
        const double at = (device + 0.5) / ratio - 0.5;
        const int low = static_cast<int>(std::floor(at));
        const auto clamp = [size](int i) {
            return std::clamp(i, 0, size - 1);
        };
        return std::tuple{clamp(low), clamp(low + 1), at - low};
    };
    const auto [x0, x1, fx] = axis(x, surface.width());
    const auto [y0, y1, fy] = axis(y, surface.height());
    const auto blend = [&](int (*channel)(QRgb)) {
        const double top = channel(surface.pixel(x0, y0)) * (1 - fx) + channel(surface.pixel(x1, y0)) * fx;
        const double bottom = channel(surface.pixel(x0, y1)) * (1 - fx) + channel(surface.pixel(x1, y1)) * fx;
        return static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
    };
    return qRgb(blend(qRed), blend(qGreen), blend(qBlue));
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestHostDpi : public QObject {
    Q_OBJECT

private slots:
    void surfaceIsStretchedSmoothlyInsideItsRegion();
};

void TestHostDpi::surfaceIsStretchedSmoothlyInsideItsRegion()
{
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QWidget window;
    window.setGeometry(100, 100, 240, 120);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(Parent));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    Halves control(&window);
    control.setGeometry(20, 20, 80, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), ratio);

    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.size(), window.size() * ratio);
    const QImage& surface = control.surface().image();
    QCOMPARE(surface.size(), QSize(80, 32));
    const auto device = [ratio](int logical) {
        return static_cast<int>(std::lround(logical * ratio));
    };
    const QImage presented = shown.copy(device(20), device(20), device(80), device(32));

    // The cut corner, scaled, is the parent's; just beside it the control begins.
    const int cut = device(Corner);
    QCOMPARE(presented.pixel(0, 0), Parent);
    QCOMPARE(presented.pixel(cut - 1, cut - 1), Parent);
    QVERIFY(presented.pixel(cut, cut - 1) != Parent);
    QVERIFY(presented.pixel(cut - 1, cut) != Parent);

    // Not blocky: beside the edge between the halves the colours blend, unless nothing is scaled.
    const QRgb besideEdge = presented.pixel(device(40) - 1, device(8));
    QCOMPARE(besideEdge != qRgb(0xFF, 0, 0), ratio != 1);

    // Every pixel away from the corner is the smooth stretch of the surface, to the last row and
    // column; at ratio 1 exactly the surface.
    const int tolerance = ratio == 1 ? 0 : 3;
    const int nearCorner = device(Corner + 1);
    for (int y = 0; y < presented.height(); ++y)
        for (int x = 0; x < presented.width(); ++x) {
            if (x < nearCorner && y < nearCorner)
                continue;
            const QRgb expected = smoothlyScaled(surface, ratio, x, y);
            if (!near(presented.pixel(x, y), expected, tolerance))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(presented.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
}

QTEST_MAIN(TestHostDpi)
#include "tst_host_dpi.moc"
