/*
 * Turns tasks and answers into bytes and back, with a write function and a read function for each
 * type. The fields go out without names or tags, so the two must agree on order and integer
 * widths: a change to one needs the same change in the other. The readers reject enum numbers out
 * of range, and readWhole() rejects messages that are too short or too long.
 */
#include "app/cli/engine/EngineMessages.h"

#include <QDataStream>
#include <QIODevice>

namespace app {

namespace {

using platform::HtmlDocument;
using platform::LoadOutcome;

// Both ends are built together: one fixed stream version, no negotiation.
constexpr auto StreamVersion = QDataStream::Qt_6_4;

template <typename Value>
QByteArray written(const Value& value, void (*write)(QDataStream&, const Value&))
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    // Set before the first field, since the version settles how Qt's types are laid out;
    // readWhole() sets the same one.
    stream.setVersion(StreamVersion);
    write(stream, value);
    return message;
}

// What `read` makes of the message, when that is all the message holds.
template <typename Value>
std::optional<Value> readWhole(const QByteArray& message, std::optional<Value> (*read)(QDataStream&))
{
    QDataStream stream(message);
    stream.setVersion(StreamVersion);
    std::optional<Value> value = read(stream);
    // The readers do not check for missing bytes themselves: a read past the end sets the stream's
    // status, and the half-filled value is dropped here. Bytes left over mean that the two sides
    // disagree on the fields.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return value;
}

// Works for enums numbered from 0 without gaps, with `last` the greatest value let through. For
// DocumentShape::Body, 2 passes and 3 gives nullopt. An enumerator added after `last` is refused
// until the caller's bound moves.
template <typename Enum>
std::optional<Enum> enumFrom(quint8 value, Enum last)
{
    if (value > static_cast<quint8>(last))
        return std::nullopt;
    return static_cast<Enum>(value);
}

// A null document, a document without a body, or a body's text.
enum class DocumentShape : quint8 { Null, NoBody, Body };

void writeTask(QDataStream& stream, const EngineTask& task)
{
    // The fields are the same for every kind, so a Stop carries its empty body and type as well,
    // and readTask() needs no branches.
    stream << task.id << static_cast<quint8>(task.kind) << task.address << task.contentType << task.body
           << task.replyCap;
}

void writeAnswer(QDataStream& stream, const EngineAnswer& answer)
{
    const LoadOutcome& outcome = answer.completion.outcome;
    // The braces fix the code's width in the message at 32 bits, which readAnswer() counts on, and
    // do not compile for a type that would be narrowed.
    stream << answer.id << static_cast<quint8>(outcome.status) << static_cast<quint8>(outcome.domain)
           << qint32{outcome.code};
    const HtmlDocument& document = answer.completion.document;
    // The shape goes first because it tells the reader whether a text follows: the first two
    // shapes are one byte in all.
    if (document.isNull())
        stream << static_cast<quint8>(DocumentShape::Null);
    else if (document.Body().isNull())
        stream << static_cast<quint8>(DocumentShape::NoBody);
    else
        stream << static_cast<quint8>(DocumentShape::Body) << document.Body().InnerText();
}

std::optional<EngineTask> readTask(QDataStream& stream)
{
    EngineTask task;
    quint8 kind = 0;
    stream >> task.id >> kind >> task.address >> task.contentType >> task.body >> task.replyCap;
    const auto taskKind = enumFrom(kind, EngineTask::Kind::Stop);
    if (!taskKind)
        return std::nullopt;
    task.kind = *taskKind;
    return task;
}

// Keeps an empty body apart from no body: the first is Body followed by an empty text. The outer
// optional is for a shape it does not know, which is not the same as a null document.
std::optional<HtmlDocument> readDocument(QDataStream& stream)
{
    quint8 shape = 0;
    stream >> shape;
    const auto documentShape = enumFrom(shape, DocumentShape::Body);
    if (!documentShape)
        return std::nullopt;
    switch (*documentShape) {
    case DocumentShape::Null:
        return HtmlDocument();
    case DocumentShape::NoBody:
        return HtmlDocument(std::nullopt);
    case DocumentShape::Body:
        break;
    }
    QString text;
    stream >> text;
    return HtmlDocument(std::move(text));
}

std::optional<EngineAnswer> readAnswer(QDataStream& stream)
{
    EngineAnswer answer;
    quint8 status = 0;
    quint8 domain = 0;
    qint32 code = 0;
    stream >> answer.id >> status >> domain >> code;
    const auto outcomeStatus = enumFrom(status, LoadOutcome::Status::TooLarge);
    const auto outcomeDomain = enumFrom(domain, LoadOutcome::ErrorDomain::HttpStatusCode);
    if (!outcomeStatus || !outcomeDomain)
        return std::nullopt;
    answer.completion.outcome = {*outcomeStatus, *outcomeDomain, code};
    // Read last, as it was written, since its length depends on its shape.
    std::optional<HtmlDocument> document = readDocument(stream);
    if (!document)
        return std::nullopt;
    answer.completion.document = std::move(*document);
    return answer;
}

} // namespace

QByteArray encoded(const EngineTask& task)
{
    return written(task, writeTask);
}

QByteArray encoded(const EngineAnswer& answer)
{
    return written(answer, writeAnswer);
}

std::optional<EngineTask> taskFrom(const QByteArray& message)
{
    return readWhole(message, readTask);
}

std::optional<EngineAnswer> answerFrom(const QByteArray& message)
{
    return readWhole(message, readAnswer);
}

} // namespace app
