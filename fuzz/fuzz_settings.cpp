// The settings from an environment and a settings file built from the input. The first byte's low
// four bits say which of the variables are set; the lines after it are their values, in the order
// of `Variables`, up to the first NUL; what follows a NUL is the text of the settings file.

#include "app/lookup/Settings.h"
#include "app/lookup/SettingsFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using fuzz::require;

namespace {

const QStringList Variables{"NORVO_AUTHOR_HOST", "NORVO_SERVICE_HOST", "NORVO_CLIENT_CHECKSUM",
                            "NORVO_REQUEST_TIMEOUT_MS"};
const QStringList Keys{"author-host",     "service-host", "client-checksum", "request-timeout-ms",
                       "max-reply-bytes", "aria2-rpc",    "aria2-secret"};
const QString Checksum = QStringLiteral("NORVO_CLIENT_CHECKSUM");

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool isChecksum(const QString& text)
{
    return text.size() == 32 && std::all_of(text.cbegin(), text.cend(), isUpperHexDigit);
}

// A value of the same shape as `secret` that shares none of its characters' identities: what a
// message may say about a rejected key is only where it breaks the rule.
QString maskOf(const QString& secret)
{
    QString mask;
    for (const QChar c : secret)
        mask += isUpperHexDigit(c) ? u'A' : u'z';
    return mask;
}

// The file's text with each value, the rest of a line after its first '=', made of other characters
// of the same kind, blanks kept: what the lines' reading may tell does not hang on them.
QString valuesMasked(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.trimmed().startsWith(u'#'))
            continue;
        for (qsizetype i = equals + 1; i < line.size(); ++i)
            if (!line[i].isSpace())
                line[i] = isUpperHexDigit(line[i]) ? u'A' : u'z';
    }
    return lines.join(u'\n');
}

// The file's text with the line of `key` given `value`, everything else as it was.
QString withValue(const QString& text, const app::SettingsFileValues& read, const QString& key,
                  const QString& value)
{
    QStringList lines = text.split(u'\n');
    lines[read.values.at(key).line - 1] = key + QStringLiteral(" = ") + value;
    return lines.join(u'\n');
}

class Files {
public:
    QString write(const QString& text)
    {
        const QString path = m_folder.filePath(QStringLiteral("config"));
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the settings file can be written");
        file.write(text.toUtf8());
        return path;
    }

private:
    QTemporaryDir m_folder;
};

app::SettingsOrError readWith(const QProcessEnvironment& environment, const QString& fileText)
{
    static Files files;
    return app::readSettings(environment, {app::SettingsFile::Kind::Given, files.write(fileText)});
}

void checkFileLines(const QString& text)
{
    const app::SettingsFileValues read = app::settingsFileValues(QStringLiteral("F"), text, Keys);
    require(read.error.isEmpty() || read.error.startsWith(QLatin1String("F:")), "an error names the file");
    require(read.error.isEmpty() || read.values.empty(), "values or an error, never both");
    const app::SettingsFileValues masked =
        app::settingsFileValues(QStringLiteral("F"), valuesMasked(text), Keys);
    require(masked.error == read.error, "the lines' reading tells nothing of a value");
    const QStringList lines = text.split(u'\n');
    for (const auto& [key, value] : read.values) {
        require(Keys.contains(key), "only known keys are read");
        require(value.line >= 1 && value.line <= lines.size(), "a value's line is in the file");
        const QString line = lines[value.line - 1];
        require(line.section(u'=', 0, 0).trimmed().remove(QChar(0xFEFF)) == key &&
                    line.section(u'=', 1).trimmed() == value.value,
                "a value is its line's rest after the first '=', trimmed");
    }
}

// The variable first, then the file, then the built-in value.
QString expectedServiceHost(const QProcessEnvironment& environment, const app::SettingsFileValues& file)
{
    if (environment.contains(QStringLiteral("NORVO_SERVICE_HOST")))
        return environment.value(QStringLiteral("NORVO_SERVICE_HOST"));
    const auto found = file.values.find(QStringLiteral("service-host"));
    return found != file.values.end() ? found->second.value : QLatin1String(app::DefaultServiceHost);
}

void checkSettings(const QProcessEnvironment& environment, const app::SettingsFileValues& file,
                   const app::Settings& settings)
{
    require(isChecksum(settings.ClientChecksum), "an accepted checksum is 32 of 0-9A-F");
    require(settings.requestTimeoutMs >= 1 && settings.requestTimeoutMs <= 3600000,
            "an accepted time limit is from 1 ms to an hour");
    require(!environment.contains(Checksum) || environment.value(Checksum) == settings.ClientChecksum,
            "a given checksum is the one used");
    require(settings.ServiceHost == expectedServiceHost(environment, file),
            "the variable wins over the file, the file over the built-in value");
    require(!settings.aria2Rpc.contains(QLatin1String("token:")), "a token is taken out of aria2's address");
}

void checkSecretsNotEchoed(const QProcessEnvironment& environment, const QString& fileText,
                           const app::SettingsFileValues& file, const QString& error)
{
    const QString checksum = environment.value(Checksum);
    if (environment.contains(Checksum) && !isChecksum(checksum)) {
        QProcessEnvironment masked = environment;
        masked.insert(Checksum, maskOf(checksum));
        require(readWith(masked, fileText).error == error,
                "the message about a rejected checksum tells no content");
    }
    for (const char* key : {"aria2-secret", "client-checksum"}) {
        const auto found = file.values.find(QLatin1String(key));
        if (found == file.values.end())
            continue;
        const QString masked = withValue(fileText, file, found->first, maskOf(found->second.value));
        require(readWith(environment, masked).error == error, "no message tells a secret of the file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned set = data[0];
    const QString text = fuzz::textOf(data + 1, size - 1);
    const qsizetype nul = text.indexOf(QChar(0));
    const QStringList values = text.left(nul).split(u'\n');
    const QString fileText = nul < 0 ? QString() : text.mid(nul + 1);
    QProcessEnvironment environment;
    for (qsizetype i = 0; i < Variables.size(); ++i) {
        if (set & (1u << i))
            environment.insert(Variables[i], values.value(i));
    }

    checkFileLines(fileText);
    const app::SettingsFileValues file = app::settingsFileValues(QStringLiteral("F"), fileText, Keys);
    const app::SettingsOrError read = readWith(environment, fileText);
    require(read.settings.has_value() == read.error.isEmpty(), "settings or an error, never both");
    if (read.settings)
        checkSettings(environment, file, *read.settings);
    else if (file.error.isEmpty())
        checkSecretsNotEchoed(environment, fileText, file, read.error);
    return 0;
}
