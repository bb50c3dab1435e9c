/*
 * Sets up a local server with one scripted answer, or a short series of them, for each pick code,
 * and two sets of client settings that point at it. The server comes first, as its port goes into
 * the settings, and the settings in turn shape the request target under which each answer is
 * filed. expectedFor() is the other half: the addresses and file name that a test should find for
 * a code, which have to be kept in step with the replies set here.
 */
#include "tests/support/FaultyService.h"

#include "tests/support/Loopback.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/ServiceReply.h"

namespace {

// Pretty-printed, https, and an address holding what the rewriting would have dropped.
const QByteArray PrettyReply = R"({
    "DownloadUrl": [
        { "Url": "https://x.example/a,b[1]{c}.bin?sigUrl=Q&z=*" },
        { "Url": "https://y.example/2" }
    ],
    "FileName": "a.bin"
})";

const DemoFile& firstDemoFile()
{
    return DemoService::files().front();
}

} // namespace

FaultyService::FaultyService()
    : m_settings(loopback::settingsFor(m_server.port()))
{
    m_settings.requestTimeoutMs = ShortTimeLimit;
    m_settings.maxReplyBytes = SmallCap;
    // Copied once the cap is set, so that the two differ in their time limit alone.
    m_patient = m_settings;
    m_patient.requestTimeoutMs = PatientTimeLimit;

    const QByteArray json = "text/plain; charset=utf-8";
    const QByteArray reply = pickCodeReply(firstDemoFile());
    m_server.setReply(target("good"), {200, json, reply});
    m_server.setReply(target("pretty"), {200, json, PrettyReply});
    m_server.setReply(target("empty"), {200, json, R"({"DownloadUrl": [], "FileName": "f"})"});
    m_server.setReply(target("unknown"), {200, json, failureReply(QStringLiteral("not found"))});
    m_server.setReply(target("plain500"), {500, "text/plain", "internal error"});
    m_server.setReply(target("nothttp"), {LocalServer::NotHttp, {}, "SSH-2.0-FileName\r\n"});
    m_server.setReply(target("cut"), {200, json, reply, {}, LocalServer::Ending::Cut});
    // 3 × 1500 = 4500 ms: too late for the short limit, but within the patient one of 5000 ms.
    m_server.setReply(target("slow"),
                      {200, json, reply, {}, LocalServer::Ending::Complete, 3 * ShortTimeLimit});
    // Leads to the target of "good", so a client that follows it ends with that code's reply.
    const QByteArray toGood = "Location: " + m_server.url(target("good")).toUtf8() + "\r\n";
    m_server.setReply(target("redirected"), {302, "text/html", {}, toGood});
    m_server.setReply(target("toftp"), {302, "text/html", {}, "Location: ftp://127.0.0.1/x\r\n"});
    m_server.setReply(target("html"), {200, "text/html; charset=utf-8", reply});
    m_server.setReply(target("gbk"), {200, "text/plain; charset=gbk", reply});
    const QString text = QString::fromUtf8(reply);
    // The bytes FF FE mark little-endian UTF-16. The code units are copied as the machine holds
    // them, two bytes each, which agrees with the mark on a little-endian machine.
    m_server.setReply(
        target("utf16"),
        {200, "text/plain",
         QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)});
    // 8192 spaces against a cap of 4096. JSON allows blanks before a value, so the size is all
    // that sets this reply apart from the good one.
    m_server.setReply(target("large"), {200, json, QByteArray(2 * SmallCap, ' ') + reply});
    // In large pieces, so that the window's renderer too goes past its cap well within the time limit.
    m_server.setReply(target("endless"),
                      {200, json, QByteArray(256 * 1024, ' ') + reply, {}, LocalServer::Ending::Endless});
    // 2 × 5000 = 10000 ms, which outlasts the patient limit too.
    m_server.setReply(target("slower"),
                      {200, json, reply, {}, LocalServer::Ending::Complete, 2 * PatientTimeLimit});
    const LocalServer::Reply busy{503, "text/plain", "busy", "Retry-After: 1\r\n"};
    m_server.setReplies(target("busy"), {busy, {200, json, reply}});
    m_server.setReplies(target("busyonce"), {busy, {200, json, reply}});
    // The wait asked for, five seconds, is longer than the whole short time limit.
    m_server.setReply(target("busylong"), {429, "text/plain", "busy", "Retry-After: 5\r\n"});
    m_server.setReply(target("busyagain"), {503, "text/plain", "busy", "Retry-After: 0\r\n"});
    // Unlike "busy", the first answer does not say when to come back.
    m_server.setReplies(target("flaky"), {{503, "text/plain", "busy"}, {200, json, reply}});
    m_server.setReply(target("missing"), {404, "text/plain", "no such page"});
}

QString FaultyService::link(const QString& pickCode) const
{
    return loopback::shareLink(m_server.port(), pickCode);
}

QByteArray FaultyService::target(const QString& pickCode) const
{
    return loopback::requestTarget(m_settings, pickCode);
}

// "busy" counts as "good" because its second answer is the same JSON. "empty" has a file name but
// no addresses, while a code not named here gets no addresses and a null name.
Expected expectedFor(const QString& pickCode)
{
    if (pickCode == u"good" || pickCode == u"busy")
        return {firstDemoFile().downloadUrls, firstDemoFile().fileName};
    if (pickCode == u"pretty")
        return {{"https://x.example/a,b[1]{c}.bin?sigUrl=Q&z=*", "https://y.example/2"}, "a.bin"};
    if (pickCode == u"empty")
        return {{}, "f"};
    return {{}, QJsonValue::Null};
}
