/*
 * Checks how Qt key, modifier and mouse button values are turned into the numbers of the Windows
 * key and mouse events. The tests come in pairs: a function ending in _data fills a table, and Qt
 * Test runs the function of the same name once for each row, which fetches the columns and
 * compares the result of windowsKeyCode, or of shiftMask and buttonMask, with the row's number.
 * Rows share no state, so one can be added or moved without touching the others.
 */
#include "platform/host/KeyCodes.h"

#include <QtTest>

using namespace platform;

// Qt keys against the Windows virtual-key codes, and modifiers and buttons against their masks,
// written out as numbers.
class TestKeyCodes : public QObject {
    Q_OBJECT

private slots:
    void windowsKeyCodes_data();
    void windowsKeyCodes();
    void shiftAndButtonMasks_data();
    void shiftAndButtonMasks();
};

void TestKeyCodes::windowsKeyCodes_data()
{
    // The rows must stream values of exactly these types in this order, and the QFETCH lines must
    // name the same types, because Qt Test checks a value's type against its column.
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    // Taking the modifiers as flags lets a call pass a bare enumerator such as Qt::ShiftModifier,
    // which is converted here to the type the column needs.
    const auto row = [](const char* name, int qtKey, Qt::KeyboardModifiers modifiers, int code) {
        QTest::newRow(name) << qtKey << modifiers << code;
    };

    // Letters and digits have the code of their unshifted ASCII character, so M is 65 + 12 = 77
    // and Shift changes nothing. Function keys run on without a gap: F13 is 112 + 12 = 124.
    row("A", Qt::Key_A, none, 65);
    row("M", Qt::Key_M, none, 77);
    row("Z", Qt::Key_Z, none, 90);
    row("A with shift", Qt::Key_A, Qt::ShiftModifier, 65);
    row("0", Qt::Key_0, none, 48);
    row("9", Qt::Key_9, none, 57);
    row("F1", Qt::Key_F1, none, 112);
    row("F12", Qt::Key_F12, none, 123);
    row("F13", Qt::Key_F13, none, 124);
    row("F24", Qt::Key_F24, none, 135);
    row("F1 with ctrl", Qt::Key_F1, Qt::ControlModifier, 112);

    // Qt gives a keypad digit the same key value as the one in the top row, and only the keypad
    // modifier tells them apart: 0 is 48 without it and 96 with it. Shift held as well must not
    // hide that modifier.
    row("keypad 0", Qt::Key_0, keypad, 96);
    row("keypad 5", Qt::Key_5, keypad, 101);
    row("keypad 9", Qt::Key_9, keypad, 105);
    row("keypad 9 with shift", Qt::Key_9, keypad | Qt::ShiftModifier, 105);
    row("keypad multiply", Qt::Key_Asterisk, keypad, 106);
    row("keypad add", Qt::Key_Plus, keypad, 107);
    row("keypad subtract", Qt::Key_Minus, keypad, 109);
    // The decimal key types a point or a comma depending on the keyboard layout, yet it is one key
    // with one code.
    row("keypad decimal", Qt::Key_Period, keypad, 110);
    row("keypad decimal as a comma", Qt::Key_Comma, keypad, 110);
    row("keypad divide", Qt::Key_Slash, keypad, 111);
    row("keypad enter", Qt::Key_Enter, keypad, 13);
    row("keypad enter without the modifier", Qt::Key_Enter, none, 13);
    // With Num Lock off the keypad sends navigation keys that still carry the keypad modifier.
    // They must give the code of the ordinary key, 36 for Home, and not fall into the 96 to 111
    // range.
    row("keypad home, num lock off", Qt::Key_Home, keypad, 36);
    row("keypad 5, num lock off", Qt::Key_Clear, keypad, 12);
    row("keypad delete, num lock off", Qt::Key_Delete, keypad, 46);

    row("left", Qt::Key_Left, none, 37);
    row("up", Qt::Key_Up, none, 38);
    row("right", Qt::Key_Right, none, 39);
    row("down", Qt::Key_Down, none, 40);
    row("home", Qt::Key_Home, none, 36);
    row("end", Qt::Key_End, none, 35);
    row("page up", Qt::Key_PageUp, none, 33);
    row("page down", Qt::Key_PageDown, none, 34);
    row("insert", Qt::Key_Insert, none, 45);
    row("delete", Qt::Key_Delete, none, 46);

    row("return", Qt::Key_Return, none, 13);
    row("tab", Qt::Key_Tab, none, 9);
    // Qt reports Tab with Shift as a key of its own, Key_Backtab, which has to come back to the
    // code of Tab.
    row("shift tab", Qt::Key_Backtab, Qt::ShiftModifier, 9);
    row("backspace", Qt::Key_Backspace, none, 8);
    row("escape", Qt::Key_Escape, none, 27);
    row("space", Qt::Key_Space, none, 32);
    row("pause", Qt::Key_Pause, none, 19);
    row("print screen", Qt::Key_Print, none, 44);
    row("print screen with alt", Qt::Key_SysReq, Qt::AltModifier, 44);
    row("caps lock", Qt::Key_CapsLock, none, 20);
    row("num lock", Qt::Key_NumLock, none, 144);
    row("scroll lock", Qt::Key_ScrollLock, none, 145);

    // Qt names the character typed while Windows names the key pressed, so the shifted and
    // unshifted characters of one key share a code. The pairs are those of a US keyboard.
    row("semicolon", Qt::Key_Semicolon, none, 186);
    row("colon", Qt::Key_Colon, Qt::ShiftModifier, 186);
    row("equal", Qt::Key_Equal, none, 187);
    row("plus", Qt::Key_Plus, Qt::ShiftModifier, 187);
    row("comma", Qt::Key_Comma, none, 188);
    row("less", Qt::Key_Less, Qt::ShiftModifier, 188);
    row("minus", Qt::Key_Minus, none, 189);
    row("underscore", Qt::Key_Underscore, Qt::ShiftModifier, 189);
    row("period", Qt::Key_Period, none, 190);
    row("greater", Qt::Key_Greater, Qt::ShiftModifier, 190);
    row("slash", Qt::Key_Slash, none, 191);
    row("question", Qt::Key_Question, Qt::ShiftModifier, 191);
    row("backquote", Qt::Key_QuoteLeft, none, 192);
    row("tilde", Qt::Key_AsciiTilde, Qt::ShiftModifier, 192);
    row("left bracket", Qt::Key_BracketLeft, none, 219);
    row("left brace", Qt::Key_BraceLeft, Qt::ShiftModifier, 219);
    row("backslash", Qt::Key_Backslash, none, 220);
    row("bar", Qt::Key_Bar, Qt::ShiftModifier, 220);
    row("right bracket", Qt::Key_BracketRight, none, 221);
    row("right brace", Qt::Key_BraceRight, Qt::ShiftModifier, 221);
    row("apostrophe", Qt::Key_Apostrophe, none, 222);
    row("double quote", Qt::Key_QuoteDbl, Qt::ShiftModifier, 222);
    // A shifted digit goes back to its digit: the exclamation mark gives 49, the code of 1. The
    // asterisk here is 56, the 8 key, but 106 with the keypad modifier above.
    row("exclamation on 1", Qt::Key_Exclam, Qt::ShiftModifier, 49);
    row("at on 2", Qt::Key_At, Qt::ShiftModifier, 50);
    row("asterisk on 8", Qt::Key_Asterisk, Qt::ShiftModifier, 56);
    row("right parenthesis on 0", Qt::Key_ParenRight, Qt::ShiftModifier, 48);

    row("shift", Qt::Key_Shift, Qt::ShiftModifier, 16);
    row("control", Qt::Key_Control, Qt::ControlModifier, 17);
    row("alt", Qt::Key_Alt, Qt::AltModifier, 18);
    // Alt Gr has the same code as Alt. Meta and the left Windows key share 91, and only the right
    // one differs.
    row("alt gr", Qt::Key_AltGr, none, 18);
    row("meta", Qt::Key_Meta, Qt::MetaModifier, 91);
    row("left windows key", Qt::Key_Super_L, none, 91);
    row("right windows key", Qt::Key_Super_R, none, 92);
    row("menu", Qt::Key_Menu, none, 93);

    row("browser back", Qt::Key_Back, none, 166);
    row("volume up", Qt::Key_VolumeUp, none, 175);
    row("play or pause", Qt::Key_MediaTogglePlayPause, none, 179);
    row("launch 0", Qt::Key_Launch0, none, 182);
    row("convert", Qt::Key_Henkan, none, 28);

    // A key without a counterpart gives 0, and the keypad modifier must not turn it into something
    // else.
    row("unmapped", Qt::Key_Eject, none, 0);
    row("unmapped on the keypad", Qt::Key_Eject, keypad, 0);
    row("unknown", Qt::Key_unknown, none, 0);
    row("no key", 0, none, 0);
}

void TestKeyCodes::windowsKeyCodes()
{
    QFETCH(int, qtKey);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QCOMPARE(int(windowsKeyCode(qtKey, modifiers)), code);
}

void TestKeyCodes::shiftAndButtonMasks_data()
{
    // One row tests two separate calls, modifiers with their mask and buttons with theirs. The
    // bits are 1 for Shift or left, 2 for Ctrl or right and 4 for Alt or middle, so all three give
    // 1 + 2 + 4 = 7.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("shift");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<int>("button");
    QTest::newRow("none") << Qt::KeyboardModifiers() << 0 << Qt::MouseButtons() << 0;
    QTest::newRow("shift, left") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1
                                 << Qt::MouseButtons(Qt::LeftButton) << 1;
    QTest::newRow("ctrl, right") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2
                                 << Qt::MouseButtons(Qt::RightButton) << 2;
    QTest::newRow("alt, middle") << Qt::KeyboardModifiers(Qt::AltModifier) << 4
                                 << Qt::MouseButtons(Qt::MiddleButton) << 4;
    QTest::newRow("all three") << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 7
                               << (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) << 7;
    // Modifiers and buttons outside those three must add no bit of their own.
    QTest::newRow("keypad and meta, back button")
        << (Qt::KeypadModifier | Qt::MetaModifier) << 0 << Qt::MouseButtons(Qt::BackButton) << 0;
}

void TestKeyCodes::shiftAndButtonMasks()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, shift);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(int, button);
    QCOMPARE(int(shiftMask(modifiers)), shift);
    QCOMPARE(int(buttonMask(buttons)), button);
}

// Runs without an application object, which is enough for functions of plain values. A test that
// needs an event loop or a window needs another main macro.
QTEST_APPLESS_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
