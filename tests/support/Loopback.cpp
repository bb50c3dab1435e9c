#include "tests/support/Loopback.h"

#include "app/lookup/Lookup.h"

namespace loopback {

QString host(quint16 port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

app::Settings settingsFor(quint16 port, const QString& checksum)
{
    return {host(port), host(port), checksum};
}

QString shareLink(quint16 port, const QString& pickCode)
{
    return QStringLiteral("http://%1/file/%2").arg(host(port), pickCode);
}

QByteArray requestTarget(const app::Settings& settings, const QString& pickCode)
{
    return app::requestAddress(settings, pickCode)
        .mid(QStringLiteral("http://").size() + settings.ServiceHost.size())
        .toUtf8();
}

} // namespace loopback
