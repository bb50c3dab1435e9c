#pragma once

#include "app/cli/engine/Frames.h"
#include "platform/web/LoadOutcome.h"

#include <QObject>
#include <QProcess>

#include <set>

namespace app {

struct EngineTask;

// The command line's way to the browser engine: the engine program, started for the first task
// and kept for the rest of the run. Each task is answered once, unless stopped or given up first; an
// engine that cannot start, ends or is replaced answers its open tasks as a renderer gone, and the
// next task starts it again. The engine is told the command line's pid, so that it ends with it.
class EngineClient : public QObject {
    Q_OBJECT

public:
    explicit EngineClient(QString program);
    ~EngineClient() override;

    // Reads `body`, a reply fetched from `address`, as the window's browser control would.
    quint32 read(const QString& address, const QByteArray& body, const QByteArray& contentType,
                 qint64 replyCap);
    // Loads `address` as the window's browser control does.
    quint32 navigate(const QString& address, qint64 replyCap);
    void stop(quint32 id);
    // The engine gave `id` no answer in time: it is stuck, and the next task goes to a new one.
    void notAnswered(quint32 id);

signals:
    void answered(quint32 id, const platform::Completion& completion);

private:
    quint32 send(EngineTask task);
    void readAnswers();
    void ended();

    const QString m_program;
    QProcess m_process;
    FrameReader m_frames;
    std::set<quint32> m_open;
    quint32 m_lastId = 0;
};

} // namespace app
