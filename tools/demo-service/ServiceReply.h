#pragma once

#include "tools/demo-service/DemoService.h"

#include <QByteArray>

// Reply bodies in the service's form: compact JSON with every "/" escaped as "\/".
// A file of the indented form gets Qt's indented JSON instead, with "/" as it is.
QByteArray pickCodeReply(const DemoFile& file);
QByteArray failureReply(const QString& message);
// A reply of at least `bytes` bytes (and less than one address more) naming one file of this
// pick code by as many numbered download addresses as that takes.
QByteArray sizedReply(const QString& pickCode, qsizetype bytes);
// Exactly `bytes` bytes of plain text lines that name no file: a service gone wrong.
QByteArray largeReply(qsizetype bytes);
