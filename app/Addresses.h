#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The rewriting starts a line at each download address, and nowhere else does a line of the
// result box begin with one: a line is an address when it begins with "http://".
bool IsDownloadAddress(const QString& line);

// The download addresses in the text of the result box, in their order, without their labels.
// Lines end with CR LF, as the rewriting writes them, or with LF, as the box gives them back.
QStringList DownloadAddresses(const QString& resultText);

} // namespace app
