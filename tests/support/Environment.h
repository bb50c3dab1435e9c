#pragma once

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

} // namespace support
