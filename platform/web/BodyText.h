#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The text of a reply's body as the browser engine decodes it: by its byte order mark, else by the
// charset of its Content-Type, else as UTF-8. Nothing for a charset other than a UTF: the engine
// decodes those as the web does (ISO-8859-1 as windows-1252, say), which Qt does not.
std::optional<QString> bodyText(const QByteArray& body, const QByteArray& contentType);

// The media type of a Content-Type, lower case, without its parameters: "text/html".
QByteArray mediaType(const QByteArray& contentType);

// Whether the engine shows a body of this type as its text, as it is: plain text and JSON, not
// markup, whose entities and tags it reads.
bool shownAsItIs(const QByteArray& contentType);

} // namespace platform
