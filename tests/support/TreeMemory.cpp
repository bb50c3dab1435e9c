/*
 * Sums the proportional set size of a root process and its descendants on a timer, and keeps the
 * latest and the highest sums. Each sample lists the tree afresh, so a spike between two samples
 * goes unnoticed.
 */
#include "tests/support/TreeMemory.h"

#include "tests/support/Processes.h"

#include <QFile>

#include <algorithm>

TreeMemory::TreeMemory(qint64 root, int intervalMs, Pages pages)
    : m_root(root)
    , m_pages(pages)
{
    connect(&m_timer, &QTimer::timeout, this, &TreeMemory::sample);
    m_timer.start(intervalMs);
    // The first sample is taken at once, not one interval later; nobody can be connected to
    // `sampled` yet.
    sample();
}

void TreeMemory::sample()
{
    QList<qint64> tree = descendants(m_root);
    tree.prepend(m_root);
    ProcessPss sum;
    for (const qint64 pid : tree) {
        const ProcessPss pss = pssOf(pid);
        sum.all += pss.all;
        sum.own += pss.own;
        m_seen.insert(pid);
    }
    m_latest = m_pages == Pages::All ? sum.all : sum.own;
    m_peak = std::max(m_peak, m_latest);
    m_peakPss = std::max(m_peakPss, sum.all);
    emit sampled(m_latest);
}

ProcessPss pssOf(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return {};
    const auto kib = [](const QByteArray& line, qsizetype name) {
        // "Pss:    1234 kB" with name 4 leaves "1234 kB", whose first word gives 1234 * 1024 =
        // 1263616 bytes.
        return line.mid(name).trimmed().split(' ').value(0).toLongLong() * 1024;
    };
    ProcessPss pss;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            pss.all = kib(line, 4);
        else if (line.startsWith("Pss_Anon:") || line.startsWith("Pss_Shmem:"))
            pss.own += kib(line, line.indexOf(':') + 1);
    }
    return pss;
}
