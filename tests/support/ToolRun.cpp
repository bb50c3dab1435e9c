#include "tests/support/ToolRun.h"

#include "tests/support/ChildProcess.h"

#include <QFile>

namespace support {

Output runIn(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments,
             const QByteArray& input, int timeout)
{
    ChildProcess child(program, arguments, environment);
    QProcess& process = child.process();
    Output output;
    if (!process.waitForStarted(timeout)) {
        output.error = program + QStringLiteral(" did not start: ") + process.errorString();
        return output;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeout)) {
        output.error = program + QStringLiteral(" did not finish: ") + arguments.join(QLatin1Char(' '));
        return output;
    }
    output.out = process.readAllStandardOutput();
    output.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!output.ok)
        output.error =
            program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return output;
}

QString logTail(const QString& path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll().right(2000));
}

} // namespace support
