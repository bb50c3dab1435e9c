/*
 * Loads Qt's own catalogue for a language into the running application, with the translator's
 * object name as the record that it is already there.
 */
#include "platform/host/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform {

bool installQtTranslation(const QString& language)
{
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_") + language;
    if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    // The application owns it; it leaves the application's translators when it goes.
    auto translator = std::make_unique<QTranslator>(application);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Named only after a successful load, so findChild never mistakes a failed attempt for an
    // installed translation.
    translator->setObjectName(name);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace platform
