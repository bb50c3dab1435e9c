#pragma once

#include <QAccessibleWidget>

class XPButton;

// What assistive technology sees of an XPButton: a push button named by its caption, or by its
// instance name while the caption is empty, pressed while the control shows the press, unavailable
// while its own Enabled flag is false. Its Press action clicks it the way a mouse click does.
class XPButtonAccessible : public QAccessibleWidget {
public:
    explicit XPButtonAccessible(XPButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    XPButton& button() const;
};

namespace xpbutton {

// Lets every XPButton answer assistive technology with the interface above. Only the first call
// registers it.
void installAccessibility();

} // namespace xpbutton
