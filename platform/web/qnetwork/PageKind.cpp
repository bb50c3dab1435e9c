/*
 * Sorts a successful reply into the kind of page it makes. The media type decides, by tests whose
 * order matters because their ranges overlap. The body is looked at only for a fetched reply, when
 * it has no type or claims to be plain text, and then no further than SniffedBytes. A type that no
 * test claims is a download.
 */
#include "platform/web/qnetwork/PageKind.h"
#include "platform/web/BodyText.h"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

// As far as the engine's sniffer reads.
constexpr qsizetype SniffedBytes = 1024;

bool isOneOf(QByteArrayView type, std::initializer_list<QByteArrayView> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The text the engine takes for a file, not a page.
bool isDownloadedText(QByteArrayView type)
{
    return isOneOf(type,
                   {"text/calendar", "text/x-calendar", "text/x-vcalendar", "text/vcalendar", "text/vcard",
                    "text/x-vcard", "text/directory", "text/ldif", "text/qif", "text/x-qif", "text/x-csv",
                    "text/x-vcf", "text/rtf", "text/comma-separated-values", "text/csv",
                    "text/tab-separated-values", "text/tsv", "text/ofx", "text/vnd.sun.j2me.app-descriptor"});
}

// The download list is an exception to the text/ prefix: text/css is shown and text/csv is not.
// Outside text/, only the listed types and application/ types with a +json or +xml suffix count,
// so image/svg+xml does not match here.
bool isShownAsText(QByteArrayView type)
{
    if (type.startsWith("text/"))
        return !isDownloadedText(type);
    return isOneOf(type,
                   {"application/json", "application/xml", "application/javascript",
                    "application/x-javascript", "application/ecmascript", "application/x-ecmascript"}) ||
           (type.startsWith("application/") && (type.endsWith("+json") || type.endsWith("+xml")));
}

bool isPicture(QByteArrayView type)
{
    return isOneOf(type, {"image/png", "image/jpeg", "image/jpg", "image/pjpeg", "image/gif", "image/webp",
                          "image/bmp", "image/x-ms-bmp", "image/x-icon", "image/vnd.microsoft.icon",
                          "image/avif", "image/apng", "image/x-xbitmap"});
}

// Controls other than tab, line feed, form feed, carriage return and escape; a byte order mark
// first says text whatever follows.
bool looksBinary(QByteArrayView body)
{
    // Without this, UTF-16 text would be taken for binary: its letter A is the bytes 0x41 and
    // 0x00, and 0x00 is a control.
    if (body.startsWith("\xef\xbb\xbf") || body.startsWith("\xfe\xff") || body.startsWith("\xff\xfe"))
        return false;
    const QByteArrayView sniffed = body.first(std::min(body.size(), SniffedBytes));
    return std::any_of(sniffed.begin(), sniffed.end(), [](char c) {
        // Where char is signed, the byte 0xE9 would be negative and so pass for a control below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r' && byte != 0x1b;
    });
}

// One of these tags first, after blanks, followed by a blank or the tag's end.
bool startsAsHtml(QByteArrayView body)
{
    // Cut before trimming, so leading blanks use up part of the 1024 bytes.
    const QByteArrayView start = body.first(std::min(body.size(), SniffedBytes)).trimmed();
    for (const QByteArrayView tag :
         {"<!doctype html", "<script", "<html", "<!--", "<head", "<iframe", "<h1", "<div", "<font", "<table",
          "<a", "<style", "<title", "<b", "<body", "<br", "<p"}) {
        if (start.size() < tag.size() || start.first(tag.size()).compare(tag, Qt::CaseInsensitive) != 0)
            continue;
        // What follows the tag keeps a short one from matching a longer: for <body>, the tag <b
        // leaves "ody>" and fails, and the loop goes on to <body, which leaves ">" and matches. A
        // comment's opening needs nothing after it.
        const QByteArrayView rest = start.sliced(tag.size());
        if (tag == "<!--" || rest.isEmpty() || rest.front() == ' ' || rest.front() == '>')
            return true;
    }
    return false;
}

PageKind sniffed(QByteArrayView body)
{
    // Asked first, so a body that starts with a known tag is HTML even if control bytes follow.
    if (startsAsHtml(body))
        return PageKind::Html;
    return looksBinary(body) ? PageKind::Download : PageKind::Text;
}

} // namespace

PageKind pageKind(const QByteArray& contentType, const QByteArray& body, bool fetched)
{
    const QByteArray type = mediaType(contentType);
    if (type.isEmpty())
        return fetched ? sniffed(body) : PageKind::Download;
    // Must come before isShownAsText, whose +xml suffix would take application/xhtml+xml as text.
    if (type == "text/html" || type == "application/xhtml+xml")
        return PageKind::Html;
    // Must also come before isShownAsText, which accepts text/plain without looking at the body.
    if (type == "text/plain" && fetched && looksBinary(body))
        return PageKind::Download;
    if (isShownAsText(type))
        return PageKind::Text;
    if (isPicture(type))
        return PageKind::Picture;
    return type == "image/svg+xml" ? PageKind::Svg : PageKind::Download;
}

} // namespace platform
