#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

// What of a process's memory is counted: its whole proportional set size (PSS), or only its own
// pages' share (anonymous and shared memory, Pss_Anon and Pss_Shmem), which leaves out the
// libraries it maps: their share moves with every other process on the machine that maps them.
enum class Pages { All, Own };

// The PSS of a process and of every process it started, summed, sampled from /proc every
// `intervalMs` while the test's event loop runs.
class TreeMemory : public QObject {
    Q_OBJECT

public:
    explicit TreeMemory(qint64 root, int intervalMs = 50, Pages pages = Pages::All);

    // Bytes of the pages counted: the highest sum seen, and the last.
    qint64 peak() const { return m_peak; }
    qint64 latest() const { return m_latest; }
    // The highest sum of the whole PSS, whatever is counted.
    qint64 peakPss() const { return m_peakPss; }
    // Every process seen in the tree, the root among them.
    const QSet<qint64>& seen() const { return m_seen; }

    // Samples now, besides the timer.
    void sample();

signals:
    void sampled(qint64 bytes);

private:
    const qint64 m_root;
    const Pages m_pages;
    QTimer m_timer;
    qint64 m_peak = 0;
    qint64 m_peakPss = 0;
    qint64 m_latest = 0;
    QSet<qint64> m_seen;
};

// The PSS of one process in bytes, all of it or its own pages' share; 0 once it is gone.
struct ProcessPss {
    qint64 all = 0;
    qint64 own = 0;
};
ProcessPss pssOf(qint64 pid);
