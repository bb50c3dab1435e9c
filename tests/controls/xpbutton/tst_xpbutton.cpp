/*
 * Drives XPButton through Qt's synthetic input, the real cursor and direct property calls, then
 * checks its events, flags, window region, stored properties and the pixels of its surface. Most
 * tests go through makeButton, which restores a button from an empty bag inside a window that init
 * builds afresh, while persistence tests create parentless buttons and never show them.
 * XPButtonProbe reads or forces internal state such as pressed, hot and focused, so a look can be
 * drawn without the input that leads to it. The pixel helpers compare that surface with colour
 * tables held here, with positions from the layout functions, or with stored reference images.
 * Hover tests depend on a polling timer, so they move the cursor and then wait for a tick instead
 * of expecting an immediate answer.
 */
#include "XPButtonProbe.h"
#include "tests/support/AccessibilityEvents.h"

#include "controls/xpbutton/Layout.h"
#include "controls/xpbutton/WakeableTimer.h"
#include "controls/xpbutton/XPButton.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Rounding.h"
#include "platform/host/Fonts.h"
#include "tests/support/Pixels.h"
#include "tools/gdi-reference/ReferencePixels.h"

#include <QAccessible>
#include <QCursor>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using pixels::filled;
using platform::Colour;

namespace {

// Colour is not the same encoding as the QRgb of a QImage. Values are converted with fromQRgb or
// toQRgb before the two are compared.
constexpr Colour Black = 0x000000;
constexpr Colour White = 0xFFFFFF;
constexpr Colour DisabledBackground = 0xEAF4F5;
constexpr Colour DisabledGrey = 0xBAC7C9;
constexpr Colour IconGrey = 0x99A8AC;

// The looks as the style tables give them, kept apart from the control's own copy.
struct StyleTable {
    // The background runs from start in the top row towards end at the bottom, and the pressed
    // pair replaces it while the button is held down.
    Colour start, end, border, pressedStart, pressedEnd;
    // Entry i is the colour of bevel line i + 1, in the same order as BevelProbes, so reordering
    // one of them means reordering the other.
    std::array<Colour, 8> hot, focused;
    // A vector because the number of lines varies: the second style has four pressed lines where
    // the others have eight. The lines beyond its size are expected to show plain background.
    std::vector<Colour> pressed;
};

// Indexed by ColorStyle minus one, so ColorStyle 1 is Styles[0]. The styles with a table are 1 to
// 3; 0 and 4 serve elsewhere as values without one.
const std::array<StyleTable, 3> Styles{{
    {0xFBFCFC,
     0xEAF0F0,
     0x743C00,
     0xDDE4E5,
     0xDAE2E2,
     {0xCFF0FF, 0x58C3FA, 0x0097E5, 0x69CAFC, 0x89D8FD, 0x60C8FB, 0x30B3F8, 0x61C7FA},
     {0xFFE7CE, 0xEABB9C, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xEBBC9D, 0xE4AD89, 0xEBBB9D},
     {0xC1CCD1, 0xCBD4D7, 0xEEF1F2, 0xDBE3E4, 0xCFD8DC, 0xD3DBDD, 0xE3E9EA, 0xDBE2E3}},
    {0xFFFFFF,
     0xD7C5C6,
     0x743C00,
     0xBDABAC,
     0xFFFFFF,
     {0xCFF0FF, 0x58C3FA, 0x0097E5, 0x69CAFC, 0x89D8FD, 0x60C8FB, 0x30B3F8, 0x61C7FA},
     {0xFFE7CE, 0xECBEA0, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xFFFFFF, 0xE4AD89, 0xFFFFFF},
     {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {0xF2FFFE,
     0xDBEEF3,
     0x066237,
     0xD2E6EE,
     0xCEE4EC,
     {0x95C5FC, 0x76AAE8, 0x2572CF, 0x6FA6E7, 0x96BEED, 0x6FA6E7, 0x4F91E3, 0x77ABE7},
     {0x8FD1C2, 0x67C7A0, 0x66A7A8, 0x68C6A1, 0x80CBB1, 0x5FC49B, 0x54C190, 0x5DC398},
     {0xB4CDDF, 0xBFD4E3, 0xE4F4F8, 0xCFE5EE, 0xC3D9E7, 0xC6DCE8, 0xD8ECF2, 0xCFE4ED}},
}};

// The bevel lines B1.. a look draws, in the style's colours.
enum class Bevel { None, Hot, Focused, Pressed };

// Gives eight colours, four for the pressed second style, or none for Bevel::None. Callers must
// compare their index with the size before reading, as redraw does.
std::vector<Colour> bevelLines(const StyleTable& table, Bevel bevel)
{
    switch (bevel) {
    case Bevel::None:
        break;
    case Bevel::Hot:
        return {table.hot.begin(), table.hot.end()};
    case Bevel::Focused:
        return {table.focused.begin(), table.focused.end()};
    case Bevel::Pressed:
        return table.pressed;
    }
    return {};
}

// The probe points use the literals 64 and 29, which are near the middle of a 129 x 57 button. A
// change to W or H needs new literals too, chosen so that they still miss the focus dots: those of
// the top row stand at odd x (3, 5, 7...) and those of the left column at even y (4, 6, 8...),
// hence an even 64 and an odd 29.
constexpr int W = 129;
constexpr int H = 57;

// A pixel in the middle of each bevel line B1..B8 that no other line or focus dot covers.
const std::array<QPoint, 8> BevelProbes{
    {{64, 1}, {1, 29}, {64, H - 3}, {W - 3, 29}, {64, 2}, {2, 29}, {64, H - 4}, {W - 4, 29}}};

// Window coordinates of the pointer: over no window of the program, over the window beside the
// button, over the button, which makeButton places at (20, 20).
const QPoint Away(-60, -60);
// Inside the 320 x 200 window but clear of the button, which covers x 20 to 148 and y 20 to 76 at
// the default size.
const QPoint OverTheWindow(300, 190);
// Works out to (84, 48), the button's centre in window coordinates.
const QPoint OverTheButton(20 + W / 2, 20 + H / 2);

// Reads the surface the control draws on, not a grab of the screen, so the window region and
// whatever covers the button have no effect on the result.
Colour pixel(const XPButton& button, int x, int y)
{
    return platform::fromQRgb(button.surface().image().pixel(x, y));
}

// Inside the border, where a caption or an icon goes.
QRect inside(const XPButton& button)
{
    // Five pixels clear the border at 0, the bevel lines at 1 and 2 and the focus dots at 2. On
    // the far side, with a width of 81, the last column is 75, left of the inner bevel and dots at
    // 77.
    return button.rect().adjusted(5, 5, -5, -5);
}

// A pixel that differs from the background of its row, which the column just right of the
// border shows untouched.
bool isInk(const XPButton& button, QPoint at)
{
    // The comparison stays within one row because the background is a vertical gradient: a single
    // reference colour for the whole button would count plain background as ink. It holds as long
    // as nothing is drawn in the last column; the border ends one column before it.
    return pixel(button, at.x(), at.y()) != pixel(button, button.width() - 1, at.y());
}

// Returns one entry for each ink pixel, duplicates included, row by row. An empty result means
// nothing was printed, which callers have to test separately if they go on to check all the
// colours.
std::vector<Colour> inkInside(const XPButton& button)
{
    std::vector<Colour> ink;
    const QRect area = inside(button);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(button, QPoint(x, y)))
                ink.push_back(pixel(button, x, y));
    return ink;
}

QRect inkBounds(const XPButton& button)
{
    // Uses the same ink test and area as inkInside, so marks in the border, bevel or dots do not
    // widen the bounds.
    return pixels::inkBounds(inside(button), [&](QPoint at) { return isInk(button, at); });
}

// Counts by colour alone and cannot tell a dot from other black marks. The default ForeColor is 0,
// which is black too, so its callers keep the empty caption that makeButton leaves.
int blackPixels(const XPButton& button, QRect area)
{
    return pixels::count(button.surface().image(), area, platform::toQRgb(Black));
}

// Records the control's events in order, with the values it raised them with.
struct Recorder {
    QStringList events;
    QPointF lastMouse;

    // The signals arrive by direct connection in the order the slots were connected. A handler
    // connected after the recorder changes an argument only once the recorder has noted the
    // original value.
    explicit Recorder(XPButton& button)
    {
        QObject::connect(&button, &XPButton::Click, [this] { events << "Click"; });
        QObject::connect(&button, &XPButton::DoubleClick, [this] { events << "DoubleClick"; });
        QObject::connect(&button, &XPButton::KeyDown, [this](std::int16_t& code, std::int16_t& shift) {
            events << QStringLiteral("KeyDown %1 %2").arg(code).arg(shift);
        });
        QObject::connect(&button, &XPButton::KeyPress,
                         [this](std::int16_t& ascii) { events << QStringLiteral("KeyPress %1").arg(ascii); });
        QObject::connect(&button, &XPButton::KeyUp, [this](std::int16_t& code, std::int16_t& shift) {
            events << QStringLiteral("KeyUp %1 %2").arg(code).arg(shift);
        });
        // Builds a slot for one event name. Only the pointer is captured, which works because the
        // names passed are string literals and outlive the slot.
        const auto mouse = [this](const char* name) {
            return [this, name](std::int16_t& b, std::int16_t& shift, float& x, float& y) {
                events << QStringLiteral("%1 %2 %3").arg(name).arg(b).arg(shift);
                // The floats widen to the doubles of a QPointF. Small whole coordinates such as 10
                // and 7 are exact in both, so they can be compared for equality.
                lastMouse = {x, y};
            };
        };
        QObject::connect(&button, &XPButton::MouseDown, mouse("MouseDown"));
        QObject::connect(&button, &XPButton::MouseUp, mouse("MouseUp"));
        QObject::connect(&button, &XPButton::MouseEnters, [this] { events << "MouseEnters"; });
        QObject::connect(&button, &XPButton::MouseLeaves, [this] { events << "MouseLeaves"; });
    }
};

// The numeric value appears in the names of the disabled rows, "disabled 0" for LeftClick and so
// on, so inserting a value in the middle renames the rows after it.
enum class Action {
    LeftClick,
    LeftPress,
    RightPress,
    MiddleClick,
    DoubleClick,
    Enter,
    Space,
    SpaceHeld,
    Focus,
    AccessiblePress
};

// Qt keeps the interface in its own cache and deletes it with the object, so callers must not
// delete it.
QAccessibleInterface* accessible(XPButton& button)
{
    return QAccessible::queryAccessibleInterface(&button);
}

using Change = std::function<void(XPButton&)>;

// Waits for the hover check's next tick, which looks at the pointer where it is now: the button
// hears the tick before the spy does.
bool nextTick(const XPButton& button)
{
    QSignalSpy ticks(&XPButtonProbe::timer(button), &xpbutton::WakeableTimer::timeout);
    // Returns false when no tick comes within the spy's default wait of five seconds. A sleeping
    // timer would end that way, so callers first put the pointer where the timer keeps running.
    return ticks.wait();
}

} // namespace

// The macros specialise a Qt template and so must stand at global scope, after the anonymous
// namespace has closed, and ahead of the addColumn and QFETCH calls that use these types.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Bevel)
Q_DECLARE_METATYPE(Change)

class TestXPButton : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each test function and again
    // around each data row. Rows therefore never share a window or a button.
    void initTestCase();
    void init();
    void cleanup();

    void input_data();
    void input();
    void releaseWhileDisabledKeepsThePress();
    void disabledKeepsFocusFlagAndHot();
    void handlersChangeWhatTheControlTests();
    void mouseEventsCarryControlCoordinates();
    void settersNotifyAndRedrawEvenWhenUnchanged();

    void accessibleName_data();
    void accessibleName();
    void accessibleState_data();
    void accessibleState();
    void nameChangeAnnounced_data();
    void nameChangeAnnounced();

    void hoverFollowsTheCursor();
    void hoverIgnoresCoveredAndCutParts();
    void hoverTickWhileDisabledKeepsTheTimer();
    void hoverTicksNeverNest();
    void hoverSleepsOnlyWhenNoTickCanChangeAnything_data();
    void hoverSleepsOnlyWhenNoTickCanChangeAnything();
    void hoverWakesWhenThePointerComesBack();
    void aWakeTicksAtOnce();

    void redraw_data();
    void redraw();
    void windowRegion_data();
    void windowRegion();
    void sameAsTheReference_data();
    void sameAsTheReference();
    void bareDrawingShowsOnlyDotsWhenHot();
    void captionColourFollowsEnabled();

    void iconPlacement_data();
    void iconPlacement();
    void disabledIconIsTheGreyedMask();
    void iconNeedsBothPictures();
    void captionPosition();
    void captionOnTheSurface_data();
    void captionOnTheSurface();
    void captionOutsideTheAlignmentsPrintsNothing();
    void focusDots_data();
    void focusDots();
    void focusDotsOnTheSurface();

    void restoreACaptionOnlyBag();
    void restoreAnEmptyBag();
    void newInstance();
    void saveStoresOnlyWhatDiffers();
    void picturesAndFontRoundTrip();
    void hoverTimerOnlyInRunMode();
    void wrongTypesRestoreDefaults();

    void terminateClearsWithoutRedraw();
    void redrawsStopOnceShown();

private:
    // The default size is the one the probe points are made for. Tests that work with 81 x 33 pass
    // it explicitly.
    XPButton& makeButton(QSize size = {W, H});

    // Parent of the buttons from makeButton, which are deleted with it. The references makeButton
    // returns are valid until cleanup.
    std::unique_ptr<QWidget> m_window;
};

void TestXPButton::initTestCase()
{
    // Has to run before the first button exists, so that a machine without this font still
    // resolves the default caption font to something usable.
    platform::substituteMissingFontFamilies({QStringLiteral("微软雅黑")}); // the caption's face
}

void TestXPButton::init()
{
    m_window = std::make_unique<QWidget>();
    // The offset from the screen's corner leaves room for Away: (-60, -60) in the window becomes
    // (40, 40) on the screen when the window lands where it is asked to.
    m_window->setGeometry(100, 100, 320, 200);
    // Parks the pointer beside the button. Without this, a position left by the previous row could
    // make the new button hot before the test begins.
    QCursor::setPos(m_window->mapToGlobal(QPoint(300, 190)));
}

void TestXPButton::cleanup()
{
    m_window.reset();
}

// A restored, shown button of the window, in run mode, with an empty caption.
XPButton& TestXPButton::makeButton(QSize size)
{
    // The window owns the button. The first value in the braces turns run mode on, without which
    // the hover timer would not start.
    auto* button = new XPButton(m_window.get(), {true, QStringLiteral("XPButton1")});
    button->move(20, 20);
    button->Load(platform::PropertyBag());
    // Comes after Load, because a property bag can carry a stored size and the size asked for here
    // has to be the final one.
    button->resize(size);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Focus is granted only in an active window, so tests that wait for hasFocus rely on this.
    // Failure gives just a warning, as tests that need no focus can still pass.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return *button;
}

void TestXPButton::input_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("left click") << Action::LeftClick << true
                                << QStringList{"MouseDown 1 0", "MouseUp 1 0", "Click"} << false;
    QTest::newRow("left held shows the press")
        << Action::LeftPress << true << QStringList{"MouseDown 1 0"} << true;
    QTest::newRow("right never presses")
        << Action::RightPress << true << QStringList{"MouseDown 2 0"} << false;
    QTest::newRow("middle never presses or clicks")
        << Action::MiddleClick << true << QStringList{"MouseDown 4 0", "MouseUp 4 0"} << false;
    // The second press arrives as a double click, so the expected list has no second MouseDown and
    // no second Click, only a second MouseUp after DoubleClick.
    QTest::newRow("double click") << Action::DoubleClick << true
                                  << QStringList{"MouseDown 1 0", "MouseUp 1 0", "Click", "DoubleClick",
                                                 "MouseUp 1 0"}
                                  << false;
    // The order matters: Click follows KeyPress and comes before the key is released, so a handler
    // of KeyPress can still prevent it.
    QTest::newRow("enter clicks after its key press")
        << Action::Enter << true << QStringList{"KeyDown 13 0", "KeyPress 13", "Click", "KeyUp 13 0"}
        << false;
    QTest::newRow("space shows the press, no click")
        << Action::Space << true << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0"} << false;
    QTest::newRow("space held") << Action::SpaceHeld << true << QStringList{"KeyDown 32 0", "KeyPress 32"}
                                << true;
    QTest::newRow("focus") << Action::Focus << true << QStringList{} << false;
    // The accessible action raises Click alone, without the mouse or key events that would go with
    // real input.
    QTest::newRow("accessible press clicks")
        << Action::AccessiblePress << true << QStringList{"Click"} << false;

    // One row for each of the ten actions: a disabled button must raise no event and show no
    // press, whichever way the input comes.
    for (const Action action :
         {Action::LeftClick, Action::LeftPress, Action::RightPress, Action::MiddleClick, Action::DoubleClick,
          Action::Enter, Action::Space, Action::SpaceHeld, Action::Focus, Action::AccessiblePress})
        QTest::addRow("disabled %d", int(action)) << action << false << QStringList{} << false;
}

void TestXPButton::input()
{
    QFETCH(Action, action);
    QFETCH(bool, enabled);
    QFETCH(QStringList, events);
    QFETCH(bool, pressed);

    XPButton& button = makeButton();
    // Activating the window may already have given the button the focus. The flag has to be down
    // first, or the Focus row would pass without setFocus doing anything.
    button.clearFocus();
    QTRY_VERIFY(!XPButtonProbe::HasFocus(button));
    // This is the control's own switch and leaves the Qt widget enabled. The disabled Focus row
    // depends on that: hasFocus() must turn true there, which a widget disabled through Qt would
    // refuse.
    button.setEnabled(enabled);
    if (action != Action::Focus) {
        button.setFocus();
        QTRY_VERIFY(button.hasFocus());
    }
    // Created once the focus has settled, so the list holds only what the action itself raises.
    Recorder recorder(button);
    const QPoint centre(W / 2, H / 2);
    switch (action) {
    case Action::LeftClick:
        QTest::mouseClick(&button, Qt::LeftButton, {}, centre);
        break;
    case Action::LeftPress:
        QTest::mousePress(&button, Qt::LeftButton, {}, centre);
        break;
    case Action::RightPress:
        QTest::mousePress(&button, Qt::RightButton, {}, centre);
        break;
    case Action::MiddleClick:
        QTest::mouseClick(&button, Qt::MiddleButton, {}, centre);
        break;
    case Action::DoubleClick:
        QTest::mouseClick(&button, Qt::LeftButton, {}, centre);
        QTest::mouseDClick(&button, Qt::LeftButton, {}, centre);
        // The double click leaves the button down, so a release is sent by hand to complete the
        // sequence and bring the pressed flag back to false.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, centre);
        break;
    case Action::Enter:
        QTest::keyClick(&button, Qt::Key_Return);
        break;
    case Action::Space:
        QTest::keyClick(&button, Qt::Key_Space);
        break;
    case Action::SpaceHeld:
        QTest::keyPress(&button, Qt::Key_Space);
        break;
    case Action::Focus:
        button.setFocus();
        QTRY_VERIFY(button.hasFocus()); // the window takes the focus even while disabled
        // Qt's focus and the control's own flag part here: both are set when enabled, but a
        // disabled control ignores the focus it receives and its flag stays false.
        QCOMPARE(XPButtonProbe::HasFocus(button), enabled);
        break;
    case Action::AccessiblePress:
        QVERIFY(accessible(button)->actionInterface());
        accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    QCOMPARE(recorder.events, events);
    QCOMPARE(XPButtonProbe::IsPressed(button), pressed);
}

// A disabled button ignores the release, so the pressed flag from before stays set. It remains set
// after enabling too, until a complete click runs through press and release. The second half shows
// the same for the space bar.
void TestXPButton::releaseWhileDisabledKeepsThePress()
{
    XPButton& button = makeButton();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    button.setEnabled(false);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(XPButtonProbe::IsPressed(button));
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!XPButtonProbe::IsPressed(button));

    QTest::keyPress(&button, Qt::Key_Space);
    button.setEnabled(false);
    QTest::keyRelease(&button, Qt::Key_Space);
    QVERIFY(XPButtonProbe::IsPressed(button));
}

// Losing the focus while disabled does not reach the control's flag, which still reads true
// although another widget now has the focus.
void TestXPButton::disabledKeepsFocusFlagAndHot()
{
    XPButton& button = makeButton();
    button.setFocus();
    QTRY_VERIFY(XPButtonProbe::HasFocus(button));
    button.setEnabled(false);
    auto* other = new QWidget(m_window.get());
    // A plain QWidget has no focus policy by default; with one, and shown in the active window, it
    // can really take the focus away from the button.
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(200, 20, 40, 20);
    other->show();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(XPButtonProbe::HasFocus(button));
}

void TestXPButton::handlersChangeWhatTheControlTests()
{
    XPButton& button = makeButton();
    Recorder recorder(button);
    // The arguments are references and the control tests them after the handlers have run. Enter
    // arrives as 13, this handler makes it 0, and so no Click follows. The recorder is connected
    // first and still notes 13.
    QObject::connect(&button, &XPButton::KeyPress, [](std::int16_t& ascii) { ascii = 0; });
    QTest::keyClick(&button, Qt::Key_Return);
    QVERIFY(!recorder.events.contains("Click"));

    // Another key turned into the space bar presses; the space bar turned into another does not.
    XPButton& second = makeButton();
    // Swaps the two cases in one handler: A arrives as 65, is not 32 and so becomes 32, which the
    // control then treats as the space bar.
    QObject::connect(&second, &XPButton::KeyDown,
                     [](std::int16_t& code, std::int16_t&) { code = code == 32 ? 65 : 32; });
    QTest::keyPress(&second, Qt::Key_A);
    QVERIFY(XPButtonProbe::IsPressed(second));
    XPButton& third = makeButton();
    QObject::connect(&third, &XPButton::KeyDown, [](std::int16_t& code, std::int16_t&) { code = 65; });
    QTest::keyPress(&third, Qt::Key_Space);
    QVERIFY(!XPButtonProbe::IsPressed(third));
}

// The button stands at (20, 20), so the point (10, 7) would be (30, 27) in window coordinates. The
// event must carry the first of these. The final 1 in the recorded text is the Shift key.
void TestXPButton::mouseEventsCarryControlCoordinates()
{
    XPButton& button = makeButton();
    Recorder recorder(button);
    QTest::mousePress(&button, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 7));
    QCOMPARE(recorder.events, QStringList{"MouseDown 1 1"});
    QCOMPARE(recorder.lastMouse, QPointF(10, 7));
}

void TestXPButton::settersNotifyAndRedrawEvenWhenUnchanged()
{
    XPButton& button = makeButton();
    QSignalSpy notified(&button, &platform::UserControl::propertyChangeNotified);
    // Taken after makeButton, whose Load and showing have already caused redraws. Only the
    // difference counts.
    const int before = XPButtonProbe::redraws(button);
    button.setCaption(QStringLiteral("A"));
    button.setCaption(QStringLiteral("A"));
    button.setRoundedValue(-7); // stored as given
    // Three calls give three notifications and three redraws, although the second caption equals
    // the first. Adding an early return for equal values to the setters would break this.
    QCOMPARE(notified.count(), 3);
    QCOMPARE(notified.at(1).at(0).toString(), QStringLiteral("Caption"));
    QCOMPARE(notified.at(2).at(0).toString(), QStringLiteral("RoundedValue"));
    QCOMPARE(XPButtonProbe::redraws(button), before + 3);
    QCOMPARE(button.RoundedValue(), -7);
}

// The caption takes precedence, and the instance name fills in when there is none, so that a
// screen reader still has something to announce.
void TestXPButton::accessibleName_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("name");

    QTest::newRow("the caption") << QStringLiteral("给我下载地址~") << QStringLiteral("XPButton1")
                                 << QStringLiteral("给我下载地址~");
    QTest::newRow("no caption: the instance name")
        << QString() << QStringLiteral("XPButton1") << QStringLiteral("XPButton1");
    QTest::newRow("a caption, no instance name")
        << QStringLiteral("作者博客") << QString() << QStringLiteral("作者博客");
}

void TestXPButton::accessibleName()
{
    QFETCH(QString, caption);
    QFETCH(QString, instance);
    QFETCH(QString, name);

    XPButton& button = makeButton();
    // The object name serves as the instance name here. Setting it replaces the XPButton1 that
    // makeButton passed to the constructor.
    button.setObjectName(instance);
    button.setCaption(caption);
    QAccessibleInterface* face = accessible(button);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::PushButton);
    QCOMPARE(face->text(QAccessible::Name), name);
    QVERIFY(face->actionInterface());
    QCOMPARE(face->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
}

void TestXPButton::accessibleState_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("at rest") << false << false << true;
    QTest::newRow("focused") << true << false << true;
    // Pressed goes with focused in these rows because a mouse press also gives the button the
    // focus; a row with pressed alone could not be reached this way.
    QTest::newRow("held by the mouse, which focuses") << true << true << true;
    QTest::newRow("disabled") << false << false << false;
    // Disabling last leaves the earlier flags standing, so focused and pressed are reported
    // together with disabled instead of being cleared by it.
    QTest::newRow("focused, then disabled") << true << false << false;
    QTest::newRow("held, then disabled") << true << true << false;
}

// Each state is set while enabled, as input sets it, and the control is disabled last.
void TestXPButton::accessibleState()
{
    QFETCH(bool, focused);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);

    XPButton& button = makeButton();
    // Starts from no focus, so that the rows expecting focused to be false do not depend on what
    // window activation did.
    button.clearFocus();
    QTRY_VERIFY(!button.hasFocus());
    if (focused) {
        button.setFocus();
        QTRY_VERIFY(button.hasFocus());
    }
    if (pressed)
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    button.setEnabled(enabled);

    const QAccessible::State state = accessible(button)->state();
    QVERIFY(state.focusable);
    QCOMPARE(bool(state.focused), focused);
    QCOMPARE(bool(state.pressed), pressed);
    QCOMPARE(bool(state.disabled), !enabled);
}

// Only a change of the accessible name may be announced. The other rows change properties that
// redraw the button but leave its name at XPButton1, so they expect a count of 0.
void TestXPButton::nameChangeAnnounced_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("announcements");
    QTest::addColumn<QString>("name");

    QTest::newRow("caption") << Change([](XPButton& b) { b.setCaption(QStringLiteral("作者博客")); }) << 1
                             << QStringLiteral("作者博客");
    QTest::newRow("fore colour") << Change([](XPButton& b) { b.setForeColor(0x0000FF); }) << 0
                                 << QStringLiteral("XPButton1");
    QTest::newRow("enabled") << Change([](XPButton& b) { b.setEnabled(false); }) << 0
                             << QStringLiteral("XPButton1");
    QTest::newRow("caption alignment")
        << Change([](XPButton& b) { b.setCaptionAlignment(0); }) << 0 << QStringLiteral("XPButton1");
}

void TestXPButton::nameChangeAnnounced()
{
    QFETCH(Change, change);
    QFETCH(int, announcements);
    QFETCH(QString, name);

    XPButton& button = makeButton();
    button.setObjectName(QStringLiteral("XPButton1"));
    // Built after the object name is set and right before the change, so the count covers the
    // change alone.
    const AccessibilityEvents events;
    change(button);
    QCOMPARE(events.count(&button, QAccessible::NameChanged), announcements);
    QCOMPARE(accessible(button)->text(QAccessible::Name), name);
}

void TestXPButton::hoverFollowsTheCursor()
{
    XPButton& button = makeButton();
    QSignalSpy enters(&button, &XPButton::MouseEnters);
    QSignalSpy leaves(&button, &XPButton::MouseLeaves);
    const QPoint over = button.mapToGlobal(QPoint(W / 2, H / 2));
    QCursor::setPos(over);
    // The cursor moves at once but the control notices it on a timer tick, so the event is waited
    // for and not read directly.
    QTRY_COMPARE(enters.count(), 1);
    QVERIFY(XPButtonProbe::IsHot(button));
    // The events carry the pointer's screen position, unlike the mouse events, which use the
    // control's own coordinates.
    QCOMPARE(enters.at(0).at(0).toInt(), over.x());
    QCOMPARE(enters.at(0).at(1).toInt(), over.y());
    // Shows that the hot look was also drawn, not merely flagged: (64, 1) lies on bevel line B1,
    // and the default ColorStyle of 1 selects Styles[0].
    QCOMPARE(pixel(button, 64, 1), Styles[0].hot[0]);

    const QPoint away = m_window->mapToGlobal(QPoint(300, 190));
    QCursor::setPos(away);
    QTRY_COMPARE(leaves.count(), 1);
    QVERIFY(!XPButtonProbe::IsHot(button));
    QCOMPARE(leaves.at(0).at(0).toInt(), away.x());
    // Leaving must not raise a further MouseEnters, so the count is still 1.
    QCOMPARE(enters.count(), 1);
}

void TestXPButton::hoverIgnoresCoveredAndCutParts()
{
    XPButton& button = makeButton();
    QSignalSpy enters(&button, &XPButton::MouseEnters);
    auto* cover = new QWidget(m_window.get());
    // In window coordinates, from (60, 30) to (89, 59), wholly over the button. The pointer at its
    // centre is within the button's rectangle but over another widget.
    cover->setGeometry(20 + 40, 20 + 10, 30, 30);
    cover->show();
    cover->raise();
    QCursor::setPos(cover->mapToGlobal(QPoint(15, 15)));
    // A count of 0 proves nothing until the timer has looked at this position, so the test waits
    // for a tick at each place before it checks.
    QVERIFY(nextTick(button));
    QCursor::setPos(button.mapToGlobal(QPoint(0, 0))); // the cut corner
    QVERIFY(nextTick(button));
    QCOMPARE(enters.count(), 0);
    // Five pixels in from both edges is clear of the rounded corner and of the cover, so the same
    // button now becomes hot.
    QCursor::setPos(button.mapToGlobal(QPoint(5, 5)));
    QTRY_COMPARE(enters.count(), 1);
}

void TestXPButton::hoverTickWhileDisabledKeepsTheTimer()
{
    XPButton& button = makeButton();
    QSignalSpy leaves(&button, &XPButton::MouseLeaves);
    QCursor::setPos(button.mapToGlobal(QPoint(W / 2, H / 2)));
    QTRY_VERIFY(XPButtonProbe::IsHot(button));
    button.setEnabled(false);
    QCursor::setPos(m_window->mapToGlobal(QPoint(300, 190)));
    // Ticks once by hand and then waits for a natural tick. Both see the pointer outside a hot but
    // disabled button, and neither may clear the flag or raise MouseLeaves; the second also shows
    // that the timer kept going.
    XPButtonProbe::tick(button);
    QVERIFY(nextTick(button));
    QVERIFY(XPButtonProbe::timerOn(button));
    QVERIFY(XPButtonProbe::IsHot(button));
    QCOMPARE(leaves.count(), 0);
    button.setEnabled(true);
    // The overdue MouseLeaves comes with the first tick after enabling, since the hot flag was
    // still set.
    QTRY_COMPARE(leaves.count(), 1);
}

// A handler may open a modal dialog, which runs its own event loop. If the timer kept ticking
// there, the hover check could re-enter itself while MouseEnters is still being handled.
void TestXPButton::hoverTicksNeverNest()
{
    XPButton& button = makeButton();
    int handlers = 0;
    bool timerOffInside = false;
    QObject::connect(&button, &XPButton::MouseEnters, [&] {
        ++handlers;
        timerOffInside = !XPButtonProbe::timerOn(button);
        QEventLoop modal;
        // At 50 ms a tick, 300 ms would leave time for about six ticks inside the handler if the
        // timer were not off.
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
    });
    QCursor::setPos(button.mapToGlobal(QPoint(W / 2, H / 2)));
    QTRY_COMPARE(handlers, 1);
    QVERIFY(timerOffInside);
    // The timer must resume once the handler has returned. Otherwise the button would never notice
    // the pointer leaving.
    QTRY_VERIFY(XPButtonProbe::timerOn(button));
    QCOMPARE(handlers, 1);
}

void TestXPButton::hoverSleepsOnlyWhenNoTickCanChangeAnything_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<Change>("press");
    QTest::addColumn<bool>("sleeps");

    // Calls nothing, but gives the rows without a press a function to run, so the test body needs
    // no special case.
    const Change none = [](XPButton&) {
    };
    const Change left = [](XPButton& button) {
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    };
    const Change space = [](XPButton& button) {
        QTest::keyPress(&button, Qt::Key_Space);
    };
    QTest::newRow("pointer away, cold") << Away << none << true;
    // The button is cold here as well, yet the timer must go on: the pointer is already within the
    // program's window. Only a pointer outside it, with nothing hot or pressed, lets the timer
    // sleep.
    QTest::newRow("pointer over the window") << OverTheWindow << none << false;
    QTest::newRow("pointer over the button, hot") << OverTheButton << none << false;
    QTest::newRow("left pressed with the pointer away") << Away << left << false;
    QTest::newRow("space held with the pointer away") << Away << space << false;
}

// The press comes after the pointer has gone, so a sleeping timer has to wake for it.
void TestXPButton::hoverSleepsOnlyWhenNoTickCanChangeAnything()
{
    QFETCH(QPoint, pointer);
    QFETCH(Change, press);
    QFETCH(bool, sleeps);

    XPButton& button = makeButton();
    button.setFocus();
    QTRY_VERIFY(button.hasFocus());
    // Connected before the cursor moves, so that a tick soon after the move is not missed.
    QSignalSpy looked(&XPButtonProbe::timer(button), &xpbutton::WakeableTimer::timeout);
    QCursor::setPos(m_window->mapToGlobal(pointer));
    // The hover check has seen the pointer there: it ticked since, or it sleeps.
    QTRY_VERIFY(!looked.isEmpty() || XPButtonProbe::timerAsleep(button));
    press(button);
    // Waits because going to sleep may take another tick. The check after the silent period then
    // makes sure that the state lasted.
    QTRY_COMPARE(XPButtonProbe::timerAsleep(button), sleeps);
    QSignalSpy ticks(&XPButtonProbe::timer(button), &xpbutton::WakeableTimer::timeout);
    // A sleeping timer must stay silent this long; an awake one ticks every 50 ms.
    const bool ticked = QTest::qWaitFor([&] { return !ticks.isEmpty(); }, 300);
    QCOMPARE(XPButtonProbe::timerAsleep(button), sleeps);
    QCOMPARE(ticked, !sleeps);
    QVERIFY(XPButtonProbe::timerOn(button)); // on as the properties set it, asleep or not
}

// The window-level counterpart of aWakeTicksAtOnce: nothing but the cursor's return may wake the
// timer, and the entry must then be reported with the same position and look as without the sleep.
void TestXPButton::hoverWakesWhenThePointerComesBack()
{
    XPButton& button = makeButton();
    QSignalSpy enters(&button, &XPButton::MouseEnters);
    // Away lies outside the program's window, the one pointer position of the three at which a
    // cold button's timer goes to sleep.
    QCursor::setPos(m_window->mapToGlobal(Away));
    QTRY_VERIFY(XPButtonProbe::timerAsleep(button));
    const QPoint over = m_window->mapToGlobal(OverTheButton);
    QCursor::setPos(over);
    QTRY_COMPARE(enters.count(), 1);
    QVERIFY(XPButtonProbe::IsHot(button));
    QCOMPARE(enters.at(0).at(0).toInt(), over.x());
    QCOMPARE(enters.at(0).at(1).toInt(), over.y());
    QCOMPARE(pixel(button, 64, 1), Styles[0].hot[0]);
    QVERIFY(!XPButtonProbe::timerAsleep(button));
}

// Woken, the timer looks at once, not only an interval later: a pointer that passes over the
// button for less than that is seen too. With a minute's interval, a tick soon after is the wake's.
void TestXPButton::aWakeTicksAtOnce()
{
    // Independent of any button, and nothing ties it to m_window, which receives the event below.
    // The Enter event is noticed wherever in the program it is delivered.
    xpbutton::WakeableTimer timer(60000);
    timer.start();
    timer.sleep();
    QVERIFY(timer.isAsleep());
    QSignalSpy ticks(&timer, &xpbutton::WakeableTimer::timeout);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(!timer.isAsleep());
    // The spy's wait succeeds only for a signal that arrives during it. The wake must therefore
    // schedule the tick through the event loop; a tick emitted inside sendEvent would be over
    // before the wait began and fail here.
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ticks.count(), 1);
}

// The rows set out the precedence: disabled beats everything, then pressed, then hot, then
// focused. The dots need focus and a button that is not hot, so "hot and focused" has the hot
// bevel without dots, while "pressed and focused" keeps them.
void TestXPButton::redraw_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<Bevel>("bevel");
    QTest::addColumn<bool>("dots");
    for (int style = 1; style <= 3; ++style) {
        QTest::addRow("style %d normal", style)
            << style << true << false << false << false << Bevel::None << false;
        QTest::addRow("style %d hot", style)
            << style << true << false << true << false << Bevel::Hot << false;
        QTest::addRow("style %d hot and focused", style)
            << style << true << false << true << true << Bevel::Hot << false;
        QTest::addRow("style %d focused", style)
            << style << true << false << false << true << Bevel::Focused << true;
        QTest::addRow("style %d pressed", style)
            << style << true << true << true << false << Bevel::Pressed << false;
        QTest::addRow("style %d pressed and focused", style)
            << style << true << true << false << true << Bevel::Pressed << true;
        QTest::addRow("style %d disabled, hot and focused", style)
            << style << false << false << true << true << Bevel::None << false;
    }
}

// Background, border, bevel and focus dots of each style and state, read off the surface.
void TestXPButton::redraw()
{
    QFETCH(int, style);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, hot);
    QFETCH(bool, focused);
    QFETCH(Bevel, bevel);
    QFETCH(bool, dots);
    XPButton& button = makeButton();
    button.setColorStyle(style);
    button.setEnabled(enabled);
    // Forces the three flags and redraws, which allows combinations such as disabled with hot that
    // would otherwise need a sequence of input. It comes last, so the surface shows exactly these
    // flags.
    XPButtonProbe::show(button, pressed, hot, focused);

    const StyleTable& table = Styles[std::size_t(style - 1)];
    if (enabled) {
        QCOMPARE(pixel(button, W - 1, 0), pressed ? table.pressedStart : table.start);
        // The last row is not held to the end colour, only to being different from the first,
        // which shows that a gradient was drawn.
        QVERIFY(pixel(button, W - 1, H - 1) != pixel(button, W - 1, 0) || table.start == table.end);
        // The border's right column is W - 2 and its bottom row H - 2, here 127 and 55. The column
        // and row beyond them hold background only.
        for (const QPoint border : {QPoint(64, 0), QPoint(0, 29), QPoint(W - 2, 29), QPoint(64, H - 2)})
            QCOMPARE(pixel(button, border.x(), border.y()), table.border);
    } else {
        QCOMPARE(pixel(button, W - 1, 0), DisabledBackground);
        QCOMPARE(pixel(button, W - 1, H - 1), DisabledBackground);
        QCOMPARE(pixel(button, 64, 0), DisabledGrey);
        QCOMPARE(pixel(button, 0, 29), DisabledGrey);
        // A disabled button has one flat background, so the last column is the same colour in the
        // probes' rows too.
        for (const QPoint probe : BevelProbes)
            QCOMPARE(pixel(button, W - 1, probe.y()), DisabledBackground);
        QCOMPARE(pixel(button, 3, 2), DisabledBackground);
    }

    // A line the look leaves out shows the background of its row.
    const std::vector<Colour> lines = bevelLines(table, bevel);
    for (std::size_t line = 0; line < BevelProbes.size(); ++line) {
        const QPoint probe = BevelProbes[line];
        const Colour background = pixel(button, W - 1, probe.y());
        // With the pressed second style, lines has four entries: the probes of B1 to B4 must be
        // white, and those of B5 to B8 must equal the last column's pixel in their row.
        QCOMPARE(pixel(button, probe.x(), probe.y()), line < lines.size() ? lines[line] : background);
    }
    // (3, 2) is the first dot of the top row and (2, 4) the first of the left column. (4, 2) below
    // falls in the gap between two dots, so a solid line would fail.
    QCOMPARE(pixel(button, 3, 2) == Black, dots);
    QCOMPARE(pixel(button, 2, 4) == Black, dots);
    QVERIFY(pixel(button, 4, 2) != Black);
}

void TestXPButton::windowRegion_data()
{
    QTest::addColumn<int>("rounded");
    QTest::addColumn<bool>("cornerInside");
    QTest::newRow("rounded") << 5 << false;
    QTest::newRow("square at 0") << 0 << true;
}

// A rounding of 5 removes little: (0, 0) is out while its neighbour (1, 0) is in. The bounds are
// 128 x 56 for a 129 x 57 button, with or without rounding.
void TestXPButton::windowRegion()
{
    QFETCH(int, rounded);
    QFETCH(bool, cornerInside);
    XPButton& button = makeButton();
    button.setRoundedValue(rounded);
    // The border's pixels and what they enclose: the right column and the bottom row stay out.
    const QRegion mask = button.mask();
    for (const QPoint corner : {QPoint(0, 0), QPoint(W - 2, 0), QPoint(0, H - 2), QPoint(W - 2, H - 2)})
        QCOMPARE(mask.contains(corner), cornerInside);
    QVERIFY(mask.contains(QPoint(1, 0)));
    QVERIFY(mask.contains(QPoint(W - 3, H - 2)));
    QVERIFY(!mask.contains(QPoint(W - 1, H / 2)));
    QVERIFY(!mask.contains(QPoint(W / 2, H - 1)));
    QCOMPARE(mask.boundingRect(), QRect(0, 0, W - 1, H - 1));
}

void TestXPButton::sameAsTheReference_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QImage>("reference");
    QString error;
    const QList<gdireference::Case> cases = gdireference::load(gdireference::pixelFile(), error);
    // Ends here with the loader's message when the file gives no cases, so a missing file shows up
    // as an error and not as a test without rows.
    QVERIFY2(!cases.isEmpty(), qPrintable(error));
    int looks = 0;
    for (const gdireference::Case& look : cases)
        if (look.line.startsWith(QLatin1String("button "))) {
            QTest::newRow(qPrintable(look.line)) << look.line << look.pixels;
            ++looks;
        }
    QVERIFY2(looks > 0, "the reference holds no look of the button");
}

// Every look of every style, as the real platform draws the redraw's calls: the button's pixels
// inside its region, the form's white outside. Caption and icon stay out (fonts differ).
void TestXPButton::sameAsTheReference()
{
    QFETCH(QString, line);
    QFETCH(QImage, reference);
    // A line "button 2 hot 81 33 5" would mean style 2, the hot look, 81 x 33 pixels and a
    // rounding of 5. An unlisted look word leaves all flags false and gives the normal look.
    const QStringList words = line.split(u' '); // button STYLE LOOK W H R
    const QString look = words.at(2);
    XPButton& button = makeButton({words.at(3).toInt(), words.at(4).toInt()});
    button.setColorStyle(words.at(1).toInt());
    button.setRoundedValue(words.at(5).toInt());
    button.setFocusDottedRect(true);
    button.setEnabled(look != QLatin1String("disabled"));
    // The pressed reference includes the focus dots, as a press with the mouse also focuses, so
    // focused is passed as true for both looks.
    XPButtonProbe::show(button, look == QLatin1String("pressed"), look == QLatin1String("hot"),
                        look == QLatin1String("focused") || look == QLatin1String("pressed"));

    const QRegion region = button.mask();
    QImage ours(reference.size(), QImage::Format_RGB32);
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            ours.setPixel(x, y,
                          region.contains(QPoint(x, y)) ? button.surface().image().pixel(x, y) : 0xFFFFFFFFu);
    const gdireference::Difference difference = gdireference::difference(ours, reference);
    QVERIFY2(difference.pixels == 0, qPrintable(gdireference::described(difference, ours, reference)));
}

void TestXPButton::bareDrawingShowsOnlyDotsWhenHot()
{
    // Neither value has a table, so no background, border or bevel is drawn. The dots follow a
    // rule opposite to that of styles 1 to 3: they show when hot, and focus alone brings none.
    for (const int style : {0, 4}) {
        XPButton& button = makeButton();
        button.setColorStyle(style);
        // Clears what the default style drew in makeButton, so that the comparison with a white
        // image sees only the bare drawing.
        button.surface().Cls();
        XPButtonProbe::show(button, true, false, true);
        QCOMPARE(button.surface().image(), filled(W, H, 0xFFFFFFFF));
        QVERIFY(!button.mask().contains(QPoint(0, 0)));

        XPButtonProbe::show(button, false, true, false);
        const int dots = int(xpbutton::focusDots(W, H).size());
        QCOMPARE(blackPixels(button, QRect(0, 0, W, H)), dots);
        button.setFocusDottedRect(false);
        // Removes the dots from the step before, so a count of 0 means that this redraw drew none.
        button.surface().Cls();
        XPButtonProbe::show(button, false, true, false);
        QCOMPARE(blackPixels(button, QRect(0, 0, W, H)), 0);
    }
}

void TestXPButton::captionColourFollowsEnabled()
{
    XPButton& button = makeButton();
    button.setCaption(QStringLiteral("给我下载地址~"));
    button.setForeColor(0x0000FF);
    const auto allOf = [&](Colour colour) {
        const std::vector<Colour> ink = inkInside(button);
        // all_of is true for an empty range, so without this test a caption that was not printed
        // at all would pass. The exact match also requires text without smoothed edges, which
        // would add mixed colours.
        return !ink.empty() &&
               std::all_of(ink.begin(), ink.end(), [colour](Colour c) { return c == colour; });
    };
    QVERIFY(allOf(0x0000FF));
    button.setEnabled(false);
    QVERIFY(allOf(DisabledGrey));
    button.setEnabled(true);
    QVERIFY(allOf(0x0000FF));
}

void TestXPButton::iconPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("H 33: 16.5 - 8 ties to 8") << QSize(81, 33) << 1 << QPoint(5, 8);
    // 17.5 - 8 is 9.5 and goes up to 10, while the row before goes down from 8.5 to 8: halves
    // round to the even number.
    QTest::newRow("H 35") << QSize(81, 35) << 1 << QPoint(5, 10);
    // 81 - 16 - 5 is 60, so the icon keeps the same five pixels from the right edge as it does
    // from the left.
    QTest::newRow("right on W 81") << QSize(81, 33) << 2 << QPoint(60, 8);
}

// Through the layout alone, and as painted: a solid icon through an all-opaque mask.
void TestXPButton::iconPlacement()
{
    QFETCH(QSize, size);
    QFETCH(int, alignment);
    QFETCH(QPoint, expected);
    const auto at = xpbutton::iconPosition(size.width(), size.height(), 16, 16, alignment);
    QVERIFY(at.has_value());
    QCOMPARE(QPoint(at->x, at->y), expected);

    XPButton& button = makeButton(size);
    button.setIcon(platform::Picture(filled(16, 16, 0xFF00FF00)));
    // Black in the mask means that the icon's pixel is drawn, so an all-black mask lets the full
    // green square through.
    button.setIconMask(platform::Picture(filled(16, 16, 0xFF000000)));
    button.setIconAlignment(alignment);
    const QRect drawn(expected, QSize(16, 16));
    // The scan includes a frame one pixel wide around the icon, so an icon drawn too large or
    // moved by one pixel fails as well.
    for (int y = drawn.top() - 1; y <= drawn.bottom() + 1; ++y)
        for (int x = drawn.left() - 1; x <= drawn.right() + 1; ++x)
            QCOMPARE(pixel(button, x, y) == 0x00FF00, drawn.contains(x, y));

    // Only alignments 1 and 2 have a position. The numbers just outside yield no value, and the
    // control then draws no icon.
    QVERIFY(!xpbutton::iconPosition(81, 33, 16, 16, 0));
    QVERIFY(!xpbutton::iconPosition(81, 33, 16, 16, 3));
}

void TestXPButton::disabledIconIsTheGreyedMask()
{
    QImage mask = filled(16, 16, 0xFFFFFFFF);
    // A top row, a left column and a diagonal: an asymmetric figure that would show up a shift, a
    // cut-off first row or column, or a flip.
    for (int i = 0; i < 16; ++i) {
        mask.setPixel(i, 0, 0xFF000000); // the top row and left column too
        mask.setPixel(0, i, 0xFF000000);
        mask.setPixel(i, i, 0xFF000000);
    }
    const platform::Picture maskPicture(mask);
    XPButton& button = makeButton(QSize(81, 33));
    button.setIcon(platform::Picture(filled(16, 16, 0xFF00FF00)));
    button.setIconMask(maskPicture);
    button.setIconAlignment(2);
    button.setEnabled(false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(pixel(button, 60 + x, 8 + y), mask.pixel(x, y) == 0xFF000000 ? IconGrey : White);
    // The greying has to work on a copy. Were it to touch the stored mask, enabling the button
    // again would draw the icon through a damaged one.
    QCOMPARE(XPButtonProbe::imgMask(button).image(), mask);
    QCOMPARE(maskPicture.image(), mask);

    // With no alignment nothing is drawn, but the scratch copy is still refreshed and greyed.
    button.setIconAlignment(3);
    QCOMPARE(pixel(button, 60, 8), DisabledBackground);
    // The scratch picture still reports the original mask as its Picture while its image holds the
    // greyed pixels.
    QCOMPARE(XPButtonProbe::imgDis(button).Picture(), maskPicture);
    QCOMPARE(XPButtonProbe::imgDis(button).image().pixel(0, 0), platform::toQRgb(IconGrey));
}

void TestXPButton::iconNeedsBothPictures()
{
    XPButton& button = makeButton(QSize(81, 33));
    button.setIcon(platform::Picture(filled(16, 16, 0xFF00FF00)));
    // With the default left alignment the icon would cover (5, 8) to (20, 23), so (10, 16) lies
    // within it. Matching the last column's pixel in the same row shows that nothing was drawn
    // there.
    QCOMPARE(pixel(button, 10, 16), pixel(button, 80, 16));
    button.setEnabled(false);
    QCOMPARE(XPButtonProbe::imgDis(button).Picture().Handle(), std::uintptr_t(0));
    QCOMPARE(pixel(button, 10, 16), DisabledBackground);
}

void TestXPButton::captionPosition()
{
    // Sizes are in twips, 15 to a pixel, so 1215 x 495 is an 81 x 33 button. Centred, x is (1215 -
    // 600) / 2 = 307.5 and rounds to 308; y, at 108, lies above the plain middle of 127.5.
    const auto centred = xpbutton::captionPosition(1215, 495, 600, 240, 2);
    QVERIFY(centred.has_value());
    QCOMPARE(centred->x, 308);
    QCOMPARE(centred->y, 108);
    // Left-aligned text starts at 100 whatever its width, even when it is far wider than the
    // button. Right-aligned text keeps the same margin: 1215 - 600 - 100 = 515.
    QCOMPARE(xpbutton::captionPosition(1215, 495, 9999, 240, 0)->x, 100);
    QCOMPARE(xpbutton::captionPosition(1215, 495, 600, 240, 1)->x, 515);
    QVERIFY(!xpbutton::captionPosition(1215, 495, 600, 240, 3));
    QVERIFY(!xpbutton::captionPosition(1215, 495, 600, 240, -1));
}

void TestXPButton::captionOnTheSurface_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 0;
    QTest::newRow("right") << 1;
    QTest::newRow("centre") << 2;
}

// The printed marks lie in the text's box at the place the layout gives for the measured text.
void TestXPButton::captionOnTheSurface()
{
    QFETCH(int, alignment);
    const QString caption = QStringLiteral("XPButton1");
    XPButton& button = makeButton(QSize(81, 33)); // 1215 x 495 twips
    button.clearFocus();
    button.setCaption(caption);
    button.setCaptionAlignment(alignment);

    platform::Surface measure;
    // Measuring with the button's own font, in twips, makes the expected box follow whichever font
    // the machine really has instead of relying on fixed numbers.
    measure.setFont(button.FontType().toQFont());
    measure.setScaleMode(platform::Surface::Scale::Twips);
    const double Tw = measure.TextWidth(caption);
    const double Th = measure.TextHeight(caption);
    const auto at = xpbutton::captionPosition(1215, 495, Tw, Th, alignment);
    QVERIFY(at.has_value());
    // The layout answers in twips, so position and size are divided by 15. The position is rounded
    // half to even, and the size is cut down to whole pixels.
    const QRect box(platform::roundHalfEven(at->x / 15.0), platform::roundHalfEven(at->y / 15.0),
                    int(Tw / 15), int(Th / 15));
    const QRect ink = inkBounds(button);
    QVERIFY(!ink.isEmpty());
    QVERIFY(box.contains(ink));
    // Glyphs may start slightly to the right of their origin, so two pixels are allowed.
    // Containment alone would also accept text shifted to the right within its box.
    QVERIFY(ink.left() - box.left() <= 2);
}

void TestXPButton::captionOutsideTheAlignmentsPrintsNothing()
{
    XPButton& button = makeButton();
    button.setCaption(QStringLiteral("给我下载地址~"));
    QVERIFY(!inkInside(button).empty());
    button.setCaptionAlignment(3);
    QVERIFY(inkInside(button).empty());
    // The surface must be back in pixel units after a redraw, both when the caption is skipped, as
    // here, and when it is printed, as below. Otherwise later drawing in pixels would land in the
    // wrong place.
    QCOMPARE(button.surface().ScaleMode(), platform::Surface::Scale::Pixels);
    button.setCaptionAlignment(0);
    QCOMPARE(button.surface().ScaleMode(), platform::Surface::Scale::Pixels);
}

void TestXPButton::focusDots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    // Along the top, x runs 3, 5, ... 75, which is 37 dots. Down the left side, y runs 4, 6, ...
    // 28, which is 13.
    QTest::newRow("81 x 33") << QSize(81, 33) << 37 << 13;
    QTest::newRow("narrow: no top or bottom dots") << QSize(7, 33) << 0 << 13;
    QTest::newRow("low: no left or right dots") << QSize(81, 7) << 37 << 0;
    // The smallest size tried that has dots on all four sides, one each; a dimension of 7 already
    // loses a pair of sides.
    QTest::newRow("8 x 8") << QSize(8, 8) << 1 << 1;
}

void TestXPButton::focusDots()
{
    QFETCH(QSize, size);
    QFETCH(int, top);
    QFETCH(int, left);
    const std::vector<platform::POINT> dots = xpbutton::focusDots(size.width(), size.height());
    // The order is top, left, bottom, right, so the left dots start at index top and the last
    // bottom dot is at 2 * top + left - 1. The indices below depend on this order.
    QCOMPARE(int(dots.size()), 2 * top + 2 * left);
    if (top > 0) {
        QCOMPARE(dots.front().x, 3);
        QCOMPARE(dots.front().y, 2);
        QCOMPARE(dots[std::size_t(top - 1)].x, 3 + 2 * (top - 1));
        QCOMPARE(dots[std::size_t(2 * top + left - 1)].y, size.height() - 4);
    }
    if (left > 0) {
        QCOMPARE(dots[std::size_t(top)].x, 2);
        QCOMPARE(dots[std::size_t(top)].y, 4);
        QCOMPARE(dots.back().x, size.width() - 4);
        QCOMPARE(dots.back().y, 4 + 2 * (left - 1));
    }
}

void TestXPButton::focusDotsOnTheSurface()
{
    // Checks that the computed points reach the surface: the bottom row is 33 - 4 = 29 and the
    // right column 81 - 4 = 77. Each strip spans the full width or height, so a stray black pixel
    // in it changes the count.
    XPButton& button = makeButton(QSize(81, 33));
    XPButtonProbe::show(button, false, false, true);
    QCOMPARE(blackPixels(button, QRect(0, 2, 81, 1)), 37);
    QCOMPARE(blackPixels(button, QRect(0, 29, 81, 1)), 37);
    QCOMPARE(blackPixels(button, QRect(2, 0, 1, 33)), 13);
    QCOMPARE(blackPixels(button, QRect(77, 0, 1, 33)), 13);
    QCOMPARE(pixel(button, 75, 2), Black);
    QCOMPARE(pixel(button, 77, 28), Black);
}

void TestXPButton::restoreACaptionOnlyBag()
{
    XPButton button(nullptr, {true, QStringLiteral("XPButton7")});
    QSignalSpy notified(&button, &platform::UserControl::propertyChangeNotified);
    // The key is written in lower case on purpose, and the caption is still found: property names
    // match regardless of case.
    platform::PropertyBag bag = platform::PropertyBag::fromJson(R"({"caption":"作者博客"})");
    button.Load(bag);
    QCOMPARE(button.Caption(), QStringLiteral("作者博客"));
    QCOMPARE(button.ForeColor(), 0);
    QCOMPARE(button.ColorStyle(), 1);
    QVERIFY(button.FocusDottedRect());
    QVERIFY(button.Enabled());
    QCOMPARE(button.FontType(), (platform::Font{QStringLiteral("微软雅黑"), 9, 400, false, false, false, 0}));
    QCOMPARE(button.Icon().Handle(), std::uintptr_t(0));
    QCOMPARE(button.IconMask().Handle(), std::uintptr_t(0));
    QCOMPARE(button.RoundedValue(), 5);
    QCOMPARE(button.CaptionAlignment(), 2);
    QCOMPARE(button.IconAlignment(), 1);
    // One redraw for each of the eleven properties, whether its value came from the bag or is a
    // default.
    QCOMPARE(XPButtonProbe::redraws(button), 11);
    QStringList names;
    for (const QList<QVariant>& call : notified)
        names << call.at(0).toString();
    // Fixes the restore order as well as the set. Moving a property in Load changes the order in
    // which a listener hears about them.
    QCOMPARE(names,
             (QStringList{"Caption", "ForeColor", "ColorStyle", "FocusDottedRect", "Enabled", "FontType",
                          "Icon", "IconMask", "RoundedValue", "CaptionAlignment", "IconAlignment"}));
}

// A button restored without a caption does not fall back to its instance name, whereas InitNew
// does use that name for a new one.
void TestXPButton::restoreAnEmptyBag()
{
    XPButton button(nullptr, {true, QStringLiteral("XPButton7")});
    button.Load(platform::PropertyBag());
    QCOMPARE(button.Caption(), QString());
}

void TestXPButton::newInstance()
{
    XPButton button(nullptr, {false, QStringLiteral("XPButton3")});
    QVERIFY(!button.Enabled()); // nothing set yet
    QSignalSpy notified(&button, &platform::UserControl::propertyChangeNotified);
    button.InitNew();
    QCOMPARE(button.Caption(), QStringLiteral("XPButton3"));
    QVERIFY(button.Enabled());
    QCOMPARE(button.ColorStyle(), 1);
    QCOMPARE(button.RoundedValue(), 5);
    // One fewer than after Load, because InitNew does not assign FontType, as the loop below
    // confirms.
    QCOMPARE(XPButtonProbe::redraws(button), 10);
    QCOMPARE(notified.count(), 10);
    for (const QList<QVariant>& call : notified)
        QVERIFY(call.at(0).toString() != QStringLiteral("FontType"));
}

void TestXPButton::saveStoresOnlyWhatDiffers()
{
    XPButton button(nullptr, {false, QString()});
    button.InitNew();
    const QJsonObject empty = QJsonDocument::fromJson(button.Save().toJson()).object();
    // The size is stored even when it is the default. QJsonObject returns its keys sorted, and
    // capitals come before the underscore, which is why Caption leads the list further down.
    QCOMPARE(empty.keys(), (QStringList{"_ExtentX", "_ExtentY"}));
    // In twips: 81 x 15 = 1215 and 33 x 15 = 495, so a new button measures 81 x 33 pixels.
    QCOMPARE(empty.value("_ExtentX").toInt(), 1215);
    QCOMPARE(empty.value("_ExtentY").toInt(), 495);

    button.setCaption(QStringLiteral("给我下载地址~"));
    const QJsonObject saved = QJsonDocument::fromJson(button.Save().toJson()).object();
    QCOMPARE(saved.keys(), (QStringList{"Caption", "_ExtentX", "_ExtentY"}));
    QCOMPARE(saved.value("Caption").toString(), QStringLiteral("给我下载地址~"));
}

void TestXPButton::picturesAndFontRoundTrip()
{
    QImage icon = filled(16, 16, 0xFF123456);
    // A single differing pixel off the diagonal makes the comparison sensitive to position and not
    // only to colour.
    icon.setPixel(3, 4, 0xFF000000);
    const platform::Font font{QStringLiteral("宋体"), 12, 700, true, false, true, 134};
    XPButton original(nullptr, {false, QString()});
    original.InitNew();
    original.setIcon(platform::Picture(icon));
    original.setIconMask(platform::Picture(filled(16, 16, 0xFF000000)));
    original.setFontType(font);
    original.setForeColor(0x00FF0000);
    const QByteArray stored = original.Save().toJson();

    XPButton restored(nullptr, {false, QString()});
    restored.Load(platform::PropertyBag::fromJson(stored));
    QCOMPARE(restored.Icon().image(), icon);
    // The copies used for drawing are checked apart from the properties, because Load has to fill
    // both.
    QCOMPARE(XPButtonProbe::imgIcon(restored).image(), icon);
    QCOMPARE(XPButtonProbe::imgMask(restored).image(), filled(16, 16, 0xFF000000));
    QCOMPARE(restored.FontType(), font);
    QCOMPARE(restored.ForeColor(), 0x00FF0000);
    QCOMPARE(restored.size(), QSize(81, 33));
}

void TestXPButton::hoverTimerOnlyInRunMode()
{
    XPButton running(nullptr, {true, QString()});
    // Constructing a button is not enough: the timer starts when the properties are set, in Load,
    // and only if the first constructor value is true.
    QVERIFY(!XPButtonProbe::timerOn(running));
    running.Load(platform::PropertyBag());
    QVERIFY(XPButtonProbe::timerOn(running));

    XPButton designed(nullptr, {false, QString()});
    designed.Load(platform::PropertyBag());
    QVERIFY(!XPButtonProbe::timerOn(designed));
    designed.InitNew();
    QVERIFY(!XPButtonProbe::timerOn(designed));
}

// Each unusable value falls back on its own, without stopping the restore or affecting its
// neighbours. 1e30 is a number but does not fit RoundedValue, so the default of 5 applies there as
// well.
void TestXPButton::wrongTypesRestoreDefaults()
{
    const QByteArray json = R"({"Caption":{"x":1},"ForeColor":"red","ColorStyle":[2],"FocusDottedRect":"no",
        "Enabled":{"a":1},"FontType":5,"Icon":"picture","IconMask":{"PNG":"not a png"},
        "RoundedValue":1e30,"CaptionAlignment":null,"IconAlignment":true})";
    XPButton button(nullptr, {false, QString()});
    button.Load(platform::PropertyBag::fromJson(json));
    QCOMPARE(button.Caption(), QString());
    QCOMPARE(button.ForeColor(), 0);
    QCOMPARE(button.ColorStyle(), 1);
    QVERIFY(button.FocusDottedRect());
    QVERIFY(button.Enabled());
    QCOMPARE(button.FontType().Name, QStringLiteral("微软雅黑"));
    QCOMPARE(button.Icon().Handle(), std::uintptr_t(0));
    QCOMPARE(button.IconMask().Handle(), std::uintptr_t(0));
    QCOMPARE(button.RoundedValue(), 5);
    QCOMPARE(button.CaptionAlignment(), 2);
    QCOMPARE(button.IconAlignment(), -1); // a boolean converts: true is -1
}

void TestXPButton::terminateClearsWithoutRedraw()
{
    XPButton& button = makeButton();
    // Sets all three flags first, so that each check below observes a real change and not a flag
    // that was already down.
    XPButtonProbe::show(button, true, true, true);
    Recorder recorder(button);
    const int redraws = XPButtonProbe::redraws(button);
    button.Terminate();
    QVERIFY(!XPButtonProbe::timerOn(button));
    QVERIFY(!XPButtonProbe::IsPressed(button));
    QVERIFY(!XPButtonProbe::IsHot(button));
    QVERIFY(!XPButtonProbe::HasFocus(button));
    // Terminate leaves the surface cleared to its back colour. A redraw afterwards would paint the
    // button again, so the counter must not move.
    QCOMPARE(XPButtonProbe::redraws(button), redraws);
    QCOMPARE(button.surface().image(), filled(W, H, platform::toQRgb(button.surface().BackColor())));
    // The button was hot, but clearing that flag here must not raise MouseLeaves, nor may the
    // cleared press raise MouseUp.
    QVERIFY(recorder.events.isEmpty());
}

void TestXPButton::redrawsStopOnceShown()
{
    XPButton& button = makeButton();
    QTest::qWait(300); // time for the redraws that showing it asks for, and for a cycle to start
    // Compares two readings instead of expecting a fixed number, since how many redraws showing
    // the window causes is not specified. A redraw that triggers another one would keep the count
    // rising.
    const int settled = XPButtonProbe::redraws(button);
    QTest::qWait(300); // a cycle would redraw again within this time
    QCOMPARE(XPButtonProbe::redraws(button), settled);
}

// The test class is declared in a source file, so the code moc generates for its Q_OBJECT has to
// be included at the end, after the class is complete.
QTEST_MAIN(TestXPButton)
#include "tst_xpbutton.moc"
