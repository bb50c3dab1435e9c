#pragma once

#include "app/lookup/Settings.h"

#include <QString>
#include <QStringList>

#include <map>

namespace app {

// A value of the settings file and the line it stands on.
struct SettingsFileValue {
    QString value;
    int line = 0;
};

// The values of a settings file by key, or the message ("FILE:LINE: ...", "FILE: ...") that says why
// the file cannot be used. A message never repeats a value: any of them may be a secret.
struct SettingsFileValues {
    QString name; // the file as messages name it; empty when none was read
    std::map<QString, SettingsFileValue> values = {};
    QString error = {};
    bool othersCanRead = false; // its group or others may read it
};

// The lines of the text of the settings file `name`: `key = value`, whole-line `#` comments and
// blank lines. A value is the rest of its line, trimmed and taken as it is: no quotes, and a `#`
// in it is part of it. Each key is one of `keys`, once.
SettingsFileValues settingsFileValues(const QString& name, const QString& text, const QStringList& keys);

// The settings file `file` names, read: a default file that is missing gives no values, a given
// one that cannot be read a message.
SettingsFileValues readSettingsFile(const SettingsFile& file, const QStringList& keys);

} // namespace app
