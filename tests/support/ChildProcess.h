#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// A process a test started, ended by its id when the guard goes, with whatever it started. It
// dies with the test process too, even when that is killed before its guards run.
class ChildProcess {
public:
    // `setUp` routes the channels before the start.
    ChildProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                 const std::function<void(QProcess&)>& setUp = {});
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    QProcess& process() { return m_process; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Asks it to end, then kills it and what it started once they have had a while.
    void stop();

private:
    QProcess m_process;
};

// The first line a process prints, or an empty string when none comes within `timeout` ms.
QString firstLine(QProcess& process, int timeout);
