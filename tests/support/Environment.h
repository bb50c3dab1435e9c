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

} // namespace support
