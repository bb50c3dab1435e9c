#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A file the demo service knows, by its pick code.
struct DemoFile {
    // How its reply is laid out: compact with every "/" escaped, as the service writes it, or indented.
    enum class Form { Compact, Indented };

    QString pickCode;
    QString fileName;
    QString urlKey;
    QStringList downloadUrls;
    Form form = Form::Compact;
};

// A local stand-in of the file-sharing service: it answers the pick-code request for the demo
// files and serves the author's version page. It listens on 127.0.0.1 only.
class DemoService {
public:
    // Asked for this code, a service given a large reply size answers with that much text.
    static constexpr const char* LargeReplyPickCode = "nvlarge";

    // Asked for this prefix and a number of KiB from 1 to MaxSizedReplyKib ("nvkib1024"), the
    // service names one file by as many download addresses as make its reply at least that long.
    static constexpr const char* SizedReplyPrefix = "nvkib";
    static constexpr int MaxSizedReplyKib = 64 * 1024;

    // Requests with another checksum get a reply without a file name, as unknown codes do. With a
    // large reply size of 0, LargeReplyPickCode is unknown like any other code.
    explicit DemoService(QString clientChecksum, qsizetype largeReplyBytes = 0);

    // Port 0 picks a free one. Returns the port it listens on, or 0 when it cannot listen.
    quint16 listen(quint16 port = 0);
    // From then on the download addresses it hands out are its own, on its loopback address and
    // port, and it serves each file's bytes there: the whole road from share link to file on disk.
    void serveFiles();
    // What it serves for a file.
    static QByteArray fileBytes(const DemoFile& file);
    QList<QHostAddress> listeningAddresses() const;

    // Their download addresses are all under the reserved .example domain.
    static const std::vector<DemoFile>& files();

private:
    QHttpServerResponse pickCodeInfo(const QHttpServerRequest& request) const;
    // The file as its reply names it: with its own addresses once it serves files.
    DemoFile asServed(const DemoFile& file) const;

    QString m_clientChecksum;
    // Built once: it is sent as it is to every request for it.
    QByteArray m_largeReply;
    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_servesFiles = false;
};
