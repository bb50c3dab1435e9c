#pragma once

#include <QList>

// Running: neither gone nor a zombie left for a parent that does not reap.
bool alive(qint64 pid);

// Every process `pid` started, and what those started, as /proc tells now.
QList<qint64> descendants(qint64 pid);
