#pragma once

#include "tests/support/ChildProcess.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real aria2c with JSON-RPC on 127.0.0.1 and a secret, downloading into a folder of its own; it
// ends with the object.
class Aria2Daemon {
public:
    explicit Aria2Daemon(QString secret);
    ~Aria2Daemon();
    Aria2Daemon(const Aria2Daemon&) = delete;
    Aria2Daemon& operator=(const Aria2Daemon&) = delete;

    // True once it accepts connections; waits in the event loop.
    bool start();
    QString rpcAddress() const;
    QString folder() const { return m_folder.path(); }

private:
    const QString m_secret;
    const quint16 m_port;
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_process;
};
