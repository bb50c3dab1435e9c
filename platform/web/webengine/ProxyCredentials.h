#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

struct ProxyLogin {
    QString user;
    QString password;
};

// The user and password that the environment's proxy address for `scheme` carries
// (http_proxy=http://user:pass@host:port, then its capitalised form, then all_proxy), as curl and
// wget take them; none when the address has no user.
inline std::optional<ProxyLogin>
proxyCredentials(const QString& scheme,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    const QString variable = scheme.toLower() + QStringLiteral("_proxy");
    for (const QString& name :
         {variable, variable.toUpper(), QStringLiteral("all_proxy"), QStringLiteral("ALL_PROXY")}) {
        const QString value = environment.value(name);
        if (value.isEmpty())
            continue;
        const QUrl url = QUrl::fromUserInput(value);
        if (url.userName().isEmpty())
            return std::nullopt;
        return ProxyLogin{url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded)};
    }
    return std::nullopt;
}

} // namespace platform
