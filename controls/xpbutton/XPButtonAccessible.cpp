/*
 * Connects XPButton to Qt's accessibility through a factory that Qt asks for an interface by class
 * name and object. The interface it hands out keeps no copy of the button's state: each query
 * reads the live control, and what it does not answer itself goes to QAccessibleWidget.
 */
#include "controls/xpbutton/XPButtonAccessible.h"

#include "controls/xpbutton/XPButton.h"

#include <mutex>

namespace {

QAccessibleInterface* accessibleXPButton(const QString& className, QObject* object)
{
    auto* button = qobject_cast<XPButton*>(object);
    // Qt asks once for each class name up the object's inheritance chain, so a subclass is
    // declined under its own name and served when XPButton's turn comes.
    if (!button || className != QLatin1String(XPButton::staticMetaObject.className()))
        return nullptr;
    return new XPButtonAccessible(button);
}

} // namespace

XPButtonAccessible::XPButtonAccessible(XPButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton)
{
}

XPButton& XPButtonAccessible::button() const
{
    // The cast holds because the constructor accepts nothing but an XPButton.
    return *static_cast<XPButton*>(widget());
}

QString XPButtonAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const QString caption = button().Caption();
    return caption.isEmpty() ? button().objectName() : caption;
}

// The window itself stays enabled while the control's own flag is off.
QAccessible::State XPButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button().isDown();
    state.disabled = !button().Enabled();
    return state;
}

QStringList XPButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void XPButtonAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        button().click();
    else
        QAccessibleWidget::doAction(actionName);
}

void xpbutton::installAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(accessibleXPButton); });
}
