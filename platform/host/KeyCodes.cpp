#include "platform/host/KeyCodes.h"

#include <QHash>
#include <QKeyCombination>

namespace platform {

namespace {

// A keypad key is looked up with the keypad modifier first, so that its own code wins over the
// main block's key that Qt reports for it.
int keyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    return QKeyCombination(modifiers & Qt::KeypadModifier, Qt::Key(qtKey)).toCombined();
}

// Windows virtual-key codes by Qt key. Punctuation goes by the key's place on a US keyboard, so a
// character and its shifted form share a code. On the keypad, Qt reports navigation keys while
// Num Lock is off; those and the keypad's Enter take the main block's codes.
const QHash<int, std::int16_t>& windowsKeyCodes()
{
    static const QHash<int, std::int16_t> table = [] {
        constexpr auto Keypad = Qt::KeypadModifier;
        QHash<int, std::int16_t> codes{
            // Editing and control keys
            {Qt::Key_Cancel, 0x03},
            {Qt::Key_Backspace, 0x08},
            {Qt::Key_Tab, 0x09},
            {Qt::Key_Backtab, 0x09},
            {Qt::Key_Clear, 0x0C},
            {Qt::Key_Return, 0x0D},
            {Qt::Key_Enter, 0x0D},
            {Qt::Key_Pause, 0x13},
            {Qt::Key_CapsLock, 0x14},
            {Qt::Key_Escape, 0x1B},
            {Qt::Key_Space, 0x20},
            // Navigation
            {Qt::Key_PageUp, 0x21},
            {Qt::Key_PageDown, 0x22},
            {Qt::Key_End, 0x23},
            {Qt::Key_Home, 0x24},
            {Qt::Key_Left, 0x25},
            {Qt::Key_Up, 0x26},
            {Qt::Key_Right, 0x27},
            {Qt::Key_Down, 0x28},
            {Qt::Key_Select, 0x29},
            {Qt::Key_Printer, 0x2A},
            {Qt::Key_Execute, 0x2B},
            {Qt::Key_Print, 0x2C},
            {Qt::Key_SysReq, 0x2C}, // print screen with Alt held
            {Qt::Key_Insert, 0x2D},
            {Qt::Key_Delete, 0x2E},
            {Qt::Key_Help, 0x2F},
            // Modifiers: the Windows keys are Qt's Meta and Super keys
            {Qt::Key_Shift, 0x10},
            {Qt::Key_Control, 0x11},
            {Qt::Key_Alt, 0x12},
            {Qt::Key_AltGr, 0x12},
            {Qt::Key_Meta, 0x5B},
            {Qt::Key_Super_L, 0x5B},
            {Qt::Key_Super_R, 0x5C},
            {Qt::Key_Menu, 0x5D},
            {Qt::Key_Sleep, 0x5F},
            {Qt::Key_NumLock, 0x90},
            {Qt::Key_ScrollLock, 0x91},
            // Shifted digits
            {Qt::Key_ParenRight, '0'},
            {Qt::Key_Exclam, '1'},
            {Qt::Key_At, '2'},
            {Qt::Key_NumberSign, '3'},
            {Qt::Key_Dollar, '4'},
            {Qt::Key_Percent, '5'},
            {Qt::Key_AsciiCircum, '6'},
            {Qt::Key_Ampersand, '7'},
            {Qt::Key_Asterisk, '8'},
            {Qt::Key_ParenLeft, '9'},
            // Punctuation
            {Qt::Key_Semicolon, 0xBA},
            {Qt::Key_Colon, 0xBA},
            {Qt::Key_Equal, 0xBB},
            {Qt::Key_Plus, 0xBB},
            {Qt::Key_Comma, 0xBC},
            {Qt::Key_Less, 0xBC},
            {Qt::Key_Minus, 0xBD},
            {Qt::Key_Underscore, 0xBD},
            {Qt::Key_Period, 0xBE},
            {Qt::Key_Greater, 0xBE},
            {Qt::Key_Slash, 0xBF},
            {Qt::Key_Question, 0xBF},
            {Qt::Key_QuoteLeft, 0xC0},
            {Qt::Key_AsciiTilde, 0xC0},
            {Qt::Key_BracketLeft, 0xDB},
            {Qt::Key_BraceLeft, 0xDB},
            {Qt::Key_Backslash, 0xDC},
            {Qt::Key_Bar, 0xDC},
            {Qt::Key_BracketRight, 0xDD},
            {Qt::Key_BraceRight, 0xDD},
            {Qt::Key_Apostrophe, 0xDE},
            {Qt::Key_QuoteDbl, 0xDE},
            // Keypad operators; its decimal key gives a comma in some layouts
            {keyOf(Qt::Key_Asterisk, Keypad), 0x6A},
            {keyOf(Qt::Key_Plus, Keypad), 0x6B},
            {keyOf(Qt::Key_Minus, Keypad), 0x6D},
            {keyOf(Qt::Key_Period, Keypad), 0x6E},
            {keyOf(Qt::Key_Comma, Keypad), 0x6E},
            {keyOf(Qt::Key_Slash, Keypad), 0x6F},
            // Input method keys
            {Qt::Key_Hangul, 0x15},
            {Qt::Key_Hangul_Hanja, 0x19},
            {Qt::Key_Kanji, 0x19},
            {Qt::Key_Henkan, 0x1C},
            {Qt::Key_Muhenkan, 0x1D},
            // Browser, volume, media and launch keys
            {Qt::Key_Back, 0xA6},
            {Qt::Key_Forward, 0xA7},
            {Qt::Key_Refresh, 0xA8},
            {Qt::Key_Stop, 0xA9},
            {Qt::Key_Search, 0xAA},
            {Qt::Key_Favorites, 0xAB},
            {Qt::Key_HomePage, 0xAC},
            {Qt::Key_VolumeMute, 0xAD},
            {Qt::Key_VolumeDown, 0xAE},
            {Qt::Key_VolumeUp, 0xAF},
            {Qt::Key_MediaNext, 0xB0},
            {Qt::Key_MediaPrevious, 0xB1},
            {Qt::Key_MediaStop, 0xB2},
            {Qt::Key_MediaTogglePlayPause, 0xB3},
            {Qt::Key_MediaPlay, 0xB3},
            {Qt::Key_MediaPause, 0xB3},
            {Qt::Key_LaunchMail, 0xB4},
            {Qt::Key_LaunchMedia, 0xB5},
            {Qt::Key_Launch0, 0xB6},
            {Qt::Key_Launch1, 0xB7},
            {Qt::Key_Play, 0xFA},
            {Qt::Key_Zoom, 0xFB},
        };
        // Runs of consecutive keys with consecutive codes
        const auto run = [&codes](int firstKey, int lastKey, int firstCode, Qt::KeyboardModifiers modifiers) {
            for (int key = firstKey; key <= lastKey; ++key)
                codes.insert(keyOf(key, modifiers), static_cast<std::int16_t>(firstCode + key - firstKey));
        };
        run(Qt::Key_0, Qt::Key_9, '0', {});
        run(Qt::Key_A, Qt::Key_Z, 'A', {});
        run(Qt::Key_F1, Qt::Key_F24, 0x70, {});
        run(Qt::Key_0, Qt::Key_9, 0x60, Keypad);
        return codes;
    }();
    return table;
}

} // namespace

std::int16_t windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const QHash<int, std::int16_t>& codes = windowsKeyCodes();
    return codes.value(keyOf(qtKey, modifiers), codes.value(qtKey, 0));
}

std::int16_t shiftMask(Qt::KeyboardModifiers modifiers)
{
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) |
                                     (modifiers & Qt::ControlModifier ? 2 : 0) |
                                     (modifiers & Qt::AltModifier ? 4 : 0));
}

std::int16_t buttonMask(Qt::MouseButtons buttons)
{
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) |
                                     (buttons & Qt::RightButton ? 2 : 0) |
                                     (buttons & Qt::MiddleButton ? 4 : 0));
}

} // namespace platform
