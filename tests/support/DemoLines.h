#pragma once

#include "tools/demo-service/DemoService.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// The result the program shows for the demo service's files.
namespace demo {

// An empty line, then a label line before each address; the result box gives LF line breaks.
QString expectedLines(const QStringList& urls, const QString& lineBreak = QStringLiteral("\n"));
QString expectedLines(const DemoFile& file);
// The demo file with that pick code, or nullptr for a code the service does not know.
const DemoFile* fileFor(const QString& pickCode);
// The lines of the demo file with that pick code, or the message for a code the service does not know.
QString expectedLinesFor(const QString& pickCode);
// What --get prints for the demo files at these places in the service's list: their addresses, one a line.
QString addressLines(std::initializer_list<int> files);

} // namespace demo
