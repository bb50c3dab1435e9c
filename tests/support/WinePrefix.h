#pragma once

#include "tests/support/ChildProcess.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A Wine prefix of a test's own for the Windows build's programs that a Linux test starts, served
// by one wineserver for its whole life: Qt's DLLs come from the Windows Qt's bin folder, Wine asks
// for neither Mono nor Gecko and keeps its own messages off. Its user's folders hold no settings
// file of the machine's. The server's keeper ends with the test, however that ends, and with it
// every process of the prefix (Wine's own helpers outlive the programs that start them) and the
// prefix's files (some 700 MB).
class WinePrefix {
public:
    // The server and the program that makes the prefix run in `base`: where the prefix's programs
    // open windows, the display they use.
    explicit WinePrefix(QString windowsQtBin,
                        QProcessEnvironment base = QProcessEnvironment::systemEnvironment());
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // Makes the prefix (some seconds the first time) and waits until it serves; false with the
    // reason in `error`.
    bool start(QString& error);
    // `base` with what Wine's programs need to run in this prefix.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    // The prefix's folder, drive C: in its drive_c.
    QString path() const;

private:
    QString m_windowsQtBin;
    QProcessEnvironment m_base;
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_keeper;
};

// A path of this machine as Wine's programs name it: drive Z: is its root.
QString windowsPath(QString path);
