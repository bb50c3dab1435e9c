// A program that records how the shell started it: a file named by its process id, in the folder
// SHELL_STAND_IN_RECORDS names, holding its first window's show state (null when none was given),
// its command line as Windows hands it over, and the arguments its runtime splits from it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <windows.h>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    QJsonObject record;
    record[QStringLiteral("show")] =
        startup.dwFlags & STARTF_USESHOWWINDOW ? QJsonValue(int(startup.wShowWindow)) : QJsonValue();
    record[QStringLiteral("commandLine")] = QString::fromWCharArray(GetCommandLineW());
    record[QStringLiteral("arguments")] = QJsonArray::fromStringList(QCoreApplication::arguments().mid(1));
    const QDir records(qEnvironmentVariable("SHELL_STAND_IN_RECORDS"));
    const QString name = QString::number(QCoreApplication::applicationPid());
    QFile part(records.filePath(name + QStringLiteral(".part")));
    if (!part.open(QIODevice::WriteOnly))
        return 1;
    part.write(QJsonDocument(record).toJson());
    part.close();
    return part.rename(records.filePath(name)) ? 0 : 1;
}
