#include "app/cli/request/RequestTrace.h"

namespace app {

namespace {

using platform::LoadOutcome;

// The names of the engine's network errors that a lookup meets.
QString networkErrorName(int code)
{
    switch (code) {
    case -2:
        return QStringLiteral("ERR_FAILED");
    case -100:
        return QStringLiteral("ERR_CONNECTION_CLOSED");
    case -101:
        return QStringLiteral("ERR_CONNECTION_RESET");
    case -102:
        return QStringLiteral("ERR_CONNECTION_REFUSED");
    case -105:
        return QStringLiteral("ERR_NAME_NOT_RESOLVED");
    case -111:
        return QStringLiteral("ERR_TUNNEL_CONNECTION_FAILED");
    case -118:
        return QStringLiteral("ERR_CONNECTION_TIMED_OUT");
    case -200:
        return QStringLiteral("ERR_CERT_COMMON_NAME_INVALID");
    case -303:
        return QStringLiteral("ERR_INVALID_REDIRECT");
    case -310:
        return QStringLiteral("ERR_TOO_MANY_REDIRECTS");
    case -311:
        return QStringLiteral("ERR_UNSAFE_REDIRECT");
    case -320:
        return QStringLiteral("ERR_INVALID_RESPONSE");
    case -321:
        return QStringLiteral("ERR_INVALID_CHUNKED_ENCODING");
    case -325:
        return QStringLiteral("ERR_RESPONSE_HEADERS_TOO_BIG");
    case -330:
        return QStringLiteral("ERR_CONTENT_DECODING_FAILED");
    case -354:
        return QStringLiteral("ERR_CONTENT_LENGTH_MISMATCH");
    case -355:
        return QStringLiteral("ERR_INCOMPLETE_CHUNKED_ENCODING");
    case -370:
        return QStringLiteral("ERR_INVALID_HTTP_RESPONSE");
    default:
        return QStringLiteral("network error %1").arg(code);
    }
}

} // namespace

QString endingOf(const LoadOutcome& outcome)
{
    switch (outcome.status) {
    case LoadOutcome::Status::Succeeded:
    case LoadOutcome::Status::Failed:
        break;
    case LoadOutcome::Status::Stopped:
        return QStringLiteral("stopped");
    case LoadOutcome::Status::RendererGone:
        return QStringLiteral("the engine ended");
    case LoadOutcome::Status::Refused:
        return QStringLiteral("refused");
    case LoadOutcome::Status::TooLarge:
        return QStringLiteral("too large");
    }
    if (outcome.domain == LoadOutcome::ErrorDomain::HttpStatusCode)
        return QStringLiteral("HTTP %1").arg(outcome.code);
    return networkErrorName(outcome.code);
}

QString endingOf(const LookupEnd& end)
{
    if (end.load)
        return endingOf(*end.load);
    // Unreadable before any load ended: the engine had the reply and gave no answer in time.
    if (end.result.outcome == LookupOutcome::Unreadable)
        return QStringLiteral("the engine did not answer");
    return end.result.outcome == LookupOutcome::Timeout ? QStringLiteral("time limit")
                                                        : QStringLiteral("not sent");
}

} // namespace app
