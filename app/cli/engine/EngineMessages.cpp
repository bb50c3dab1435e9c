#include "app/cli/engine/EngineMessages.h"

#include <QDataStream>
#include <QIODevice>

namespace app {

namespace {

using platform::HtmlDocument;
using platform::LoadOutcome;

// Both ends are built together: one fixed stream version, no negotiation.
constexpr auto StreamVersion = QDataStream::Qt_6_4;

bool readWhole(QDataStream& stream)
{
    return stream.status() == QDataStream::Ok && stream.atEnd();
}

template <typename Enum>
std::optional<Enum> enumFrom(quint8 value, Enum last)
{
    if (value > static_cast<quint8>(last))
        return std::nullopt;
    return static_cast<Enum>(value);
}

// A null document, a document without a body, or a body's text.
enum class DocumentShape : quint8 { Null, NoBody, Body };

} // namespace

QByteArray encoded(const EngineTask& task)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << task.id << static_cast<quint8>(task.kind) << task.address << task.contentType << task.body
           << task.replyCap;
    return message;
}

QByteArray encoded(const EngineAnswer& answer)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    const LoadOutcome& outcome = answer.completion.outcome;
    stream << answer.id << static_cast<quint8>(outcome.status) << static_cast<quint8>(outcome.domain)
           << qint32{outcome.code};
    const HtmlDocument& document = answer.completion.document;
    if (document.isNull())
        stream << static_cast<quint8>(DocumentShape::Null);
    else if (document.Body().isNull())
        stream << static_cast<quint8>(DocumentShape::NoBody);
    else
        stream << static_cast<quint8>(DocumentShape::Body) << document.Body().InnerText();
    return message;
}

std::optional<EngineTask> taskFrom(const QByteArray& message)
{
    QDataStream stream(message);
    stream.setVersion(StreamVersion);
    EngineTask task;
    quint8 kind = 0;
    stream >> task.id >> kind >> task.address >> task.contentType >> task.body >> task.replyCap;
    const auto taskKind = enumFrom(kind, EngineTask::Kind::Stop);
    if (!readWhole(stream) || !taskKind)
        return std::nullopt;
    task.kind = *taskKind;
    return task;
}

std::optional<EngineAnswer> answerFrom(const QByteArray& message)
{
    QDataStream stream(message);
    stream.setVersion(StreamVersion);
    EngineAnswer answer;
    quint8 status = 0;
    quint8 domain = 0;
    qint32 code = 0;
    quint8 shape = 0;
    stream >> answer.id >> status >> domain >> code >> shape;
    const auto outcomeStatus = enumFrom(status, LoadOutcome::Status::TooLarge);
    const auto outcomeDomain = enumFrom(domain, LoadOutcome::ErrorDomain::HttpStatusCode);
    const auto documentShape = enumFrom(shape, DocumentShape::Body);
    if (!outcomeStatus || !outcomeDomain || !documentShape)
        return std::nullopt;
    answer.completion.outcome = {*outcomeStatus, *outcomeDomain, code};
    switch (*documentShape) {
    case DocumentShape::Null:
        break;
    case DocumentShape::NoBody:
        answer.completion.document = HtmlDocument(std::nullopt);
        break;
    case DocumentShape::Body: {
        QString text;
        stream >> text;
        answer.completion.document = HtmlDocument(std::move(text));
        break;
    }
    }
    if (!readWhole(stream))
        return std::nullopt;
    return answer;
}

} // namespace app
