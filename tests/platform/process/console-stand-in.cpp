// A window program as the Windows tests of the console start it, by its first argument:
//   print STATUS WORDS...  runs on its parent's console if it has nowhere else to write, then
//                          writes "out:" and the words joined by '|' to standard output, the same
//                          after "raw:" straight to its handle, "err:" to standard error, and
//                          exits with STATUS
//   hold PORT              connects to 127.0.0.1:PORT, says "holding", and waits out its time
//   from-desktop STATUS    leaves its console, then starts "print STATUS desktop" without
//                          standard handles, as the desktop starts a program, and exits with its
//                          status
#include "platform/process/ConsoleRelay.h"
#include "tests/support/HandlelessStart.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include <windows.h>

namespace {

constexpr int Lifetime = 90000;

int print(const QStringList& arguments)
{
    if (const std::optional<int> status = platform::relayToParentConsole())
        return *status;
    const QString words = arguments.mid(3).join(u'|');
    QTextStream(stdout) << "out:" << words << '\n';
    std::fflush(stdout);
    // As Windows's C runtime writes to a console: the bytes as they are, read by the console's code
    // page (Wine's runtime reads them itself, one character a byte).
    const QByteArray raw = "raw:" + words.toUtf8() + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), raw.constData(), DWORD(raw.size()), &written, nullptr);
    QTextStream(stderr) << "err:\n";
    return arguments[2].toInt();
}

int hold(QCoreApplication& application, quint16 port)
{
    QTcpSocket test;
    test.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!test.waitForConnected(Lifetime))
        return 4;
    test.write("holding\n");
    QTimer::singleShot(Lifetime, &application, &QCoreApplication::quit);
    return application.exec();
}

int fromDesktop(const QString& status)
{
    FreeConsole();
    const std::optional<int> code =
        support::runWithoutHandles(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("print"), status, QStringLiteral("desktop")}, INFINITE);
    return code.value_or(126);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("print") && arguments.size() >= 3)
        return print(arguments);
    if (mode == QLatin1String("hold") && arguments.size() == 3)
        return hold(application, arguments[2].toUShort());
    if (mode == QLatin1String("from-desktop") && arguments.size() == 3)
        return fromDesktop(arguments[2]);
    return 2;
}
