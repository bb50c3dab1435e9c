#pragma once

#include "app/lookup/Settings.h"

#include <QString>

namespace app {

// The pick code: `link` with every occurrence of `shareLinkPrefix` removed, wherever it stands.
// Nothing else is changed; a text without the prefix is the pick code as it is.
QString pickCodeFromLink(const QString& link, const QString& shareLinkPrefix);

// The address of the pick-code request. The pick code is percent-encoded as a query value, so
// whatever was pasted stays one value and cannot add parameters or change the address.
QString requestAddress(const Settings& settings, const QString& pickCode);

// Whether the body text of a reply names a file: only then is it a reply with addresses.
bool namesAFile(const QString& bodyText);

// The text of the result box for the body text of a reply, by a chain of text replacements: a
// line "真实下载地址:" before each download address, or the invalid-code message when the reply
// names no file. It cannot tell the text of an address from the JSON around it, so it is for the
// replies that are not JSON with a list of addresses. A missing document or body is an empty body
// text.
QString RewriteReply(const QString& bodyText);

} // namespace app
