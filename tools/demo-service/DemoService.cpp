/*
 * Serves a fixed set of demo files over HTTP on the loopback address. The constructor sets up the
 * routes for the pick-code query and the version page, and `listen` opens the port. A query passes
 * from the checks on its parameters to the large reply, the sized replies and last the file list,
 * and ServiceReply writes the body. Once files are served too, the addresses in the replies are
 * rewritten to point back here.
 */
#include "tools/demo-service/DemoService.h"

#include "tools/demo-service/ServiceReply.h"

#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

namespace {

// JSON, sent as text.
const QByteArray ReplyType = QByteArrayLiteral("text/plain; charset=utf-8");

QByteArray versionPage()
{
    return QStringLiteral(
               "<!DOCTYPE html>\n"
               "<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>最新版本</title></head>\n"
               "<body style=\"margin:4px;font-size:12px\">最新版本：3.1</body></html>\n")
        .toUtf8();
}

// The comparison minds case. The pointer leads into the static list, so it stays valid for the
// whole run.
const DemoFile* findFile(const QString& pickCode)
{
    const auto& files = DemoService::files();
    const auto found = std::find_if(files.cbegin(), files.cend(),
                                    [&pickCode](const DemoFile& file) { return file.pickCode == pickCode; });
    return found == files.cend() ? nullptr : &*found;
}

// The size asked for by a sized reply's pick code, in KiB, or 0 when the code is none.
int sizedReplyKib(const QString& pickCode)
{
    const QLatin1String prefix(DemoService::SizedReplyPrefix);
    if (!pickCode.startsWith(prefix))
        return 0;
    const QStringView digits = QStringView(pickCode).mid(prefix.size());
    bool ok = false;
    const int kib = digits.toInt(&ok);
    // toInt also takes "01" and "+1" for 1, so these are refused here, and "-1" falls to the range
    // check: "nvkib1024" gives 1024, "nvkib01" gives 0.
    const bool canonical = ok && !digits.startsWith(u'0') && !digits.startsWith(u'+');
    return canonical && kib > 0 && kib <= DemoService::MaxSizedReplyKib ? kib : 0;
}

} // namespace

// A size of 0 makes the large reply empty, which later stands for having none. The pick-code route
// captures `this`, so the service must stay alive and in place while it serves.
DemoService::DemoService(QString clientChecksum, qsizetype largeReplyBytes)
    : m_clientChecksum(std::move(clientChecksum))
    , m_largeReply(largeReply(largeReplyBytes))
{
    m_server.route(QStringLiteral("/"), QHttpServerRequest::Method::Get,
                   [this](const QHttpServerRequest& request) { return pickCodeInfo(request); });
    m_server.route(QStringLiteral("/Norvover2.html"), QHttpServerRequest::Method::Get, [] {
        return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), versionPage());
    });
}

quint16 DemoService::listen(quint16 port)
{
    // Kept because the addresses handed out after `serveFiles` need the port really in use, not
    // the 0 that may have been asked for.
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

void DemoService::serveFiles()
{
    m_servesFiles = true;
    m_server.route(
        QStringLiteral("/d/<arg>/<arg>"), QHttpServerRequest::Method::Get,
        [](const QString& pickCode, const QString& name) {
            const DemoFile* file = findFile(pickCode);
            // The name must be the last path part of one of the file's addresses, with the query
            // left out: "demo.zip" for "nvdemo1". Its two addresses give the same bytes.
            const bool named =
                file && std::any_of(file->downloadUrls.cbegin(), file->downloadUrls.cend(),
                                    [&name](const QString& url) { return QUrl(url).fileName() == name; });
            if (!named)
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), fileBytes(*file));
        });
}

// About 100 KiB that tell which file they are, line after line.
QByteArray DemoService::fileBytes(const DemoFile& file)
{
    const QByteArray line = (file.pickCode + u' ' + file.fileName + u'\n').toUtf8();
    QByteArray bytes;
    // Stops after the first whole line that reaches 102400 bytes. The line number makes each line
    // differ, so a lost or doubled piece shows, and the same file gives the same bytes each time.
    for (int n = 0; bytes.size() < 100 * 1024; ++n)
        bytes += QByteArray::number(n) + ' ' + line;
    return bytes;
}

DemoFile DemoService::asServed(const DemoFile& file) const
{
    if (!m_servesFiles)
        return file;
    DemoFile served = file;
    for (QString& address : served.downloadUrls) {
        QUrl url(address);
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_port);
        address = url.toString();
    }
    return served;
}

QList<QHostAddress> DemoService::listeningAddresses() const
{
    QList<QHostAddress> addresses;
    for (const QTcpServer* server : m_server.servers())
        addresses += server->serverAddress();
    return addresses;
}

const std::vector<DemoFile>& DemoService::files()
{
    // Built on first use and constant afterwards. An entry that names no form is compact.
    static const std::vector<DemoFile> files{
        {QStringLiteral("nvdemo1"),
         QStringLiteral("演示文件.zip"),
         QStringLiteral("5c1e9a"),
         {QStringLiteral("http://dl1.norvo.example/d/nvdemo1/demo.zip?key=5c1e9a"),
          QStringLiteral("http://dl2.norvo.example/d/nvdemo1/demo.zip?key=5c1e9a")}},
        {QStringLiteral("nvdemo2"),
         QStringLiteral("readme.txt"),
         QStringLiteral("0b77d2"),
         {QStringLiteral("http://dl3.norvo.example/d/nvdemo2/readme.txt?key=0b77d2")}},
        // A comma and "Url" in an address: the rewriting would cut them out, only JSON keeps them.
        {QStringLiteral("nvdemo3"),
         QStringLiteral("报告.pdf"),
         QStringLiteral("7f3a9c"),
         {QStringLiteral("https://dl4.norvo.example/d/nvdemo3/report.pdf?parts=1,2&sigUrl=7f3a9c"),
          QStringLiteral("https://dl5.norvo.example/d/nvdemo3/report.pdf?key=7f3a9c")},
         DemoFile::Form::Indented},
    };
    return files;
}

QHttpServerResponse DemoService::pickCodeInfo(const QHttpServerRequest& request) const
{
    const QUrlQuery query = request.query();
    if (query.queryItemValue(QStringLiteral("ct")) != QLatin1String("upload_api") ||
        query.queryItemValue(QStringLiteral("ac")) != QLatin1String("get_pick_code_info"))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    // Checked before the pick code, so a wrong checksum gets the same answer whether or not the
    // code exists.
    if (query.queryItemValue(QStringLiteral("checksum"), QUrl::FullyDecoded) != m_clientChecksum)
        return QHttpServerResponse(ReplyType, failureReply(QStringLiteral("checksum mismatch")));
    const QString pickCode = query.queryItemValue(QStringLiteral("pickcode"), QUrl::FullyDecoded);
    if (!m_largeReply.isEmpty() && pickCode == QLatin1String(LargeReplyPickCode))
        return QHttpServerResponse(ReplyType, m_largeReply);
    // A 0 falls through to the file list, so a malformed sized code such as "nvkib0" ends as an
    // unknown one.
    if (const int kib = sizedReplyKib(pickCode))
        return QHttpServerResponse(ReplyType, sizedReply(pickCode, qsizetype{kib} * 1024));
    const DemoFile* file = findFile(pickCode);
    if (!file)
        return QHttpServerResponse(ReplyType, failureReply(QStringLiteral("pick code not found")));
    return QHttpServerResponse(ReplyType, pickCodeReply(asServed(*file)));
}
