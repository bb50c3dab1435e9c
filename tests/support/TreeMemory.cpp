#include "tests/support/TreeMemory.h"

#include "tests/support/Processes.h"

#include <QFile>

#include <algorithm>

TreeMemory::TreeMemory(qint64 root, int intervalMs)
    : m_root(root)
{
    connect(&m_timer, &QTimer::timeout, this, &TreeMemory::sample);
    m_timer.start(intervalMs);
    sample();
}

void TreeMemory::sample()
{
    QList<qint64> tree = descendants(m_root);
    tree.prepend(m_root);
    qint64 sum = 0;
    for (const qint64 pid : tree) {
        sum += pssOf(pid);
        m_seen.insert(pid);
    }
    m_latest = sum;
    m_peak = std::max(m_peak, sum);
    emit sampled(sum);
}

qint64 pssOf(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
