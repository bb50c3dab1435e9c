#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Puts a folder in front of PATH, or makes it the whole PATH, until the guard goes, whatever the
// test does in between.
class PathGuard {
public:
    enum class Mode { Prepend, Only };

    PathGuard(const QString& folder, Mode mode)
        : m_saved(qgetenv("PATH"))
    {
        const QByteArray front = QFile::encodeName(folder);
        qputenv("PATH", mode == Mode::Only ? front : front + ':' + m_saved);
    }
    ~PathGuard() { qputenv("PATH", m_saved); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    const QByteArray m_saved;
};
