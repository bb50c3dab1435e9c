#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Records what the process tells assistive technology while it lives. Without a screen reader
// Qt drops every such event before any handler sees it, and only the platform's own switch,
// which no public call reaches, turns that off.
class AccessibilityEvents {
public:
    using Event = QPair<QObject*, QAccessible::Event>;

    AccessibilityEvents()
    {
        recorded().clear();
        m_previous = QAccessible::installUpdateHandler(record);
        platformAccessibility()->setActive(true);
    }
    ~AccessibilityEvents()
    {
        platformAccessibility()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // How many events of one kind were told about one object.
    static int count(QObject* object, QAccessible::Event type)
    {
        return static_cast<int>(recorded().count({object, type}));
    }

private:
    static QList<Event>& recorded()
    {
        static QList<Event> events;
        return events;
    }
    static void record(QAccessibleEvent* event) { recorded() << Event{event->object(), event->type()}; }
    static QPlatformAccessibility* platformAccessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};
