// The settings from an environment built from the input. The first byte's low four bits say which
// of the variables are set; the lines after it are their values, in the order of `Variables`.

#include "app/lookup/Settings.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Require.h"

#include <algorithm>

using fuzz::require;

namespace {

const QStringList Variables{"NORVO_AUTHOR_HOST", "NORVO_SERVICE_HOST", "NORVO_CLIENT_CHECKSUM",
                            "NORVO_REQUEST_TIMEOUT_MS"};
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

void checkSettings(const QProcessEnvironment& environment, const app::Settings& settings)
{
    require(isChecksum(settings.ClientChecksum), "an accepted checksum is 32 of 0-9A-F");
    require(settings.requestTimeoutMs >= 1 && settings.requestTimeoutMs <= 3600000,
            "an accepted time limit is from 1 ms to an hour");
    require(!environment.contains(Checksum) || environment.value(Checksum) == settings.ClientChecksum,
            "a given checksum is the one used");
}

void checkSecretNotEchoed(const QProcessEnvironment& environment, const QString& error)
{
    const QString checksum = environment.value(Checksum);
    if (!environment.contains(Checksum) || isChecksum(checksum))
        return;
    QProcessEnvironment masked = environment;
    masked.insert(Checksum, maskOf(checksum));
    require(app::readSettings(masked).error == error,
            "the message about a rejected checksum tells no content");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned set = data[0];
    const QStringList values = fuzz::textOf(data + 1, size - 1).split(u'\n');
    QProcessEnvironment environment;
    for (qsizetype i = 0; i < Variables.size(); ++i) {
        if (set & (1u << i))
            environment.insert(Variables[i], values.value(i));
    }

    const app::SettingsOrError read = app::readSettings(environment);
    require(read.settings.has_value() == read.error.isEmpty(), "settings or an error, never both");
    if (read.settings)
        checkSettings(environment, *read.settings);
    else
        checkSecretNotEchoed(environment, read.error);
    return 0;
}
