#pragma once

#include <QObject>
#include <QTimer>

namespace xpbutton {

// A repeating timer that can sleep while its ticks could not change anything. Whether it is on
// is what start() and stop() asked for, asleep or not. A sleep ends when the pointer enters or
// moves in any window of the program, or a mouse button or key is pressed in one; the first tick
// then comes at once and the others at the interval from there.
class WakeableTimer : public QObject {
    Q_OBJECT

public:
    explicit WakeableTimer(int interval);
    ~WakeableTimer() override;

    void start();
    void stop();
    bool isActive() const { return m_active; }

    // Holds the ticks back until input arrives; nothing while the timer is off.
    void sleep();
    bool isAsleep() const { return m_asleep; }

signals:
    void timeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endSleep();

    QTimer m_ticks;
    bool m_active = false;
    bool m_asleep = false;
};

} // namespace xpbutton
