// What tst_process starts, by its first argument:
//   echo               standard input back on standard output, through the platform's reader and
//                      binary output, until the input ends
//   watch PARENT PORT  ends with PARENT, or exits 3 when that is not its parent; once watching it
//                      connects to 127.0.0.1:PORT and says "watching", then waits out its time
//   parent PORT        starts "watch" with its own id and waits out its time
#include "platform/process/ParentWatch.h"
#include "platform/process/StandardInput.h"
#include "platform/process/StandardStreams.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Long enough for any test, short enough that a child whose watch failed goes by itself.
constexpr int Lifetime = 90000;

int echo(QCoreApplication& application)
{
    QFile output;
    if (!platform::openBinaryStandardOutput(output))
        return 2;
    platform::StandardInput input;
    QObject::connect(&input, &platform::StandardInput::received, &output,
                     [&output](const QByteArray& bytes) { output.write(bytes); });
    QObject::connect(&input, &platform::StandardInput::ended, &application, &QCoreApplication::quit);
    return application.exec();
}

int watch(QCoreApplication& application, qint64 parent, quint16 port)
{
    if (!platform::endWithParent(parent))
        return 3;
    QTcpSocket test;
    test.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!test.waitForConnected(Lifetime))
        return 4;
    test.write("watching\n");
    QTimer::singleShot(Lifetime, &application, &QCoreApplication::quit);
    return application.exec();
}

int parent(QCoreApplication& application, const QString& port)
{
    QProcess watcher;
    watcher.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("watch"), QString::number(QCoreApplication::applicationPid()), port});
    QTimer::singleShot(Lifetime, &application, &QCoreApplication::quit);
    return application.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("echo"))
        return echo(application);
    if (mode == QLatin1String("watch") && arguments.size() == 4)
        return watch(application, arguments[2].toLongLong(), arguments[3].toUShort());
    if (mode == QLatin1String("parent") && arguments.size() == 3)
        return parent(application, arguments[2]);
    return 2;
}
