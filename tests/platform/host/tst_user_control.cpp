/*
 * Drives a host control with synthetic window input and checks which notifications reach it, in
 * what order and with what arguments. Recorder overrides the control's handlers and appends one
 * text entry per call to its log; the tests filter that log by name and compare it with an
 * expected list. Form places a Recorder in a real, active window, and mouse and key events are
 * sent to the window's handle, so Qt's own routing, focus and mouse capture take part. Presents
 * are counted apart from the log, which lets the paint tests tell showing stored pixels from
 * asking the control to draw again. The remaining tests cover ambient values, fonts, loading and
 * saving a property bag, and termination.
 */
#include "platform/host/Font.h"
#include "platform/host/PropertyBag.h"
#include "platform/host/UserControl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace platform;

namespace {

// A control that writes down every notification it gets, with its arguments, in order.
class Recorder : public UserControl {
public:
    using UserControl::UserControl;

    // One entry per notification: the name first, then the arguments, separated by single blanks.
    // The filters below cut entries at those blanks, so a new entry must keep this shape.
    QStringList log;
    int presents = 0;
    // Optional hooks that run inside the handler, after its entry is logged. An empty one is
    // skipped.
    std::function<void(Recorder&)> onPaint;
    std::function<void(PropertyBag&)> onWrite;
    // What the control saw at the moment ReadProperties arrived, kept so that a test can tell a
    // size set before reading from one set afterwards.
    QSize sizeWhenRead;
    QString captionWhenRead;

    // The anchor and the word boundary make the whole first word count: "Click" finds "Click" but
    // not "DblClick", and "MouseDown" finds "MouseDown 1 0 30 12". The name goes into the pattern
    // unescaped, so it must be a plain word.
    int count(const QString& name) const { return log.filter(QRegularExpression('^' + name + "\\b")).size(); }

protected:
    void UserControl_Click() override { log << QStringLiteral("Click"); }
    void UserControl_DblClick() override { log << QStringLiteral("DblClick"); }
    void UserControl_GotFocus() override { log << QStringLiteral("GotFocus"); }
    void UserControl_LostFocus() override { log << QStringLiteral("LostFocus"); }
    // The arguments come by reference, so a handler could change them; the recorder only reads
    // them.
    void UserControl_KeyDown(std::int16_t& keyCode, std::int16_t& shift) override
    {
        log << QStringLiteral("KeyDown %1 %2").arg(keyCode).arg(shift);
    }
    void UserControl_KeyPress(std::int16_t& keyAscii) override
    {
        log << QStringLiteral("KeyPress %1").arg(keyAscii);
    }
    void UserControl_KeyUp(std::int16_t& keyCode, std::int16_t& shift) override
    {
        log << QStringLiteral("KeyUp %1 %2").arg(keyCode).arg(shift);
    }
    void UserControl_MouseDown(std::int16_t& button, std::int16_t& shift, float& x, float& y) override
    {
        log << mouse(QStringLiteral("MouseDown"), button, shift, x, y);
    }
    void UserControl_MouseMove(std::int16_t& button, std::int16_t& shift, float& x, float& y) override
    {
        log << mouse(QStringLiteral("MouseMove"), button, shift, x, y);
    }
    void UserControl_MouseUp(std::int16_t& button, std::int16_t& shift, float& x, float& y) override
    {
        log << mouse(QStringLiteral("MouseUp"), button, shift, x, y);
    }
    void UserControl_Paint() override
    {
        log << QStringLiteral("Paint");
        if (onPaint)
            onPaint(*this);
    }
    void UserControl_Terminate() override { log << QStringLiteral("Terminate"); }
    void UserControl_InitProperties() override { log << QStringLiteral("InitProperties"); }
    void UserControl_ReadProperties(const PropertyBag& bag) override
    {
        log << QStringLiteral("ReadProperties");
        sizeWhenRead = size();
        captionWhenRead = toText(bag.ReadProperty(QStringLiteral("Caption"), QString()), QString());
    }
    void UserControl_WriteProperties(PropertyBag& bag) override
    {
        log << QStringLiteral("WriteProperties");
        if (onWrite)
            onWrite(bag);
    }

    // Counts presents, which must not turn into Paint notifications.
    void paintEvent(QPaintEvent* event) override
    {
        // Counted here and not logged, so that exact log comparisons don't depend on how often the
        // window system asks for a present.
        ++presents;
        UserControl::paintEvent(event);
    }

private:
    static QString mouse(const QString& name, int button, int shift, float x, float y)
    {
        // Floats are formatted in the short general form, so a whole coordinate has no decimals:
        // 30.0 becomes "30" and -5.0 becomes "-5". The expected strings rely on that.
        return QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(button).arg(shift).arg(x).arg(y);
    }
};

// The entries of a log whose notification is one of `names`.
QStringList only(const QStringList& log, const QStringList& names)
{
    // Compares the complete first word, unlike a substring filter, and keeps the order of the log.
    // An entry without arguments is its own first word.
    QStringList kept;
    for (const QString& entry : log)
        if (names.contains(entry.section(' ', 0, 0)))
            kept << entry;
    return kept;
}

// Comparing against this whole group also catches stray entries, such as a move nobody asked for.
const QStringList MouseNotifications{"MouseDown", "MouseMove", "MouseUp", "Click", "DblClick"};
const QStringList KeyNotifications{"KeyDown", "KeyPress", "KeyUp"};
const QStringList FocusNotifications{"GotFocus", "LostFocus"};

// QTest sends the modifier keys themselves too; the entries for those are left out.
QStringList keysBesidesModifiers(const QStringList& log)
{
    // Key codes 16, 17 and 18 are dropped from KeyDown and KeyUp only. The number in a KeyPress
    // entry is a character and not a key code, so those entries stay whatever their value.
    QStringList kept;
    for (const QString& entry : only(log, KeyNotifications)) {
        const QString code = entry.section(' ', 1, 1);
        if (entry.startsWith(QStringLiteral("KeyPress")) ||
            (code != QLatin1String("16") && code != QLatin1String("17") && code != QLatin1String("18")))
            kept << entry;
    }
    return kept;
}

// An active window with a push button ahead of the control in the focus chain. Input goes through
// the window, as the window system delivers it.
struct Form {
    // Must be declared first: the two children are created with it as their parent, and it deletes
    // them when the Form goes. Creating the button before the control is also what puts it earlier
    // in the tab order.
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    Recorder* control = new Recorder(&window, {true, QStringLiteral("XPButton1")});

    Form()
    {
        // The control covers x 20 to 100 and y 20 to 52 of the window, the button x 10 to 89 and y
        // 70 to 93. They don't overlap, and the release tests depend on these exact edges.
        window.setGeometry(100, 100, 240, 120);
        before->setGeometry(10, 70, 80, 24);
        control->setGeometry(20, 20, 81, 33);
    }

    // Returns false if the window isn't active and exposed in time, so callers verify the result
    // before sending input. Keyboard focus in particular needs the active window.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window) && QTest::qWaitForWindowExposed(&window);
    }

    // Null until the native window exists, so call show() before using it.
    QWindow* handle() const { return window.windowHandle(); }
    // A point of the control in the window's coordinates.
    QPoint at(QPoint local) const { return control->mapTo(&window, local); }

    // Brings the pointer over the control with no button held and forgets what that told it, so
    // that a test sees only what its own input causes.
    void pointAt(QPoint local)
    {
        QTest::mouseMove(handle(), at(local));
        // This empties the whole log, including the Paint and focus entries that came from showing
        // the window.
        control->log.clear();
    }
};

// The ways a test can make the control present itself, one per row of the paint table.
enum class PaintCause { Update, Repaint, Mask, SurfaceDrawing, Grab, Resize };

} // namespace

// Lets the enum be a column type in a QTest table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PaintCause)

// The host of an owner-drawn control: window input and lost pixels as its notifications, and what
// its container offers it.
class TestUserControl : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test and first calls the slot of the same name ending in
    // _data to fill its table. The column names there must match the QFETCH names.
    void mouseButtonsAndClick_data();
    void mouseButtonsAndClick();
    void releasePositionDecidesTheClick_data();
    void releasePositionDecidesTheClick();
    void mouseMoveCarriesTheHeldButtons();
    void mouseMoveWithNoButtonHeld_data();
    void mouseMoveWithNoButtonHeld();
    void doubleClickIsNotASecondClick();
    void keys_data();
    void keys();
    void autoRepeatRepeatsKeyDownButNotKeyUp();
    void focusByTabAndByClick();
    void paintOnlyWhenPixelsAreLost_data();
    void paintOnlyWhenPixelsAreLost();
    void maskChangeInPaintStartsNoCycle();
    void surfaceIsPresented();
    void containerFacilities();
    void loadSizesTheControlBeforeReading_data();
    void loadSizesTheControlBeforeReading();
    void saveStoresTheExtentAndTheControlsProperties();
    void terminateRunsOnce();
};

void TestUserControl::mouseButtonsAndClick_data()
{
    QTest::addColumn<Qt::MouseButton>("qtButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("expected");

    // The first number is the button (left 1, right 2, middle 4), the second the modifiers, then
    // the position. Only the left button's release is followed by a Click.
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers()
                          << QStringList{"MouseDown 1 0 30 12", "MouseUp 1 0 30 12", "Click"};
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers()
                           << QStringList{"MouseDown 2 0 30 12", "MouseUp 2 0 30 12"};
    QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers()
                            << QStringList{"MouseDown 4 0 30 12", "MouseUp 4 0 30 12"};
    // A table cell must have exactly the column's type, so a lone modifier is wrapped in the flags
    // type. Modifiers joined with | already have it.
    QTest::newRow("left with shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << QStringList{"MouseDown 1 1 30 12", "MouseUp 1 1 30 12", "Click"};
    QTest::newRow("right with ctrl") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << QStringList{"MouseDown 2 2 30 12", "MouseUp 2 2 30 12"};
    // Shift 1, ctrl 2 and alt 4 add up to 7.
    QTest::newRow("left with all three")
        << Qt::LeftButton << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)
        << QStringList{"MouseDown 1 7 30 12", "MouseUp 1 7 30 12", "Click"};
}

void TestUserControl::mouseButtonsAndClick()
{
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, expected);

    Form form;
    QVERIFY(form.show());
    // The pointer is brought there first because the comparison below includes MouseMove; a move
    // caused by the click's own arrival would spoil the exact list.
    form.pointAt({30, 12});
    // Sent at (50, 32) of the window, since the control starts at (20, 20). The expected (30, 12)
    // shows that handlers get positions in the control's own coordinates.
    QTest::mouseClick(form.handle(), qtButton, modifiers, form.at({30, 12}));
    QCOMPARE(only(form.control->log, MouseNotifications), expected);
}

// The press is always at (10, 5) of the control; the button is let go at `release`.
void TestUserControl::releasePositionDecidesTheClick_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("click");
    // The control is 81 by 33 pixels, so x runs from 0 to 80 and y from 0 to 32. (80, 32) is the
    // last point that still clicks; x 81 and y 33 are the first ones outside.
    QTest::newRow("where it was pressed") << QPoint(10, 5) << true;
    QTest::newRow("elsewhere inside") << QPoint(70, 30) << true;
    QTest::newRow("last pixel inside") << QPoint(80, 32) << true;
    QTest::newRow("just right of it") << QPoint(81, 5) << false;
    QTest::newRow("just below it") << QPoint(10, 33) << false;
    QTest::newRow("left of it") << QPoint(-5, 5) << false;
    // Window position (40, 80), which lies within the push button. The release still belongs to
    // the control where the press began.
    QTest::newRow("on the other button") << QPoint(20, 60) << false;
}

void TestUserControl::releasePositionDecidesTheClick()
{
    QFETCH(QPoint, release);
    QFETCH(bool, click);

    Form form;
    QVERIFY(form.show());
    QTest::mousePress(form.handle(), Qt::LeftButton, {}, form.at({10, 5}));
    QTest::mouseMove(form.handle(), form.at(release));
    QTest::mouseRelease(form.handle(), Qt::LeftButton, {}, form.at(release));

    // MouseUp is expected for every row, even outside the control, because Qt keeps sending the
    // mouse to the widget that was pressed. Its position stays relative to the control and may be
    // negative, as in "MouseUp 1 0 -5 5".
    QStringList expected{"MouseDown 1 0 10 5",
                         QStringLiteral("MouseUp 1 0 %1 %2").arg(release.x()).arg(release.y())};
    if (click)
        expected << QStringLiteral("Click");
    QCOMPARE(only(form.control->log, {"MouseDown", "MouseUp", "Click"}), expected);
    QCOMPARE(only(form.control->log, {"Click"}).size(), click ? 1 : 0);
}

// Looks at the last move only, since more than one may be delivered on the way.
void TestUserControl::mouseMoveCarriesTheHeldButtons()
{
    Form form;
    QVERIFY(form.show());
    QTest::mousePress(form.handle(), Qt::RightButton, Qt::ShiftModifier, form.at({5, 5}));
    QTest::mouseMove(form.handle(), form.at({40, 20}));
    QTest::mouseRelease(form.handle(), Qt::RightButton, Qt::ShiftModifier, form.at({40, 20}));
    const QStringList moves = only(form.control->log, {"MouseMove"});
    QVERIFY(!moves.isEmpty());
    QCOMPARE(moves.last().section(' ', 1, 1), QStringLiteral("2"));
    // Fields 3 and onward are x and y. Field 2, the modifiers, is left unchecked because
    // QTest::mouseMove has no parameter for them.
    QCOMPARE(moves.last().section(' ', 3), QStringLiteral("40 20"));
}

void TestUserControl::mouseMoveWithNoButtonHeld_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("move");
    // The button field is 0 when nothing is held, while the modifiers still count: ctrl 2 and alt
    // 4 give 6.
    QTest::newRow("no modifier") << Qt::KeyboardModifiers() << "MouseMove 0 0 40 20";
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "MouseMove 0 1 40 20";
    QTest::newRow("ctrl and alt") << (Qt::ControlModifier | Qt::AltModifier) << "MouseMove 0 6 40 20";
}

// A move elsewhere in the window is not the control's.
void TestUserControl::mouseMoveWithNoButtonHeld()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, move);

    Form form;
    QVERIFY(form.show());
    // Uses mouseEvent directly because it can carry modifiers on a move. This first move ends over
    // the push button and must leave no mouse entry in the control's log.
    QTest::mouseEvent(QTest::MouseMove, form.handle(), Qt::NoButton, modifiers,
                      form.before->mapTo(&form.window, QPoint(5, 5)));
    QVERIFY(only(form.control->log, MouseNotifications).isEmpty());
    // Entering the control and moving within it arrive together here, yet exactly one MouseMove is
    // expected.
    QTest::mouseEvent(QTest::MouseMove, form.handle(), Qt::NoButton, modifiers, form.at({40, 20}));
    QCOMPARE(only(form.control->log, MouseNotifications), QStringList{move});
}

// Of the two presses only the first is logged as MouseDown, and of the two releases only the first
// is followed by Click. Code reacting to Click therefore acts once per double click.
void TestUserControl::doubleClickIsNotASecondClick()
{
    Form form;
    QVERIFY(form.show());
    form.pointAt({15, 10});
    QTest::mouseDClick(form.handle(), Qt::LeftButton, {}, form.at({15, 10}));

    // The second press is the double click itself.
    QCOMPARE(
        only(form.control->log, MouseNotifications),
        (QStringList{"MouseDown 1 0 15 10", "MouseUp 1 0 15 10", "Click", "DblClick", "MouseUp 1 0 15 10"}));
}

void TestUserControl::keys_data()
{
    // KeyDown and KeyUp take their code from the key, KeyPress from the text. The press and the
    // release have separate expected lists because they are checked separately.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("down");
    QTest::addColumn<QStringList>("up");

    const Qt::KeyboardModifiers none;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << none << QStringList{"KeyDown 32 0", "KeyPress 32"}
                           << QStringList{"KeyUp 32 0"};
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << none
                            << QStringList{"KeyDown 13 0", "KeyPress 13"} << QStringList{"KeyUp 13 0"};
    // The keypad modifier marks where the key is and isn't part of the shift argument, which stays
    // 0. Enter on the keypad has the same code as Return.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QStringList{"KeyDown 13 0", "KeyPress 13"} << QStringList{"KeyUp 13 0"};
    // The key code is 65 with or without shift; only the character differs, 97 for "a" and 65 for
    // "A".
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << QStringList{"KeyDown 65 0", "KeyPress 97"}
                            << QStringList{"KeyUp 65 0"};
    QTest::newRow("shifted letter") << int(Qt::Key_A) << "A" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                    << QStringList{"KeyDown 65 1", "KeyPress 65"}
                                    << QStringList{"KeyUp 65 1"};
    QTest::newRow("digit") << int(Qt::Key_0) << "0" << none << QStringList{"KeyDown 48 0", "KeyPress 48"}
                           << QStringList{"KeyUp 48 0"};
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << none
                            << QStringList{"KeyDown 27 0", "KeyPress 27"} << QStringList{"KeyUp 27 0"};
    // Empty text means no KeyPress at all, not a KeyPress with 0.
    QTest::newRow("F1 has no character")
        << int(Qt::Key_F1) << "" << none << QStringList{"KeyDown 112 0"} << QStringList{"KeyUp 112 0"};
    QTest::newRow("ctrl F1") << int(Qt::Key_F1) << "" << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << QStringList{"KeyDown 112 2"} << QStringList{"KeyUp 112 2"};
    QTest::newRow("alt left") << int(Qt::Key_Left) << "" << Qt::KeyboardModifiers(Qt::AltModifier)
                              << QStringList{"KeyDown 37 4"} << QStringList{"KeyUp 37 4"};
    QTest::newRow("shift ctrl alt F5")
        << int(Qt::Key_F5) << "" << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)
        << QStringList{"KeyDown 116 7"} << QStringList{"KeyUp 116 7"};
    // Here the keypad modifier does change the key code: 101 for the 5, where the main row's
    // digits use their character codes, such as 48 for 0. The character is 53 either way.
    QTest::newRow("keypad digit") << int(Qt::Key_5) << "5" << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QStringList{"KeyDown 101 0", "KeyPress 53"}
                                  << QStringList{"KeyUp 101 0"};
    QTest::newRow("shifted punctuation")
        << int(Qt::Key_Colon) << ":" << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QStringList{"KeyDown 186 1", "KeyPress 58"} << QStringList{"KeyUp 186 1"};
    // A key without a code of its own still notifies, with code 0, so the press and release remain
    // paired.
    QTest::newRow("unmapped key") << int(Qt::Key_Eject) << "" << none << QStringList{"KeyDown 0 0"}
                                  << QStringList{"KeyUp 0 0"};
}

// The text is given as the window system gives it with the key.
void TestUserControl::keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, down);
    QFETCH(QStringList, up);

    Form form;
    QVERIFY(form.show());
    // Keys sent to the window go to its focus widget. Focus may arrive later than the call, hence
    // the retrying check.
    form.control->setFocus();
    QTRY_VERIFY(form.control->hasFocus());

    QTest::sendKeyEvent(QTest::Press, form.handle(), Qt::Key(key), text, modifiers);
    QCOMPARE(keysBesidesModifiers(form.control->log), down);
    // Cleared between the halves, so that the second comparison sees only what the release caused.
    form.control->log.clear();
    QTest::sendKeyEvent(QTest::Release, form.handle(), Qt::Key(key), text, modifiers);
    QCOMPARE(keysBesidesModifiers(form.control->log), up);
}

// The last argument of simulateEvent marks a repeat. One real press and two repeated ones give
// three KeyDown and KeyPress pairs; the two repeated releases must vanish, which leaves a single
// KeyUp from the real release.
void TestUserControl::autoRepeatRepeatsKeyDownButNotKeyUp()
{
    Form form;
    QVERIFY(form.show());
    form.control->setFocus();
    QTRY_VERIFY(form.control->hasFocus());

    // A held key arrives as pairs of repeated release and press, then the real release.
    QTest::simulateEvent(form.handle(), true, Qt::Key_Space, {}, QStringLiteral(" "), false);
    for (int i = 0; i < 2; ++i) {
        QTest::simulateEvent(form.handle(), false, Qt::Key_Space, {}, QStringLiteral(" "), true);
        QTest::simulateEvent(form.handle(), true, Qt::Key_Space, {}, QStringLiteral(" "), true);
    }
    QTest::simulateEvent(form.handle(), false, Qt::Key_Space, {}, QStringLiteral(" "), false);

    QCOMPARE(only(form.control->log, KeyNotifications),
             (QStringList{"KeyDown 32 0", "KeyPress 32", "KeyDown 32 0", "KeyPress 32", "KeyDown 32 0",
                          "KeyPress 32", "KeyUp 32 0"}));
}

void TestUserControl::focusByTabAndByClick()
{
    Form form;
    QVERIFY(form.show());
    form.before->setFocus();
    QTRY_VERIFY(form.before->hasFocus());
    // Showing the window must not have given the control focus. The lists below are cumulative, as
    // the log isn't cleared in between, so they need this empty start.
    QVERIFY(only(form.control->log, FocusNotifications).isEmpty());

    QTest::keyClick(form.handle(), Qt::Key_Tab);
    QVERIFY(form.control->hasFocus());
    QCOMPARE(only(form.control->log, FocusNotifications), QStringList{"GotFocus"});

    // Clicking the button takes the focus away, which adds LostFocus to the earlier GotFocus.
    QTest::mouseClick(form.handle(), Qt::LeftButton, {}, form.before->mapTo(&form.window, QPoint(5, 5)));
    QVERIFY(form.before->hasFocus());
    QCOMPARE(only(form.control->log, FocusNotifications), (QStringList{"GotFocus", "LostFocus"}));

    // The focus comes with the press, before the control hears of it.
    QTest::mousePress(form.handle(), Qt::LeftButton, {}, form.at({40, 15}));
    QVERIFY(form.control->hasFocus());
    QTest::mouseRelease(form.handle(), Qt::LeftButton, {}, form.at({40, 15}));
    // MouseDown joins the filter so that its order relative to GotFocus is checked. The list is
    // copied first because the shared one is constant.
    const QStringList log = only(form.control->log, QStringList(FocusNotifications) << "MouseDown");
    QCOMPARE(log, (QStringList{"GotFocus", "LostFocus", "GotFocus", "MouseDown 1 0 40 15"}));
}

void TestUserControl::paintOnlyWhenPixelsAreLost_data()
{
    // `paints` is the number of Paint notifications beyond the first one that showing the window
    // causes. Only a resize costs pixels; the other causes present what the surface already holds.
    QTest::addColumn<PaintCause>("cause");
    QTest::addColumn<int>("paints");
    QTest::newRow("update") << PaintCause::Update << 0;
    QTest::newRow("repaint") << PaintCause::Repaint << 0;
    QTest::newRow("mask change") << PaintCause::Mask << 0;
    QTest::newRow("drawing on the surface") << PaintCause::SurfaceDrawing << 0;
    QTest::newRow("grab") << PaintCause::Grab << 0;
    QTest::newRow("resize") << PaintCause::Resize << 1;
}

void TestUserControl::paintOnlyWhenPixelsAreLost()
{
    QFETCH(PaintCause, cause);
    QFETCH(int, paints);

    Form form;
    Recorder& control = *form.control;
    // Nothing is painted before the window is shown, and showing it paints exactly once. That
    // fixes the baseline for the count at the end.
    QCOMPARE(control.count("Paint"), 0);
    QVERIFY(form.show());
    QTRY_VERIFY(control.presents > 0);
    QCOMPARE(control.count("Paint"), 1);

    const int presentsBefore = control.presents;
    switch (cause) {
    case PaintCause::Update:
        control.update();
        break;
    case PaintCause::Repaint:
        control.repaint();
        break;
    case PaintCause::Mask:
        // A growing mask, so that the newly shown part is presented.
        control.setMask(QRegion(0, 0, 20, 10));
        control.setMask(QRegion(0, 0, 60, 30, QRegion::Ellipse));
        break;
    case PaintCause::SurfaceDrawing:
        // No update() is called here, so the wait below also checks that drawing on the surface
        // asks for a present by itself.
        control.surface().PSet(1, 1, 0x000000FF);
        break;
    case PaintCause::Grab:
        control.grab();
        break;
    case PaintCause::Resize:
        control.resize(100, 40);
        break;
    }
    // Waiting for a new present comes first. Without it, the rows expecting no further Paint could
    // pass simply because the cause hadn't taken effect yet.
    QTRY_VERIFY(control.presents > presentsBefore);
    QCOMPARE(control.count("Paint"), 1 + paints);
}

// The control sets its window region from Paint, as the button does; the region's present must not
// come back as another Paint.
void TestUserControl::maskChangeInPaintStartsNoCycle()
{
    Form form;
    Recorder& control = *form.control;
    // Makes the region's width alternate between the full width and one pixel less: 81 on the
    // first Paint, then 89 after the resize to 90. A cycle can't hide behind a region equal to the
    // last one.
    int round = 0;
    control.onPaint = [&round](Recorder& self) {
        // A new region object each time, a little different each time.
        self.setMask(QRegion(0, 0, self.width() - round % 2, self.height(), QRegion::Ellipse));
        // Drawing from inside Paint asks for a present too, so both causes are covered at once.
        self.surface().Cls();
        ++round;
    };
    QVERIFY(form.show());
    QTRY_VERIFY(control.presents > 0);
    QTest::qWait(200); // time for the present the region asks for, and for a cycle to start
    const int settled = control.presents;
    QTest::qWait(200); // a cycle would present again within this time
    QCOMPARE(control.presents, settled);
    QCOMPARE(control.count("Paint"), 1);
    QVERIFY(!control.mask().isEmpty());

    // After the quiet period a real loss of pixels must still bring one Paint, and only one.
    control.resize(90, 40);
    QTRY_COMPARE(control.count("Paint"), 2);
    QTest::qWait(200); // time for a third Paint that must not come
    QCOMPARE(control.count("Paint"), 2);
    // The height is checked because the width depends on the round. 40 proves that the handler ran
    // with the new size.
    QCOMPARE(control.mask().boundingRect().height(), 40);
}

void TestUserControl::surfaceIsPresented()
{
    Form form;
    Recorder& control = *form.control;
    control.onPaint = [](Recorder& self) {
        // The lowest byte of a colour is red: 0x00FF0000 shows as pure blue and 0x000000FF as pure
        // red, as the pixel checks below confirm.
        self.surface().setBackColor(0x00FF0000);
        self.surface().Cls();
    };
    QVERIFY(form.show());
    QTRY_VERIFY(control.presents > 0);
    QCOMPARE(control.surface().image().size(), QSize(81, 33));

    control.surface().PSet(3, 4, 0x000000FF);
    // The grab goes through the control's own painting, so it shows the surface as presented: the
    // point at (3, 4) is red and its neighbour keeps the blue background.
    const QImage shown = control.grab().toImage();
    QCOMPARE(shown.size(), QSize(81, 33));
    QCOMPARE(shown.pixel(3, 4), qRgb(0xFF, 0, 0));
    QCOMPARE(shown.pixel(4, 4), qRgb(0, 0, 0xFF));

    control.resize(50, 20);
    // Two in total, one from showing and one from the resize; the point drawn and the grab added
    // none. The surface takes on the new size.
    QTRY_COMPARE(control.count("Paint"), 2);
    QCOMPARE(control.surface().image().size(), QSize(50, 20));
}

void TestUserControl::containerFacilities()
{
    Form form;
    Recorder& control = *form.control;
    // These are the values Form passes to the control's constructor.
    QCOMPARE(control.Ambient().UserMode, true);
    QCOMPARE(control.Ambient().DisplayName, QStringLiteral("XPButton1"));
    QCOMPARE(control.hWnd(), static_cast<QWidget*>(&control));

    // A control without a parent, in design mode. One constructed with no arguments at all is in
    // user mode.
    Recorder designed(nullptr, {false, QStringLiteral("XPButton2")});
    QCOMPARE(designed.Ambient().UserMode, false);
    QCOMPARE(designed.Ambient().DisplayName, QStringLiteral("XPButton2"));
    QCOMPARE(Recorder().Ambient().UserMode, true);

    // One signal per call, in call order, with the property's name as its argument.
    QSignalSpy changes(&control, &UserControl::propertyChangeNotified);
    control.PropertyChanged(QStringLiteral("Caption"));
    control.PropertyChanged(QStringLiteral("Enabled"));
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("Caption"));
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("Enabled"));

    // 12 points, weight 700, italic and underlined but not struck out. The font must come back
    // equal from the control and also reach the surface that draws with it.
    const Font font{QStringLiteral("DejaVu Serif"), 12, 700, true, true, false, 0};
    control.setControlFont(font);
    QCOMPARE(control.Font(), font);
    const QFont drawn = control.surface().Font();
    QCOMPARE(drawn.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(drawn.pointSizeF(), 12.0);
    QCOMPARE(drawn.weight(), QFont::Bold);
    QVERIFY(drawn.italic());
    QVERIFY(drawn.underline());
    QVERIFY(!drawn.strikeOut());

    control.InitNew();
    // Compares the whole log. The form is never shown here, so nothing but InitNew may have left
    // an entry.
    QCOMPARE(control.log, QStringList{"InitProperties"});
}

void TestUserControl::loadSizesTheControlBeforeReading_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QSize>("size");
    // The size the test gives the control before loading; the two must be kept equal. It stays
    // when either extent is absent or isn't a number.
    const QSize unchanged(70, 30);
    // An extent is 15 units per pixel: 1215 / 15 = 81 and 495 / 15 = 33.
    QTest::newRow("whole pixels") << QByteArray(R"({"_ExtentX": 1215, "_ExtentY": 495})") << QSize(81, 33);
    QTest::newRow("other letter case")
        << QByteArray(R"({"_extentx": 1935, "_EXTENTY": 855})") << QSize(129, 57);
    // Rounding is to the nearest pixel: 1222 / 15 is about 81.47 and gives 81, while 1223 / 15 is
    // about 81.53 and gives 82.
    QTest::newRow("nearest pixel below")
        << QByteArray(R"({"_ExtentX": 1222, "_ExtentY": 502})") << QSize(81, 33);
    QTest::newRow("nearest pixel above")
        << QByteArray(R"({"_ExtentX": 1223, "_ExtentY": 503})") << QSize(82, 34);
    QTest::newRow("no extent") << QByteArray(R"({"caption": "x"})") << unchanged;
    QTest::newRow("only a width") << QByteArray(R"({"_ExtentX": 1215})") << unchanged;
    QTest::newRow("extent as text") << QByteArray(R"({"_ExtentX": "1215", "_ExtentY": "495"})") << unchanged;
    QTest::newRow("not a bag") << QByteArray("oops") << unchanged;
}

void TestUserControl::loadSizesTheControlBeforeReading()
{
    QFETCH(QByteArray, stored);
    QFETCH(QSize, size);

    // Text that doesn't parse yields an empty object, so the "oops" row loads a bag holding only
    // the caption.
    QJsonObject object = QJsonDocument::fromJson(stored).object();
    // Stored in lower case although the recorder asks for "Caption", so each row also checks that
    // names are found in any letter case, and that text beyond ASCII survives.
    object.insert(QStringLiteral("caption"), QStringLiteral("给我下载地址~"));
    const PropertyBag bag = PropertyBag::fromJson(QJsonDocument(object).toJson());

    Recorder control;
    control.resize(70, 30);
    control.Load(bag);
    QCOMPARE(control.log, QStringList{"ReadProperties"});
    // The size seen inside ReadProperties already equals the final one, so a control may lay
    // itself out while reading.
    QCOMPARE(control.sizeWhenRead, size);
    QCOMPARE(control.size(), size);
    QCOMPARE(control.captionWhenRead, QStringLiteral("给我下载地址~"));
}

void TestUserControl::saveStoresTheExtentAndTheControlsProperties()
{
    Recorder control;
    control.resize(129, 57);
    // ColorStyle is written with a value equal to its default and is therefore left out of the
    // bag; Caption differs from its default and is kept.
    control.onWrite = [](PropertyBag& bag) {
        bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("OK"), QString());
        bag.WriteProperty(QStringLiteral("ColorStyle"), 1, 1);
    };
    const PropertyBag saved = control.Save();
    QCOMPARE(control.log, QStringList{"WriteProperties"});

    const PropertyBag restoredBag = PropertyBag::fromJson(saved.toJson());
    // 129 * 15 = 1935 and 57 * 15 = 855, the reverse of what loading does.
    QCOMPARE(toLong(restoredBag.ReadProperty(QStringLiteral("_ExtentX")), -1), 1935);
    QCOMPARE(toLong(restoredBag.ReadProperty(QStringLiteral("_ExtentY")), -1), 855);
    QCOMPARE(toText(restoredBag.ReadProperty(QStringLiteral("Caption")), QString()), QStringLiteral("OK"));
    // The two extents and Caption. A fourth entry would mean that a default value had been stored.
    QCOMPARE(QJsonDocument::fromJson(saved.toJson()).object().size(), 3);

    // Never resized by the test, so its size can only come from the bag.
    Recorder restored;
    restored.Load(restoredBag);
    QCOMPARE(restored.size(), QSize(129, 57));
    QCOMPARE(restored.captionWhenRead, QStringLiteral("OK"));
}

// Terminate may be called again without harm: the second call doesn't notify the control.
void TestUserControl::terminateRunsOnce()
{
    Form form;
    QVERIFY(form.show());
    form.control->Terminate();
    form.control->Terminate();
    QCOMPARE(form.control->count("Terminate"), 1);
}

// Widgets need a full application object, which this main creates. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestUserControl)
#include "tst_user_control.moc"
