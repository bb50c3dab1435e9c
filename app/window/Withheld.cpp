#include "app/window/Withheld.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char WithheldProperty[] = "norvoWithheldFromAssistiveTechnology";

bool withheld(const QObject* object)
{
    return object->property(WithheldProperty).toBool();
}

// A window that offers its child controls, less the withheld ones, in reading order: top to
// bottom, then left to right, which is the order a screen reader goes through them. Which those are
// is asked anew each time, so a control withheld after the window was first asked about is still
// left out.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window)
    {
    }

    int childCount() const override { return static_cast<int>(offered().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = offered();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children.at(index))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(offered().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> offered() const
    {
        QList<QWidget*> children;
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !withheld(child))
                children << child;
        std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
            const QPoint p = a->geometry().topLeft();
            const QPoint q = b->geometry().topLeft();
            return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
        });
        return children;
    }
};

// A window of the program's own kind made straight from QWidget, of which Qt knows no more than
// of any widget. It is asked about under its own class name, before Qt's widgets answer for QWidget.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    const QMetaObject* kind = widget->metaObject();
    if (className != QLatin1String(kind->className()) || kind->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new WindowAccessible(widget);
}

// Before any window exists, so no window is ever first asked about without it.
void installWindowAccessibility()
{
    QAccessible::installFactory(accessibleWindow);
}
Q_COREAPP_STARTUP_FUNCTION(installWindowAccessibility)

} // namespace

void app::withholdFromAssistiveTechnology(QWidget* control)
{
    control->setProperty(WithheldProperty, true);
}
