#pragma once

#include "platform/host/Font.h"
#include "platform/host/PropertyBag.h"
#include "platform/surface/Surface.h"

#include <QWidget>

#include <cstdint>

namespace platform {

// What the container tells a control about where it lives.
struct AmbientProperties {
    bool UserMode = true; // false while the window that holds it is being designed
    QString DisplayName;  // the name the container knows the instance by
};

// The host of an owner-drawn control: a child window that owns the control's drawing surface
// and turns Qt's input into the notifications a control of this kind handles, with Windows key
// codes, a shift mask (1 Shift, 2 Ctrl, 4 Alt), mouse buttons (1 left, 2 right, 4 middle) and
// positions in pixels. A control derives from it and overrides the notifications it handles.
class UserControl : public QWidget {
    Q_OBJECT

public:
    explicit UserControl(QWidget* parent = nullptr, AmbientProperties ambient = {});

    const AmbientProperties& Ambient() const { return m_ambient; }
    HWND hWnd() { return this; }

    // Drawing goes to the surface at any time and reaches the window at the next present, so
    // taking the surface to draw on schedules one.
    Surface& surface();
    const Surface& surface() const { return m_surface; }

    const platform::Font& Font() const { return m_font; }
    void setControlFont(const platform::Font& font);

    // Tells the container that a property has changed.
    void PropertyChanged(const QString& name) { emit propertyChangeNotified(name); }

    // How a container creates, saves and ends an instance. The extent is the host's own, in twips.
    void InitNew();
    void Load(const PropertyBag& bag);
    PropertyBag Save();
    void Terminate();

signals:
    void propertyChangeNotified(const QString& name);

protected:
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_KeyDown(std::int16_t& /*KeyCode*/, std::int16_t& /*Shift*/) {}
    virtual void UserControl_KeyPress(std::int16_t& /*KeyAscii*/) {}
    virtual void UserControl_KeyUp(std::int16_t& /*KeyCode*/, std::int16_t& /*Shift*/) {}
    virtual void UserControl_MouseDown(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/,
                                       float& /*Y*/)
    {
    }
    virtual void UserControl_MouseMove(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/,
                                       float& /*Y*/)
    {
    }
    virtual void UserControl_MouseUp(std::int16_t& /*Button*/, std::int16_t& /*Shift*/, float& /*X*/,
                                     float& /*Y*/)
    {
    }
    // The window's pixels were lost (first show, resize).
    virtual void UserControl_Paint() {}
    virtual void UserControl_Terminate() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& /*PropBag*/) {}
    virtual void UserControl_WriteProperties(PropertyBag& /*PropBag*/) {}

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitSurface();
    void schedulePresent();
    template <typename Notification>
    void notifyMouse(QMouseEvent* event, std::int16_t button, Notification notification);

    AmbientProperties m_ambient;
    Surface m_surface;
    platform::Font m_font;
    bool m_pixelsLost = true;
    bool m_presenting = false;
    bool m_presentPending = false;
    bool m_leftPressedInside = false;
    bool m_terminated = false;
};

} // namespace platform
