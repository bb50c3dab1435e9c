/*
 * Gives a button its property values, either the defaults of a new instance or those read from a
 * property bag, and writes them back to one. Values go in through the setters, which also notify
 * the host and redraw, and come out of the members. Reading and writing share one set of defaults,
 * and both ways of filling a button end by settling whether hover tracking runs.
 */
#include "controls/xpbutton/XPButton.h"

#include "platform/host/PropertyBag.h"

using platform::Picture;
using platform::PropertyBag;

namespace {

// The font of a new instance. It is also the default the font is saved and read with, so a font
// set on an instance survives a save and an instance with this font stores none.
const platform::Font NewInstanceFont{QStringLiteral("微软雅黑"), 9, 400, false, false, false, 0};

// A value equal to its default need not be stored, so changing one of these also changes how
// buttons saved without that value come back. Caption alignment 2 is centred, icon alignment 1 is
// left.
constexpr std::int16_t DefaultForeColor = 0;
constexpr std::int32_t DefaultColorStyle = 1;
constexpr std::int16_t DefaultRoundedValue = 5;
constexpr std::int32_t DefaultCaptionAlignment = 2;
constexpr std::int32_t DefaultIconAlignment = 1;

QVariant variantOf(const Picture& picture)
{
    return QVariant::fromValue(picture);
}

} // namespace

void XPButton::UserControl_InitProperties()
{
    // Only a new instance takes its name as caption. Saving compares with QString() instead, so a
    // caption still equal to the name is stored like any other.
    setCaption(Ambient().DisplayName);
    setForeColor(DefaultForeColor);
    setColorStyle(DefaultColorStyle);
    setFocusDottedRect(true);
    setEnabled(true);
    setIcon(Picture());
    setIconMask(Picture());
    setRoundedValue(DefaultRoundedValue);
    setCaptionAlignment(DefaultCaptionAlignment);
    setIconAlignment(DefaultIconAlignment);
    // The font is not set here: the constructor has already applied the same values as
    // NewInstanceFont, and the two must stay equal.
    startHoverTrackingInRunMode();
}

void XPButton::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    using namespace platform;
    setCaption(toText(PropBag.ReadProperty("Caption", QString()), QString()));
    setForeColor(toLong(PropBag.ReadProperty("ForeColor", DefaultForeColor), DefaultForeColor));
    setColorStyle(toLong(PropBag.ReadProperty("ColorStyle", DefaultColorStyle), DefaultColorStyle));
    setFocusDottedRect(toBoolean(PropBag.ReadProperty("FocusDottedRect", true), true));
    setEnabled(toBoolean(PropBag.ReadProperty("Enabled", true), true));
    setFontType(
        toFont(PropBag.ReadProperty("FontType", QVariant::fromValue(NewInstanceFont)), NewInstanceFont));
    // PaintIcon draws nothing until both pictures have a handle, so on a button that had neither,
    // the icon first appears with the redraw that setIconMask makes.
    setIcon(toPicture(PropBag.ReadProperty("Icon", variantOf(Picture())), Picture()));
    setIconMask(toPicture(PropBag.ReadProperty("IconMask", variantOf(Picture())), Picture()));
    setRoundedValue(toLong(PropBag.ReadProperty("RoundedValue", DefaultRoundedValue), DefaultRoundedValue));
    setCaptionAlignment(
        toLong(PropBag.ReadProperty("CaptionAlignment", DefaultCaptionAlignment), DefaultCaptionAlignment));
    setIconAlignment(
        toLong(PropBag.ReadProperty("IconAlignment", DefaultIconAlignment), DefaultIconAlignment));
    startHoverTrackingInRunMode();
}

void XPButton::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty("Caption", m_Caption, QString());
    PropBag.WriteProperty("ForeColor", m_ForeColor, DefaultForeColor);
    PropBag.WriteProperty("ColorStyle", m_ColorStyle, DefaultColorStyle);
    PropBag.WriteProperty("FocusDottedRect", m_FocusDottedRect, true);
    PropBag.WriteProperty("Enabled", m_Enabled, true);
    PropBag.WriteProperty("FontType", QVariant::fromValue(FontType()), QVariant::fromValue(NewInstanceFont));
    PropBag.WriteProperty("Icon", variantOf(m_Icon), variantOf(Picture()));
    PropBag.WriteProperty("IconMask", variantOf(m_IconMask), variantOf(Picture()));
    PropBag.WriteProperty("RoundedValue", m_RoundedValue, DefaultRoundedValue);
    PropBag.WriteProperty("CaptionAlignment", m_CaptionAlignment, DefaultCaptionAlignment);
    PropBag.WriteProperty("IconAlignment", m_IconAlignment, DefaultIconAlignment);
}

// Hover tracking never runs while a window that holds the control is being designed.
void XPButton::startHoverTrackingInRunMode()
{
    // The stop matters too: it also ends a sleep, which takes the timer's event filter off the
    // application.
    if (Ambient().UserMode)
        tmrCheck.start();
    else
        tmrCheck.stop();
}
