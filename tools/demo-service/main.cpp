// The local stand-in of the file-sharing service:
//   demo-service [--port N] [--checksum SUM]
// Prints the port it listens on (127.0.0.1 only) as the first line of standard output, then serves
// until SIGTERM or SIGINT. The accepted checksum is --checksum, else NORVO_CLIENT_CHECKSUM, else the
// program's built-in one, so the service and the program agree under the same environment.
#include "app/Settings.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/QuitOnSignal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <optional>

namespace {

struct Options {
    quint16 port = 0;
    QString checksum;
};

// Like QCommandLineParser, exits on --help and on an unknown option.
std::optional<Options> parse(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Norvo pick-code service."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QString defaultChecksum =
        qEnvironmentVariable("NORVO_CLIENT_CHECKSUM", QLatin1String(app::DefaultClientChecksum));
    const QCommandLineOption checksum(QStringLiteral("checksum"), QStringLiteral("Client checksum accepted."),
                                      QStringLiteral("SUM"), defaultChecksum);
    parser.addOptions({port, checksum});
    parser.process(application);

    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
    if (!ok || number > 65535)
        return std::nullopt;
    return Options{static_cast<quint16>(number), parser.value(checksum)};
}

QString demoLinks(quint16 port)
{
    QStringList links;
    for (const DemoFile& file : DemoService::files())
        links += QStringLiteral("http://127.0.0.1:%1/file/%2").arg(port).arg(file.pickCode);
    return links.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QuitOnSignal quitOnSignal;
    const std::optional<Options> options = parse(application);
    if (!options) {
        QTextStream(stderr) << "demo-service: --port must be a number from 0 to 65535\n";
        return 2;
    }

    DemoService service(options->checksum);
    const quint16 port = service.listen(options->port);
    if (port == 0) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1:" << options->port << '\n';
        return 1;
    }
    QTextStream(stdout) << port << Qt::endl;
    QTextStream(stderr) << "demo-service: share links " << demoLinks(port) << Qt::endl;
    return QCoreApplication::exec();
}
