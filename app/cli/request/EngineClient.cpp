#include "app/cli/request/EngineClient.h"

#include "app/cli/engine/EngineMessages.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace app {

namespace {

// Time for the engine to shut down once told there is nothing more to read.
constexpr int QuitMs = 5000;

} // namespace

EngineClient::EngineClient(QString program)
    : m_program(std::move(program))
{
    // Its messages are the command line's own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &EngineClient::readAnswers);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    connect(&m_process, &QProcess::finished, this, &EngineClient::ended);
}

EngineClient::~EngineClient()
{
    m_process.disconnect(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(QuitMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

quint32 EngineClient::read(const QString& address, const QByteArray& body, const QByteArray& contentType,
                           qint64 replyCap)
{
    return send({0, EngineTask::Kind::Read, address, contentType, body, replyCap});
}

quint32 EngineClient::navigate(const QString& address, qint64 replyCap)
{
    return send({0, EngineTask::Kind::Navigate, address, {}, {}, replyCap});
}

void EngineClient::stop(quint32 id)
{
    if (m_open.erase(id) != 0)
        m_process.write(framed(encoded(EngineTask{id, EngineTask::Kind::Stop, {}, {}, {}, 0})));
}

// Killed, not asked to quit: a stuck engine reads no more. Its end answers the other open tasks.
void EngineClient::notAnswered(quint32 id)
{
    if (m_open.erase(id) == 0 || m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

quint32 EngineClient::send(EngineTask task)
{
    task.id = ++m_lastId;
    m_open.insert(task.id);
    if (m_process.state() == QProcess::NotRunning) {
        m_frames = FrameReader();
        m_process.start(m_program, {QString::number(QCoreApplication::applicationPid())});
    }
    m_process.write(framed(encoded(task)));
    return task.id;
}

void EngineClient::readAnswers()
{
    m_frames.append(m_process.readAllStandardOutput());
    while (const std::optional<QByteArray> message = m_frames.next()) {
        const std::optional<EngineAnswer> answer = answerFrom(*message);
        if (answer && m_open.erase(answer->id) != 0)
            emit answered(answer->id, answer->completion);
    }
}

// From the event loop: a start may fail before `send` has returned the task's id.
void EngineClient::ended()
{
    QTimer::singleShot(0, this, [this, open = std::exchange(m_open, {})] {
        for (const quint32 id : open)
            emit answered(id, {{platform::LoadOutcome::Status::RendererGone}, platform::HtmlDocument()});
    });
}

} // namespace app
