#include "app/Addresses.h"

namespace app {

bool IsDownloadAddress(const QString& line)
{
    return line.startsWith(QLatin1String("http://"));
}

QStringList DownloadAddresses(const QString& resultText)
{
    QStringList addresses;
    for (const QString& line :
         QString(resultText).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n'))
        if (IsDownloadAddress(line))
            addresses << line;
    return addresses;
}

} // namespace app
