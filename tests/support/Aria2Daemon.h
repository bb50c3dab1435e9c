#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real aria2c with JSON-RPC on 127.0.0.1 and a secret, downloading into a folder of its own; it
// ends with the object.
class Aria2Daemon {
public:
    explicit Aria2Daemon(QString secret);
    ~Aria2Daemon();

    // True once it accepts connections; waits in the event loop.
    bool start();
    QString rpcAddress() const;
    QString folder() const { return m_folder.path(); }

private:
    const QString m_secret;
    const quint16 m_port;
    QTemporaryDir m_folder;
    QProcess m_process;
};
