#pragma once

#include "tools/demo-service/DemoService.h"

#include <QByteArray>

// Reply bodies in the service's form: compact JSON with every "/" escaped as "\/".
QByteArray pickCodeReply(const DemoFile& file);
QByteArray failureReply(const QString& message);
// Exactly `bytes` bytes of plain text lines that name no file: a service gone wrong.
QByteArray largeReply(qsizetype bytes);
