#pragma once

#include "tests/support/ChildProcess.h"

#include <QByteArray>
#include <QMap>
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
    // Each file in its folder by name, with its bytes. aria2 makes a file before its control file
    // (NAME.aria2) and ends a download with the control file gone, so whole files under their
    // names alone are downloads that have ended.
    QMap<QString, QByteArray> savedFiles() const;

private:
    const QString m_secret;
    const quint16 m_port;
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_process;
};
