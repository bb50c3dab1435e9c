#pragma once

#include "controls/xpbutton/WakeableTimer.h"
#include "platform/gdi/Colour.h"
#include "platform/gdi/Records.h"
#include "platform/host/UserControl.h"
#include "platform/surface/Picture.h"
#include "platform/surface/PictureBox.h"

#include <QString>

#include <cstdint>

class clsGradient;
namespace xpbutton {
struct Bevel;
struct ColourStyle;
} // namespace xpbutton

// The owner-drawn push button: a rounded, gradient-filled face with a border and bevels in one of
// three colour styles, an optional masked icon, an aligned caption and a dotted focus rectangle.
// It redraws itself completely on every change of a property or of its state, tracks the cursor
// with a 50 ms timer that sleeps while no tick could change anything, and saves its properties
// through its host's property bag.
//
// Every setter stores the value, tells the host the property's name and redraws; none checks the
// range or compares with what is stored. Enabled is the control's own flag: while it is false the
// window still gets input and focus, and the handlers ignore them. A field named after a property
// (m_Caption for Caption) holds its stored value; every other field is the control's own state.
class XPButton : public platform::UserControl {
    Q_OBJECT

public:
    explicit XPButton(QWidget* parent = nullptr, platform::AmbientProperties ambient = {});
    ~XPButton() override;

    std::int32_t CaptionAlignment() const { return m_CaptionAlignment; }
    void setCaptionAlignment(std::int32_t NewValue);
    std::int32_t IconAlignment() const { return m_IconAlignment; }
    void setIconAlignment(std::int32_t NewValue);
    QString Caption() const { return m_Caption; }
    void setCaption(const QString& NewValue);
    std::int32_t ForeColor() const { return m_ForeColor; }
    void setForeColor(std::int32_t NewValue);
    std::int32_t ColorStyle() const { return m_ColorStyle; }
    void setColorStyle(std::int32_t NewValue);
    bool FocusDottedRect() const { return m_FocusDottedRect; }
    void setFocusDottedRect(bool NewValue);
    // Hides QWidget::setEnabled on purpose: the window itself stays enabled.
    bool Enabled() const { return m_Enabled; }
    void setEnabled(bool NewValue);
    platform::Font FontType() const { return Font(); }
    void setFontType(const platform::Font& NewValue);
    platform::Picture IconMask() const { return m_IconMask; }
    void setIconMask(const platform::Picture& NewValue);
    platform::Picture Icon() const { return m_Icon; }
    void setIcon(const platform::Picture& NewValue);
    std::int32_t RoundedValue() const { return m_RoundedValue; }
    void setRoundedValue(std::int32_t NewValue);

    // What assistive technology reads and does, as for Qt's own buttons: whether the press shows,
    // and a click as after a mouse click, which raises Click only while enabled.
    bool isDown() const { return IsPressed; }
    void click() { UserControl_Click(); }

signals:
    // Reference parameters are the variables the control tests after the event, so a handler
    // may change them: KeyAscii 0 suppresses the click of Enter, KeyCode 32 presses the button.
    void Click();
    void DoubleClick();
    void KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    void KeyPress(std::int16_t& KeyAscii);
    void KeyUp(std::int16_t& KeyCode, std::int16_t& Shift);
    void MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    void MouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y);
    // Screen coordinates of the cursor.
    void MouseEnters(std::int32_t X, std::int32_t Y);
    void MouseLeaves(std::int32_t X, std::int32_t Y);

protected:
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) override;
    void UserControl_KeyPress(std::int16_t& KeyAscii) override;
    void UserControl_KeyUp(std::int16_t& KeyCode, std::int16_t& Shift) override;
    void UserControl_MouseDown(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) override;
    void UserControl_MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) override;
    void UserControl_MouseUp(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y) override;
    void UserControl_Paint() override;
    void UserControl_Terminate() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;

private:
    friend class XPButtonProbe; // tests and benchmarks look at the state and count redraws

    void changed(const char* property);
    template <typename T, typename Value>
    void store(T& field, const Value& NewValue, const char* property)
    {
        field = NewValue;
        changed(property);
    }

    void tmrCheck_Timer();
    void startHoverTrackingInRunMode();

    void RedrawButton();
    // The client area in whole pixels, as the platform calls take it.
    std::int32_t W() const;
    std::int32_t H() const;
    void drawEnabled(const xpbutton::ColourStyle& style, clsGradient* gradient);
    void drawDisabled(clsGradient* gradient);
    void drawBare();
    void drawBase(clsGradient* gradient, platform::Colour start, platform::Colour end,
                  platform::Colour border);
    void drawBevel(const xpbutton::Bevel& bevel);
    void PaintIcon();
    void PaintCaption(QString CaptionText, std::int32_t Alignment);
    void PaintFocusDots();

    QString m_Caption;
    std::int32_t m_ForeColor = 0;
    std::int32_t m_ColorStyle = 0;
    std::int32_t m_CaptionAlignment = 0;
    std::int32_t m_IconAlignment = 0;
    platform::POINT CursorPoint;
    bool IsPressed = false;
    bool IsHot = false;
    bool HasFocus = false;
    bool m_FocusDottedRect = false;
    bool m_Enabled = false;
    std::int32_t m_RoundedValue = 0;
    platform::Picture m_Icon;
    platform::Picture m_IconMask;

    platform::PictureBox imgDis;
    platform::PictureBox imgMask;
    platform::PictureBox imgIcon;
    xpbutton::WakeableTimer tmrCheck;

    int m_redraws = 0;
};
