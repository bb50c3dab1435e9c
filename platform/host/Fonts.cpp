/*
 * Picks one installed CJK family and registers it with Qt as the substitute for each requested
 * family that is not installed.
 */
#include "platform/host/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

void substituteMissingFontFamilies(const QStringList& families)
{
    const QStringList installed = QFontDatabase::families();
    // Order is preference: the first installed candidate wins.
    const QStringList candidates{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                 QStringLiteral("Droid Sans Fallback")};
    QString standIn;
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate)) {
            standIn = candidate;
            break;
        }
    }
    // With no candidate installed, no substitution is registered.
    if (standIn.isEmpty())
        return;
    for (const QString& family : families) {
        if (!installed.contains(family))
            QFont::insertSubstitution(family, standIn);
    }
}

} // namespace platform
