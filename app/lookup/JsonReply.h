#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What a downloader needs of a reply that is one JSON object.
struct JsonReply {
    // The addresses of its member "DownloadUrl", when that is an array of entries or one entry
    // alone, entry by entry: a string entry is one address; an object entry with a string "Url" is
    // a file, its "Url" first, then its other strings in the order the text holds them (mirrors of
    // that file), each once. As the JSON holds them unescaped, where they are download addresses.
    std::optional<QStringList> downloadUrls;
    // Its member "FileName", when that is a string.
    std::optional<QString> fileName;
};

// Nothing when the text is not exactly one JSON object.
std::optional<JsonReply> readJsonReply(const QString& text);

// Whether the text is exactly one JSON document, of any kind.
bool isJsonDocument(const QString& text);

} // namespace app
