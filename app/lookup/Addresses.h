#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The line before each download address in the result box.
inline const QString AddressLabel = QStringLiteral("真实下载地址:");

// An address a downloader can be handed: http or https, with a host, and not a blank or a
// control character in it.
bool isDownloadAddress(QStringView text);

// A line of the result box is a download address only right after a label line: text a user
// typed or a reply left elsewhere is not one.
bool isLabelledAddress(QStringView lineBefore, QStringView line);

// What a browser is handed for a line that is one whole http or https address by Qt's strict URL
// parsing: the address encoded, a host in another script as punycode, so that a look-alike host
// shows for what it is. Nothing for any other line.
std::optional<QString> openableAddress(QStringView line);

// The download addresses in the text of the result box, in their order, without their labels.
// Lines end with CR LF, as the rewriting writes them, or with LF, as the box gives them back.
QStringList downloadAddresses(const QString& resultText);

// The result box's text for these addresses: for each, a line break, the label, a line break and
// the address; so the text starts with an empty line, as the rewriting leaves it.
QString labelledAddresses(const QStringList& addresses);

} // namespace app
