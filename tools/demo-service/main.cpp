// The local stand-in of the file-sharing service:
//   demo-service [--port N] [--checksum SUM] [--large-reply-mib N] [--serve-files]
// Prints the port it listens on (127.0.0.1 only) as the first line of standard output, then serves
// until SIGTERM or SIGINT. The accepted checksum is --checksum, else NORVO_CLIENT_CHECKSUM, else the
// program's built-in one, so the service and the program agree under the same environment. With
// --large-reply-mib, the pick code nvlarge answers with that many MiB of text. The pick code
// nvkibN names one file by a reply of N KiB or a little more. With --serve-files, the download
// addresses are the service's own and it serves the files' bytes at them.
#include "app/lookup/Settings.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/QuitOnSignal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

constexpr uint MaxLargeReplyMib = 1024;

struct Options {
    quint16 port = 0;
    QString checksum;
    qsizetype largeReplyBytes = 0;
    bool serveFiles = false;
};

// Exits with status 2 when the option's value is not a number from 0 to `max`.
uint numberOf(const QCommandLineParser& parser, const QCommandLineOption& option, uint max)
{
    bool ok = false;
    const uint number = parser.value(option).toUInt(&ok);
    if (ok && number <= max)
        return number;
    QTextStream(stderr) << "demo-service: --" << option.names().constFirst() << " must be a number from 0 to "
                        << max << '\n';
    std::exit(2);
}

// Like QCommandLineParser, exits on --help, on an unknown option and on a bad number.
Options parse(const QCoreApplication& application)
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
    const QCommandLineOption largeReplyMib(
        QStringLiteral("large-reply-mib"),
        QStringLiteral("Size of the reply to pick code %1, in MiB; 0 leaves the code unknown.")
            .arg(QLatin1String(DemoService::LargeReplyPickCode)),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption serveFiles(
        QStringLiteral("serve-files"),
        QStringLiteral("Hand out its own addresses and serve the files there."));
    parser.addOptions({port, checksum, largeReplyMib, serveFiles});
    parser.process(application);

    return Options{static_cast<quint16>(numberOf(parser, port, 65535)), parser.value(checksum),
                   qsizetype{numberOf(parser, largeReplyMib, MaxLargeReplyMib)} * 1024 * 1024,
                   parser.isSet(serveFiles)};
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
    const Options options = parse(application);

    DemoService service(options.checksum, options.largeReplyBytes);
    const quint16 port = service.listen(options.port);
    if (port == 0) {
        QTextStream(stderr) << "demo-service: cannot listen on 127.0.0.1:" << options.port << '\n';
        return 1;
    }
    if (options.serveFiles)
        service.serveFiles();
    QTextStream(stdout) << port << Qt::endl;
    QTextStream(stderr) << "demo-service: share links " << demoLinks(port) << Qt::endl;
    return QCoreApplication::exec();
}
