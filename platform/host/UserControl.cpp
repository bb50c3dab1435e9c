#include "platform/host/UserControl.h"

#include "platform/gdi/Rounding.h"
#include "platform/host/KeyCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr const char* ExtentX = "_ExtentX";
constexpr const char* ExtentY = "_ExtentY";

} // namespace

UserControl::UserControl(QWidget* parent, AmbientProperties ambient)
    : QWidget(parent)
    , m_ambient(std::move(ambient))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // a control hears of every move over it, with a button held or not
}

Surface& UserControl::surface()
{
    fitSurface();
    schedulePresent();
    return m_surface;
}

// A redraw takes the surface many times; one present serves them all.
void UserControl::schedulePresent()
{
    if (m_presenting || m_presentPending)
        return;
    m_presentPending = true;
    update();
}

void UserControl::setControlFont(const platform::Font& font)
{
    m_font = font;
    m_surface.setFont(font.toQFont());
}

void UserControl::InitNew()
{
    UserControl_InitProperties();
}

void UserControl::Load(const PropertyBag& bag)
{
    const auto twipsToPixels = [](std::int32_t twips) {
        return roundHalfEven(twips / Surface::TwipsPerPixel);
    };
    const std::int32_t widthTwips = toLong(bag.ReadProperty(ExtentX), -1);
    const std::int32_t heightTwips = toLong(bag.ReadProperty(ExtentY), -1);
    if (widthTwips >= 0 && heightTwips >= 0)
        resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    UserControl_ReadProperties(bag);
}

PropertyBag UserControl::Save()
{
    PropertyBag bag;
    bag.WriteProperty(ExtentX, static_cast<int>(width() * Surface::TwipsPerPixel));
    bag.WriteProperty(ExtentY, static_cast<int>(height() * Surface::TwipsPerPixel));
    UserControl_WriteProperties(bag);
    return bag;
}

void UserControl::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    UserControl_Terminate();
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    UserControl_GotFocus();
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    UserControl_LostFocus();
}

// A key-down comes with every auto-repeat; its character follows it as a key press.
void UserControl::keyPressEvent(QKeyEvent* event)
{
    std::int16_t keyCode = windowsKeyCode(event->key(), event->modifiers());
    std::int16_t shift = shiftMask(event->modifiers());
    UserControl_KeyDown(keyCode, shift);
    if (!event->text().isEmpty()) {
        std::int16_t keyAscii = static_cast<std::int16_t>(event->text().at(0).unicode());
        UserControl_KeyPress(keyAscii);
    }
}

// Auto-repeat sends no key-up until the key is really let go.
void UserControl::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    std::int16_t keyCode = windowsKeyCode(event->key(), event->modifiers());
    std::int16_t shift = shiftMask(event->modifiers());
    UserControl_KeyUp(keyCode, shift);
}

template <typename Notification>
void UserControl::notifyMouse(QMouseEvent* event, std::int16_t button, Notification notification)
{
    std::int16_t shift = shiftMask(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    (this->*notification)(button, shift, x, y);
}

void UserControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressedInside = true;
    notifyMouse(event, buttonMask(event->button()), &UserControl::UserControl_MouseDown);
}

// The second press of a double click is the double click, not another press or click.
void UserControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    m_leftPressedInside = false;
    UserControl_DblClick();
}

// Moves come with no button held too (mouse tracking); the button mask is 0 then.
void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    notifyMouse(event, buttonMask(event->buttons()), &UserControl::UserControl_MouseMove);
}

// A click is a left press and release both inside the control, told after the release.
void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = event->button() == Qt::LeftButton && m_leftPressedInside &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressedInside = false;
    notifyMouse(event, buttonMask(event->button()), &UserControl::UserControl_MouseUp);
    if (click)
        UserControl_Click();
}

void UserControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSurface();
}

// A present shows the surface; only lost pixels ask the control to paint, so a present that a
// region change causes never starts another redraw. The control draws in pixels, so on a screen
// of another pixel ratio the whole surface is stretched smoothly to the device's pixels, as the
// window system does for a program that knows nothing of scaling; at ratio 1 it is copied as is.
void UserControl::paintEvent(QPaintEvent*)
{
    m_presenting = true;
    m_presentPending = false;
    fitSurface();
    if (m_pixelsLost) {
        m_pixelsLost = false;
        UserControl_Paint();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_surface.image());
    m_presenting = false;
}

void UserControl::fitSurface()
{
    if (m_surface.image().size() == size())
        return;
    m_surface.resize(width(), height());
    m_pixelsLost = true;
    schedulePresent();
}

} // namespace platform
