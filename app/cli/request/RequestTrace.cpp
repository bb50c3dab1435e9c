#include "app/cli/request/RequestTrace.h"

#include "platform/web/NetworkErrors.h"

namespace app {

namespace {

using platform::LoadOutcome;

QString networkErrorName(int code)
{
    const std::optional<platform::NetworkError> error = platform::networkError(code);
    if (!error)
        return QStringLiteral("network error %1").arg(code);
    return QString::fromLatin1(error->name.data(), qsizetype(error->name.size()));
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
