#pragma once

#include "tools/demo-service/DemoService.h"

#include <QByteArray>

// Reply bodies in the service's form: compact JSON with every "/" escaped as "\/".
QByteArray pickCodeReply(const DemoFile& file);
QByteArray failureReply(const QString& message);
