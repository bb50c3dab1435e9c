#include "controls/xpbutton/WakeableTimer.h"

#include <QCoreApplication>
#include <QEvent>

namespace xpbutton {

namespace {

// What every window of the program sees when the pointer or the keyboard comes back to it.
bool wakes(QEvent::Type type)
{
    switch (type) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::DragEnter:
        return true;
    default:
        return false;
    }
}

} // namespace

WakeableTimer::WakeableTimer(int interval)
{
    m_ticks.setInterval(interval);
    connect(&m_ticks, &QTimer::timeout, this, &WakeableTimer::timeout);
}

WakeableTimer::~WakeableTimer()
{
    endSleep();
}

void WakeableTimer::start()
{
    endSleep();
    m_active = true;
    m_ticks.start();
}

void WakeableTimer::stop()
{
    endSleep();
    m_active = false;
    m_ticks.stop();
}

// One filter on the application sees the events of all its windows, those opened while asleep
// too, and costs nothing while the timer is awake.
void WakeableTimer::sleep()
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (!m_active || m_asleep || !application)
        return;
    m_ticks.stop();
    application->installEventFilter(this);
    m_asleep = true;
}

void WakeableTimer::endSleep()
{
    if (!m_asleep)
        return;
    if (QCoreApplication* const application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_asleep = false;
}

// The first tick at once, once the event that woke it has been handled: a pointer that stays a
// moment only is still seen.
bool WakeableTimer::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (m_asleep && wakes(event->type())) {
        start();
        QTimer::singleShot(0, this, [this] {
            if (m_active && !m_asleep)
                emit timeout();
        });
    }
    return false;
}

} // namespace xpbutton
