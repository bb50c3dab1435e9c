#include "tests/support/ChildProcess.h"

#include "tests/support/Processes.h"

#include <QElapsedTimer>
#include <QTest>

#include <signal.h>
#include <sys/prctl.h>

namespace {

constexpr int StopTimeout = 5000;

void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

} // namespace

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment,
                           const std::function<void(QProcess&)>& setUp)
{
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setProcessEnvironment(environment);
    m_process.setChildProcessModifier(dieWithParent);
    if (setUp)
        setUp(m_process);
    m_process.start();
}

// Its descendants are looked up just before it ends: a web engine starts its helpers late.
void ChildProcess::stop()
{
    if (!running())
        return;
    const QList<qint64> family = descendants(m_process.processId());
    m_process.terminate();
    if (!m_process.waitForFinished(StopTimeout)) {
        m_process.kill();
        m_process.waitForFinished(StopTimeout);
    }
    QElapsedTimer waited;
    waited.start();
    for (const qint64 pid : family) {
        while (alive(pid) && waited.elapsed() < StopTimeout)
            QTest::qSleep(20);
        if (alive(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

QString firstLine(QProcess& process, int timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine() && waited.elapsed() < timeout && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QString();
}
