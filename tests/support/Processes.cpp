/*
 * Asks Linux's /proc about processes by number, so it needs no handle on them.
 */
#include "tests/support/Processes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold ")" itself, so the last one ends it: "7 (a) b) S 1" gives
    // 'S'.
    const qsizetype end = text.lastIndexOf(')');
    return end >= 0 && end + 2 < text.size() && text[end + 2] != 'Z' && text[end + 2] != 'X';
}

QList<qint64> descendants(qint64 pid)
{
    QList<qint64> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // An empty list still splits into one empty piece, which the failed conversion drops.
        for (const QByteArray& child : children.readAll().split(' ')) {
            bool ok = false;
            const qint64 id = child.trimmed().toLongLong(&ok);
            if (ok) {
                found += id;
                found += descendants(id);
            }
        }
    }
    return found;
}
