#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace support {

// What a tool run to its end gave: ok when it ended with exit status 0; the error then says why not.
struct Output {
    bool ok = false;
    QByteArray out;
    QString error;
};

// Runs `program` with `input` on its standard input and waits up to `timeout` ms for its end.
Output runIn(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments,
             const QByteArray& input, int timeout);

// The end of a child's log, for a failure message: the scratch directory goes with the test.
QString logTail(const QString& path);

} // namespace support
