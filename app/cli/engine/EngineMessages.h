#pragma once

#include "platform/web/LoadOutcome.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

// What the command line asks of its engine program: to read a reply it has already fetched as the
// document at `address`, to load `address` itself, or to stop a task it asked for.
struct EngineTask {
    enum class Kind : quint8 { Read, Navigate, Stop };

    quint32 id = 0;
    Kind kind = Kind::Stop;
    QString address;
    QByteArray contentType; // Read only
    QByteArray body;        // Read only
    qint64 replyCap = 0;
};

// How a task's load ended, as the window's browser control tells it.
struct EngineAnswer {
    quint32 id = 0;
    platform::Completion completion;
};

QByteArray encoded(const EngineTask& task);
QByteArray encoded(const EngineAnswer& answer);
// None for bytes that are not one whole message of its kind.
std::optional<EngineTask> taskFrom(const QByteArray& message);
std::optional<EngineAnswer> answerFrom(const QByteArray& message);

} // namespace app
