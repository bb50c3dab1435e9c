#pragma once

#include "controls/xpbutton/XPButton.h"

// What tests and benchmarks may see and do inside an XPButton beyond its public face.
class XPButtonProbe {
public:
    static bool IsPressed(const XPButton& button) { return button.IsPressed; }
    static bool IsHot(const XPButton& button) { return button.IsHot; }
    static bool HasFocus(const XPButton& button) { return button.HasFocus; }
    static int redraws(const XPButton& button) { return button.m_redraws; }
    static bool timerOn(const XPButton& button) { return button.tmrCheck.isActive(); }
    static bool timerAsleep(const XPButton& button) { return button.tmrCheck.isAsleep(); }
    static const xpbutton::WakeableTimer& timer(const XPButton& button) { return button.tmrCheck; }
    static const platform::PictureBox& imgDis(const XPButton& button) { return button.imgDis; }
    static const platform::PictureBox& imgMask(const XPButton& button) { return button.imgMask; }
    static const platform::PictureBox& imgIcon(const XPButton& button) { return button.imgIcon; }

    // Puts the button into a state and redraws it, as the input handlers would.
    static void show(XPButton& button, bool pressed, bool hot, bool focused)
    {
        button.IsPressed = pressed;
        button.IsHot = hot;
        button.HasFocus = focused;
        button.RedrawButton();
    }
    static void tick(XPButton& button) { button.tmrCheck_Timer(); }
};
