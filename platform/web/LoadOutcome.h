#pragma once

#include "platform/web/HtmlDocument.h"

namespace platform {

// How a load ended. A failed load tells Qt WebEngine's error domain and code: a negative network
// error of Chromium's, or the HTTP status in the status-code domain. TooLarge: ended unread, for
// its size.
struct LoadOutcome {
    enum class Status { Succeeded, Failed, Stopped, RendererGone, Refused, TooLarge };
    enum class ErrorDomain { None, Internal, Connection, Certificate, Http, Ftp, Dns, HttpStatusCode };

    Status status = Status::Refused;
    ErrorDomain domain = ErrorDomain::None;
    int code = 0;
};

// One finished navigation: its outcome and, for a load that succeeded, its document.
struct Completion {
    LoadOutcome outcome;
    HtmlDocument document;
};

} // namespace platform
