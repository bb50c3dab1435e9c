#pragma once

#include <QString>

namespace platform {

// Qt's own texts (a message box's buttons, a text box's menu) in `language` ("zh_CN"), from Qt's
// translations folder (where qt.conf puts it beside a Windows program), for the whole application
// from now on. Once is enough: a second call for the same language changes nothing. False where
// Qt has no such translation, and its texts stay English.
bool installQtTranslation(const QString& language);

} // namespace platform
