#include "platform/web/webengine/RendererBudget.h"

#include <QFile>

namespace platform {

std::optional<qint64> residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024; // in kB
    }
    return std::nullopt;
}

} // namespace platform
