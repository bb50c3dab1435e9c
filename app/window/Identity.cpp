#include "app/window/Identity.h"

#include <QApplication>
#include <QIcon>

namespace app::identity {

QString CompanyName(const Settings& settings)
{
    return settings.HomePageUrl();
}

// No display name: Qt would add it to every window's title bar.
void apply(const Settings& settings)
{
    QApplication::setApplicationName(QString::fromUtf8(InternalName));
    QApplication::setApplicationVersion(QString::fromUtf8(ProductVersion));
    QApplication::setOrganizationName(CompanyName(settings));
    QApplication::setDesktopFileName(QString::fromLatin1(AppId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/norvohelper-mini.png")));
}

} // namespace app::identity
