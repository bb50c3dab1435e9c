/*
 * Checks the window, cursor, region and colour calls against real Qt widgets on the screen. A
 * small desk of overlapping widgets with fixed geometry gives screen points whose topmost widget
 * is known beforehand. The region tests go on to count paints: they wait until the first ones have
 * come, take the count, and then see whether it moves. Windows must be exposed before a point is
 * looked up or a paint is counted.
 */
#include "platform/gdi/RoundRect.h"
#include "platform/host/UserControl.h"
#include "platform/user/User.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QtTest>

using namespace platform;

namespace {

// A widget that counts how often it is painted.
class Counted : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A control that sets its window region, with a redraw, each time it is asked to paint.
class RegionSetter : public UserControl {
public:
    using UserControl::UserControl;
    int paints = 0;
    // Counted apart from paints, since the widget can be presented again without the control's own
    // paint handler running.
    int presents = 0;

protected:
    void UserControl_Paint() override
    {
        ++paints;
        // Asks for a redraw from inside painting. If a region equal to the present one counted as
        // a change, each paint would call for the next.
        SetWindowRgn(hWnd(), CreateRoundRectRgn(0, 0, width() + 1, height() + 1, 9, 9), true);
    }
    void paintEvent(QPaintEvent* event) override
    {
        ++presents;
        UserControl::paintEvent(event);
    }
};

// A window at a known place on the screen with a control whose top-left corner is cut away and a
// sibling that overlaps the control's right end.
struct Desk {
    // Declared first because the two children take its address as their parent. The window deletes
    // them, so Desk needs no destructor.
    QWidget window;
    QWidget* control = new QWidget(&window);
    QWidget* sibling = new QWidget(&window);

    Desk()
    {
        window.setGeometry(100, 100, 300, 200);
        // In the window's coordinates the control covers columns 20 to 100 and rows 20 to 52, and
        // the cut takes columns and rows 20 to 25. The sibling covers columns 90 to 129 and rows
        // 30 to 69, so the two share columns 90 to 100 of rows 30 to 52. The points in the tables
        // below rest on these numbers.
        control->setGeometry(20, 20, 81, 33);
        control->setMask(QRegion(0, 0, 81, 33) - QRegion(0, 0, 6, 6));
        sibling->setGeometry(90, 30, 40, 40);
        sibling->raise();
    }

    bool show()
    {
        window.show();
        // Callers must check the result: until the window is exposed, its place on the screen
        // cannot be relied on.
        return QTest::qWaitForWindowExposed(&window);
    }

    POINT onScreen(QPoint inWindow) const
    {
        const QPoint global = window.mapToGlobal(inWindow);
        return {global.x(), global.y()};
    }
};

POINT point(QPoint p)
{
    return {p.x(), p.y()};
}

enum class Hit { Window, Control, Sibling, Nothing };

} // namespace

// Lets the test tables carry Hit as a column type. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Hit)

class TestUser : public QObject {
    Q_OBJECT

private slots:
    void windowFromPoint_data();
    void windowFromPoint();
    void nothingOutsideEveryWindow_data();
    void nothingOutsideEveryWindow();
    void cursorPosition_data();
    void cursorPosition();
    void windowRegion_data();
    void windowRegion();
    void equalRegionChangesNothing();
    void regionFromPaintStartsNoCycle();
    void systemColoursFollowThePalette();
};

// Points are in the window's coordinates.
void TestUser::windowFromPoint_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<bool>("controlOnTop");
    QTest::addColumn<Hit>("hit");

    QTest::newRow("inside the control") << QPoint(40, 35) << false << Hit::Control;
    // (26, 20) is (6, 0) in the control, one column past the 6 x 6 cut. (25, 25) below is (5, 5),
    // the last pixel inside it.
    QTest::newRow("control's first pixel past the cut") << QPoint(26, 20) << false << Hit::Control;
    QTest::newRow("in the cut corner") << QPoint(21, 21) << false << Hit::Window;
    QTest::newRow("last pixel of the cut") << QPoint(25, 25) << false << Hit::Window;
    // Row 52 is the control's last, and column 89 the last before the sibling begins at 90.
    QTest::newRow("control's last pixel") << QPoint(89, 52) << false << Hit::Control;
    QTest::newRow("where the sibling lies over it") << QPoint(95, 40) << false << Hit::Sibling;
    // The same point as the row above. Only the stacking order differs, so the answer must come
    // from that order.
    QTest::newRow("the control raised over the sibling") << QPoint(95, 40) << true << Hit::Control;
    QTest::newRow("sibling beyond the control") << QPoint(120, 60) << true << Hit::Sibling;
    // The control ends at column 100, and row 25 is above the sibling's top at 30, so only the
    // window is left.
    QTest::newRow("just right of the control") << QPoint(101, 25) << false << Hit::Window;
    QTest::newRow("window's own area") << QPoint(200, 150) << false << Hit::Window;
}

void TestUser::windowFromPoint()
{
    QFETCH(QPoint, where);
    QFETCH(bool, controlOnTop);
    QFETCH(Hit, hit);

    Desk desk;
    if (controlOnTop)
        desk.control->raise();
    QVERIFY(desk.show());
    const platform::HWND expected = hit == Hit::Control   ? desk.control
                          : hit == Hit::Sibling ? desk.sibling
                                                : &desk.window;
    // A point in the cut corner must fall through to the window behind, although it lies within
    // the control's rectangle.
    QCOMPARE(WindowFromPoint(desk.onScreen(where)), expected);
}

// Points are in the window's coordinates; the window is 300 x 200.
void TestUser::nothingOutsideEveryWindow_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::newRow("left of the window") << QPoint(-50, 50);
    QTest::newRow("below the window") << QPoint(50, 250);
    // The last pixel is (299, 199), so this is the first point outside in both directions.
    QTest::newRow("just past the window's corner") << QPoint(300, 200);
    QTest::newRow("off every screen") << QPoint(-5000, -5000);
}

void TestUser::nothingOutsideEveryWindow()
{
    QFETCH(QPoint, where);
    Desk desk;
    QVERIFY(desk.show());
    // Shows first that the window is found at its last pixel, so that a null answer below means
    // the point is outside and not that the window is missing.
    QCOMPARE(WindowFromPoint(desk.onScreen({299, 199})), &desk.window);
    QCOMPARE(WindowFromPoint(desk.onScreen(where)), nullptr);
}

void TestUser::cursorPosition_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::newRow("somewhere") << QPoint(123, 45);
    QTest::newRow("origin") << QPoint(0, 0);
    QTest::newRow("elsewhere") << QPoint(640, 401);
}

void TestUser::cursorPosition()
{
    QFETCH(QPoint, where);
    QCursor::setPos(where);
    // Starts at a value no row uses, so the "origin" row cannot pass unless the call writes both
    // fields.
    POINT read{-1, -1};
    QVERIFY(GetCursorPos(&read));
    QCOMPARE(read.x, where.x());
    QCOMPARE(read.y, where.y());
    QVERIFY(!GetCursorPos(nullptr));
}

void TestUser::windowRegion_data()
{
    QTest::addColumn<Region>("region");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<bool>("cornerIsCut");
    QTest::newRow("rounded") << CreateRoundRectRgn(0, 0, 82, 34, 9, 9) << QPoint(0, 0) << true;
    // (80, 32) is the last pixel of the 81 x 33 control, so the rounding is checked at the
    // opposite end too.
    QTest::newRow("rounded, far corner") << CreateRoundRectRgn(0, 0, 81, 33, 9, 9) << QPoint(80, 32) << true;
    // Corner ellipses of size 0 leave the corners square, so the corner pixel still belongs to the
    // control.
    QTest::newRow("square") << CreateRoundRectRgn(0, 0, 82, 34, 0, 0) << QPoint(0, 0) << false;
    // An empty region takes the shape away and does not leave a window without any area.
    QTest::newRow("none: the whole window") << Region() << QPoint(0, 0) << false;
}

void TestUser::windowRegion()
{
    QFETCH(Region, region);
    QFETCH(QPoint, corner);
    QFETCH(bool, cornerIsCut);

    Desk desk;
    // Takes off the cut and the sibling that Desk sets up, so that the region under test alone
    // decides who is hit.
    desk.control->clearMask();
    desk.sibling->hide();
    QVERIFY(desk.show());
    QVERIFY(SetWindowRgn(desk.control, region, true) != 0);
    // The cast gives both sides of the comparison the type QRegion, which mask() returns.
    QCOMPARE(desk.control->mask(), static_cast<const QRegion&>(region));
    const platform::HWND atCorner = WindowFromPoint(point(desk.control->mapToGlobal(corner)));
    QCOMPARE(atCorner, cornerIsCut ? &desk.window : desk.control);
    // (40, 16) is the middle of the control and must hit it under every region in the table.
    QCOMPARE(WindowFromPoint(point(desk.control->mapToGlobal(QPoint(40, 16)))), desk.control);

    // Without a window the call reports failure by returning 0.
    QCOMPARE(SetWindowRgn(nullptr, region, true), 0);
}

// A second region of the same shape, even with a redraw asked for, schedules no paint; a different
// one does, which shows that the count would see it.
void TestUser::equalRegionChangesNothing()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    auto* widget = new Counted(&window);
    widget->setGeometry(10, 10, 81, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first paint has to be over before counting starts, or it would be taken for one caused
    // by the region.
    QTRY_VERIFY(widget->paints > 0);

    const int unshaped = widget->paints;
    QVERIFY(SetWindowRgn(widget, CreateRoundRectRgn(0, 0, 82, 34, 9, 9), true) != 0);
    QTRY_VERIFY(widget->paints > unshaped);
    const int settled = widget->paints;

    // A newly made region with the same numbers as before, so it must be compared by shape and not
    // by object.
    QVERIFY(SetWindowRgn(widget, CreateRoundRectRgn(0, 0, 82, 34, 9, 9), true) != 0);
    QTest::qWait(100); // time for a paint that must not come
    QCOMPARE(widget->paints, settled);
    QCOMPARE(widget->mask(), static_cast<const QRegion&>(CreateRoundRectRgn(0, 0, 82, 34, 9, 9)));

    // Smaller corner ellipses, 5 instead of 9, change only a few corner pixels, which is enough to
    // count as another shape.
    QVERIFY(SetWindowRgn(widget, CreateRoundRectRgn(0, 0, 82, 34, 5, 5), true) != 0);
    QTRY_VERIFY(widget->paints > settled);
}

void TestUser::regionFromPaintStartsNoCycle()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    auto* control = new RegionSetter(&window);
    control->setGeometry(10, 10, 81, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(control->presents > 0);
    QTest::qWait(200); // time for the present the region asks for, and for a cycle to start
    const int settled = control->presents;
    QTest::qWait(200); // a cycle would present again within this time
    QCOMPARE(control->presents, settled);
    // However often the control was presented, its paint handler ran just once, so the redraw
    // asked for there did not run it again.
    QCOMPARE(control->paints, 1);
    // The region set while painting did take effect: the corner is cut and the middle is kept.
    QVERIFY(!control->mask().contains(QPoint(0, 0)));
    QVERIFY(control->mask().contains(QPoint(40, 16)));
}

void TestUser::systemColoursFollowThePalette()
{
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    // The menu colour is taken from the palette's Window role and the window colour from Base. Red
    // 0x12, green 0x34 and blue 0x56 become 0x00563412, since the bytes run the other way round.
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Base, QColor(0xAB, 0xCD, 0xEF));
    QApplication::setPalette(palette);
    const Colour menu = GetSysColor(COLOR_MENU);
    const Colour window = GetSysColor(COLOR_WINDOW);
    // The palette belongs to the whole application. It is put back before the first comparison,
    // because a failing QCOMPARE leaves the function at once.
    QApplication::setPalette(original);

    // Red in the low byte.
    QCOMPARE(menu, Colour(0x00563412));
    QCOMPARE(window, Colour(0x00EFCDAB));
    // Asked again after the palette was restored, the colour is the original one, so it is looked
    // up at each call and not kept from the first.
    QCOMPARE(GetSysColor(COLOR_MENU), fromQRgb(original.color(QPalette::Window).rgb()));
}

QTEST_MAIN(TestUser)
#include "tst_user.moc"
