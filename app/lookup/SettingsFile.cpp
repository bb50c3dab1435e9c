#include "app/lookup/SettingsFile.h"
#include "platform/process/FileAccess.h"

#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

// A settings file is a few hundred bytes; a larger one is no settings file (or /dev/zero).
constexpr qint64 MaxFileBytes = 64 * 1024;

// The file's name is filled in with the rest at once: it may hold "%1".
QString lineError(const QString& name, int line, const QString& message)
{
    return QStringLiteral("%1:%2: %3").arg(name, QString::number(line), message);
}

// An unknown key is never quoted back: a line in the wrong place may be a secret. A known key in
// another spelling (a variable's name, upper case, '_') is named as it is written.
QString unknownKeyError(const QString& key, const QStringList& keys)
{
    QString spelling = key.toLower().replace(u'_', u'-');
    if (spelling.startsWith(QLatin1String("norvo-")))
        spelling = spelling.mid(6);
    if (keys.contains(spelling))
        return QStringLiteral("unknown key; it is written %1.").arg(spelling);
    return QStringLiteral("unknown key; the keys are %1.").arg(keys.join(QLatin1String(", ")));
}

} // namespace

SettingsFileValues settingsFileValues(const QString& name, const QString& text, const QStringList& keys)
{
    SettingsFileValues read{name};
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        QString content = lines[i].trimmed();
        if (line == 1 && content.startsWith(QChar(0xFEFF)))
            content = content.mid(1).trimmed();
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        const qsizetype equals = content.indexOf(u'=');
        const QString key = content.left(equals).trimmed();
        if (equals < 0 || key.isEmpty())
            return {name, {}, lineError(name, line, QStringLiteral("this line is no \"key = value\"."))};
        if (!keys.contains(key))
            return {name, {}, lineError(name, line, unknownKeyError(key, keys))};
        const auto [earlier, added] =
            read.values.try_emplace(key, SettingsFileValue{content.mid(equals + 1).trimmed(), line});
        if (!added)
            return {name,
                    {},
                    lineError(name, line,
                              QStringLiteral("%1 is given again; it was given on line %2.")
                                  .arg(key, QString::number(earlier->second.line)))};
    }
    return read;
}

SettingsFileValues readSettingsFile(const SettingsFile& file, const QStringList& keys)
{
    if (file.kind == SettingsFile::Kind::None)
        return {};
    const QString path = file.kind == SettingsFile::Kind::Given ? file.path : defaultSettingsFile();
    if (file.kind == SettingsFile::Kind::Default && !QFileInfo::exists(path))
        return {};
    QFile input(path);
    if (QFileInfo(path).isDir() || !input.open(QIODevice::ReadOnly))
        return {
            path,
            {},
            QStringLiteral("%1: the settings file cannot be read: %2.")
                .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : input.errorString())};
    const QByteArray bytes = input.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return {path,
                {},
                QStringLiteral("%1: the settings file is larger than %2 KiB.")
                    .arg(path, QString::number(MaxFileBytes / 1024))};
    SettingsFileValues read = settingsFileValues(path, QString::fromUtf8(bytes), keys);
    read.othersCanRead = platform::othersMayRead(input);
    return read;
}

} // namespace app
