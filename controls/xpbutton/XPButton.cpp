#include "controls/xpbutton/XPButton.h"

#include "controls/xpbutton/XPButtonAccessible.h"
#include "platform/gdi/Rounding.h"
#include "platform/user/User.h"

#include <QAccessible>

namespace {

constexpr int HoverInterval = 50; // milliseconds
constexpr std::int16_t SpaceKey = 32;
constexpr std::int16_t EnterKey = 13;
constexpr std::int16_t LeftButton = 1;

} // namespace

XPButton::XPButton(QWidget* parent, platform::AmbientProperties ambient)
    : UserControl(parent, std::move(ambient))
    , tmrCheck(HoverInterval)
{
    resize(81, 33); // 1215 x 495 twips
    setControlFont({QStringLiteral("微软雅黑"), 9, 400, false, false, false, 0});
    imgDis.setBackColor(0x000000);
    imgMask.setBackColor(platform::GetSysColor(platform::COLOR_WINDOW));
    imgIcon.setBackColor(platform::GetSysColor(platform::COLOR_WINDOW));
    connect(&tmrCheck, &xpbutton::WakeableTimer::timeout, this, &XPButton::tmrCheck_Timer);
    xpbutton::installAccessibility();
}

XPButton::~XPButton()
{
    Terminate();
}

// The tail of every setter: tell the host, then redraw.
void XPButton::changed(const char* property)
{
    PropertyChanged(QString::fromLatin1(property));
    RedrawButton();
}

void XPButton::setCaptionAlignment(std::int32_t NewValue)
{
    store(m_CaptionAlignment, NewValue, "CaptionAlignment");
}

void XPButton::setIconAlignment(std::int32_t NewValue)
{
    store(m_IconAlignment, NewValue, "IconAlignment");
}

// The caption is the button's accessible name: assistive technology hears of every change.
void XPButton::setCaption(const QString& NewValue)
{
    store(m_Caption, NewValue, "Caption");
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void XPButton::setForeColor(std::int32_t NewValue)
{
    store(m_ForeColor, NewValue, "ForeColor");
}

void XPButton::setColorStyle(std::int32_t NewValue)
{
    store(m_ColorStyle, NewValue, "ColorStyle");
}

void XPButton::setFocusDottedRect(bool NewValue)
{
    store(m_FocusDottedRect, NewValue, "FocusDottedRect");
}

void XPButton::setEnabled(bool NewValue)
{
    store(m_Enabled, NewValue, "Enabled");
}

void XPButton::setFontType(const platform::Font& NewValue)
{
    setControlFont(NewValue);
    changed("FontType");
}

void XPButton::setIconMask(const platform::Picture& NewValue)
{
    m_IconMask = NewValue;
    imgMask.setPicture(NewValue);
    changed("IconMask");
}

void XPButton::setIcon(const platform::Picture& NewValue)
{
    m_Icon = NewValue;
    imgIcon.setPicture(NewValue);
    changed("Icon");
}

void XPButton::setRoundedValue(std::int32_t NewValue)
{
    store(m_RoundedValue, NewValue, "RoundedValue");
}

void XPButton::UserControl_Click()
{
    if (m_Enabled)
        emit Click();
}

void XPButton::UserControl_DblClick()
{
    if (m_Enabled)
        emit DoubleClick();
}

void XPButton::UserControl_GotFocus()
{
    if (!m_Enabled)
        return;
    HasFocus = true;
    RedrawButton();
}

void XPButton::UserControl_LostFocus()
{
    if (!m_Enabled)
        return;
    HasFocus = false;
    RedrawButton();
}

void XPButton::UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift)
{
    if (!m_Enabled)
        return;
    emit KeyDown(KeyCode, Shift);
    if (KeyCode == SpaceKey) {
        IsPressed = true;
        RedrawButton();
    }
}

void XPButton::UserControl_KeyPress(std::int16_t& KeyAscii)
{
    if (!m_Enabled)
        return;
    emit KeyPress(KeyAscii);
    if (KeyAscii == EnterKey)
        emit Click();
}

void XPButton::UserControl_KeyUp(std::int16_t& KeyCode, std::int16_t& Shift)
{
    if (!m_Enabled)
        return;
    emit KeyUp(KeyCode, Shift);
    if (KeyCode == SpaceKey) {
        IsPressed = false;
        RedrawButton();
    }
}

void XPButton::UserControl_MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)
{
    if (!m_Enabled)
        return;
    emit MouseDown(Button, Shift, X, Y);
    if (Button == LeftButton) {
        IsPressed = true;
        RedrawButton();
    }
}

void XPButton::UserControl_MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)
{
    if (m_Enabled)
        emit MouseMove(Button, Shift, X, Y);
}

void XPButton::UserControl_MouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)
{
    if (!m_Enabled)
        return;
    emit MouseUp(Button, Shift, X, Y);
    if (Button == LeftButton) {
        IsPressed = false;
        RedrawButton();
    }
}

// The timer is off while a tick runs, so no tick starts inside another, even when a handler of
// MouseEnters or MouseLeaves runs a modal loop. A disabled tick leaves it running. With the
// button cold and unpressed and the pointer over no window of ours, no tick could change
// anything, so the timer sleeps until the pointer or a press comes back.
void XPButton::tmrCheck_Timer()
{
    if (!m_Enabled)
        return;
    tmrCheck.stop();
    platform::GetCursorPos(&CursorPoint);
    const platform::HWND underCursor = platform::WindowFromPoint(CursorPoint);
    if (!IsHot && underCursor == hWnd()) {
        IsHot = true;
        RedrawButton();
        emit MouseEnters(CursorPoint.x, CursorPoint.y);
    } else if (IsHot && underCursor != hWnd()) {
        IsHot = false;
        RedrawButton();
        emit MouseLeaves(CursorPoint.x, CursorPoint.y);
    }
    tmrCheck.start();
    if (!IsHot && !IsPressed && !underCursor)
        tmrCheck.sleep();
}

void XPButton::UserControl_Terminate()
{
    tmrCheck.stop();
    IsPressed = false;
    IsHot = false;
    HasFocus = false;
    surface().Cls();
}

// The client size in whole pixels, as the redraw and the painters pass it to the platform.
std::int32_t XPButton::W() const
{
    return platform::roundHalfEven(surface().ScaleWidth());
}

std::int32_t XPButton::H() const
{
    return platform::roundHalfEven(surface().ScaleHeight());
}
