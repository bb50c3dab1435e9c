#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QTextDocument;

namespace platform {

// A reply's body as a page: its text, decoded as the engine decodes it, and whether that text is
// HTML, which Qt's own reader lays out, or text shown as it is.
struct ReplyPage {
    QString text;
    bool html = false;
};

// By its byte order mark, else the charset of its Content-Type, else, for HTML, the charset a meta
// element near its start names, else as UTF-8; line breaks made line feeds as the engine makes
// them. Nothing for a charset other than a UTF, which Qt does not decode as the web does.
std::optional<ReplyPage> replyPage(const QByteArray& body, const QByteArray& contentType, bool html);

// Qt's reader takes time on the thread that calls it, in the square of some pages' size (nested
// lists and tables, pictures in a row), and memory by the tag: a page of more tags than this is
// not laid out, as the engine's view ends a page that costs its renderer too much. Some 4096 tags
// of the costliest kind took under a second and 9 MiB here.
constexpr qsizetype MaxLaidOutTags = 4096;
bool fitsLayout(const ReplyPage& page);

// Lays the page out in `document`: HTML through Qt's reader, which runs no script and shows no
// style or script element, other text as it is.
void layOut(const ReplyPage& page, QTextDocument& document);

// The page's body text, as a document of it gives it: other text as it is; HTML the text of its
// layout in `laidOut`, a line a block, as the engine's innerText has it: cells of a table row
// apart by tabs, blanks that end a line gone (but in preformatted text), pictures without text.
QString innerText(const ReplyPage& page, const QTextDocument& laidOut);

// The same, laid out only to be read, in a document that loads nothing the page names.
QString innerText(const ReplyPage& page);

} // namespace platform
