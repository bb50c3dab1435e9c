#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

// The proportional set size (PSS) of a process and of every process it started, summed, sampled
// from /proc every `intervalMs` while the test's event loop runs.
class TreeMemory : public QObject {
    Q_OBJECT

public:
    explicit TreeMemory(qint64 root, int intervalMs = 50);

    // Bytes: the highest sum seen, and the last.
    qint64 peak() const { return m_peak; }
    qint64 latest() const { return m_latest; }
    // Every process seen in the tree, the root among them.
    const QSet<qint64>& seen() const { return m_seen; }

    // Samples now, besides the timer.
    void sample();

signals:
    void sampled(qint64 bytes);

private:
    const qint64 m_root;
    QTimer m_timer;
    qint64 m_peak = 0;
    qint64 m_latest = 0;
    QSet<qint64> m_seen;
};

// The PSS of one process in bytes, 0 once it is gone.
qint64 pssOf(qint64 pid);
