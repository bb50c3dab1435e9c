#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace support {

// `environment` without the proxies a test process may have been given, in every spelling the
// program and its helpers read: what a test starts asks 127.0.0.1 straight.
inline QProcessEnvironment withoutProxies(QProcessEnvironment environment)
{
    for (const char* proxy :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        environment.remove(QLatin1String(proxy));
    return environment;
}

// What the command line is started with by a test: this process's environment without a display or
// proxies, the service (and the author) at `serviceHost`, and a home of the test's own, so that no
// settings file of the machine's counts.
inline QProcessEnvironment commandLineEnvironment(const QString& serviceHost, const QString& checksum,
                                                  const QString& home)
{
    QProcessEnvironment environment = withoutProxies(QProcessEnvironment::systemEnvironment());
    for (const char* gone : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(gone));
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), serviceHost);
    environment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), serviceHost);
    environment.insert(QStringLiteral("NORVO_CLIENT_CHECKSUM"), checksum);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return environment;
}

// What a window a test starts on its own X server is started with: `environment` without proxies
// (127.0.0.1 asked straight), without another platform or display, and with its home, config,
// caches, data and runtime files in folders of `scratch`, made here. False when one cannot be made.
inline bool windowEnvironment(QProcessEnvironment& environment, const QDir& scratch)
{
    environment = withoutProxies(environment);
    environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const char* dir : {"home", "config", "cache", "data", "runtime"})
        if (!scratch.mkpath(QLatin1String(dir)))
            return false;
    if (!QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.filePath(QStringLiteral("runtime")));
    return true;
}

} // namespace support
