#pragma once

#include <QByteArray>

namespace platform {

// How the engine takes a reply that succeeded, by its Content-Type: as HTML; as text shown as it
// is (plain text, JSON, scripts, XML, and text of most other kinds); as a picture, a page with no
// text; as an SVG document, which has no body; or as a file to download, which a view never shows.
enum class PageKind { Html, Text, Picture, Svg, Download };

// A fetched reply with no Content-Type is sniffed as the engine sniffs its first bytes: HTML by the
// tag it starts with, else text unless bytes of no text are among them. A handed one (`fetched`
// false) is taken by its type alone, as the engine takes a document handed to it: with none, it is
// a download. Plain text with bytes of no text among its first is a download too.
PageKind pageKind(const QByteArray& contentType, const QByteArray& body, bool fetched);

} // namespace platform
