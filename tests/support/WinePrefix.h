#pragma once

#include "tests/support/ChildProcess.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A Wine prefix of a test's own for the Windows build's programs that a Linux test starts, served
// by one wineserver for its whole life: Qt's DLLs come from the Windows Qt's bin folder, Wine asks
// for neither Mono nor Gecko and keeps its own messages off. Its user's folders hold no settings
// file of the machine's.
class WinePrefix {
public:
    explicit WinePrefix(QString windowsQtBin);
    // Ends the server, and Wine's helpers in the prefix with it.
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // Makes the prefix (some seconds the first time) and waits until it serves; false with the
    // reason in `error`.
    bool start(QString& error);
    // `base` with what Wine's programs need to run in this prefix.
    QProcessEnvironment environment(QProcessEnvironment base) const;

private:
    QString m_windowsQtBin;
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_server;
};

// A path of this machine as Wine's programs name it: drive Z: is its root.
QString windowsPath(QString path);
