#pragma once

#include "app/lookup/Settings.h"

#include <QByteArray>
#include <QString>

// The program pointed at a service of a test's own on 127.0.0.1.
namespace loopback {

// The client checksum the tests' services expect and the program's settings carry: 32 upper-case
// hexadecimal digits, as the settings take them.
inline const QString Checksum = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// "127.0.0.1:PORT".
QString host(quint16 port);
// Both hosts at the port, with `checksum`.
app::Settings settingsFor(quint16 port, const QString& checksum = Checksum);
QString shareLink(quint16 port, const QString& pickCode);
// The pick-code request for `pickCode` as the server sees its target: the address without its
// scheme and host.
QByteArray requestTarget(const app::Settings& settings, const QString& pickCode);

} // namespace loopback
