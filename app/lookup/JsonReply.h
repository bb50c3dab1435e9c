#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What a downloader needs of a reply that is one JSON object.
struct JsonReply {
    // The entries of its member "DownloadUrl", when that is an array: the "Url" of each object and
    // each string, as the JSON holds them unescaped, in order, where they are download addresses.
    std::optional<QStringList> downloadUrls;
    // Its member "FileName", when that is a string.
    std::optional<QString> fileName;
};

// Nothing when the text is not exactly one JSON object.
std::optional<JsonReply> readJsonReply(const QString& text);

// Whether the text is exactly one JSON document, of any kind.
bool isJsonDocument(const QString& text);

} // namespace app
