#include "app/lookup/Addresses.h"
#include "app/lookup/Aria2Rpc.h"
#include "app/lookup/FileName.h"
#include "app/lookup/Lookup.h"
#include "app/lookup/LookupResult.h"
#include "app/lookup/PrintableText.h"
#include "app/lookup/Settings.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using app::LookupOutcome;
using app::Settings;
using expected::InvalidCode;
using expected::NoAddresses;
using expected::Unreachable;
using expected::Unreadable;
using platform::LoadOutcome;
using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;

Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(ErrorDomain)
Q_DECLARE_METATYPE(LookupOutcome)

namespace {

using loopback::Checksum;
const QString Prefix = QStringLiteral("http://norvo.example/file/");
const QString Label = QStringLiteral("\r\n") + expected::Label + QStringLiteral("\r\n");

Settings serviceAt(const QString& host)
{
    return {QStringLiteral("hushwell.example"), host, Checksum};
}

QProcessEnvironment environmentWith(const QString& name, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}

// The result text for these addresses, as the window's Text2 gets it.
QString labelled(const QStringList& addresses)
{
    QString text;
    for (const QString& address : addresses)
        text += Label + address;
    return text;
}

} // namespace

class TestLookup : public QObject {
    Q_OBJECT

private slots:
    void pickCodeFromLink_data();
    void pickCodeFromLink();
    void requestAddressEncodesThePickCode_data();
    void requestAddressEncodesThePickCode();
    void requestAddressKeepsThePortOfTheHost();
    void rewriteReply_data();
    void rewriteReply();
    void resultOfAReply_data();
    void resultOfAReply();
    void downloadAddress_data();
    void downloadAddress();
    void addressesOfAResultText_data();
    void addressesOfAResultText();
    void resultOfALoad_data();
    void resultOfALoad();
    void timedOut();
    void requestTooLongForTheEngine();
    void printableLine_data();
    void printableLine();
    void safeFileName_data();
    void safeFileName();
    void aria2Call_data();
    void aria2Call();
    void aria2Answer_data();
    void aria2Answer();

    void settingsDefaults();
    void settingsOverrides_data();
    void settingsOverrides();
    void settingsWithPorts();
    void settingsRejected_data();
    void settingsRejected();
    void checksumMessageSaysWhatIsWrong_data();
    void checksumMessageSaysWhatIsWrong();
};

void TestLookup::pickCodeFromLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pickCode");
    QTest::newRow("share link") << Prefix + "abc123"
                                << "abc123";
    QTest::newRow("prefix in the middle") << "see " + Prefix + "abc"
                                          << "see abc";
    QTest::newRow("prefix repeated") << Prefix + Prefix + "abc"
                                     << "abc";
    QTest::newRow("prefix around the code") << Prefix + "ab" + Prefix + "cd"
                                            << "abcd";
    QTest::newRow("one pass, not repeated until gone")
        << "http://norvo.ehttp://norvo.example/file/xample/file/abc" << Prefix + "abc";
    QTest::newRow("prefix alone") << Prefix << "";
    QTest::newRow("https kept") << "https://norvo.example/file/abc"
                                << "https://norvo.example/file/abc";
    QTest::newRow("host case kept") << "http://Norvo.Example/file/abc"
                                    << "http://Norvo.Example/file/abc";
    QTest::newRow("blanks kept") << "  " + Prefix + "abc \t"
                                 << "  abc \t";
    QTest::newRow("input hint kept") << "请粘贴 完整的Norvo地址（包括http://） 然后按\"给我下载地址\"即可"
                                     << "请粘贴 完整的Norvo地址（包括http://） 然后按\"给我下载地址\"即可";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLookup::pickCodeFromLink()
{
    QFETCH(QString, link);
    QFETCH(QString, pickCode);
    QCOMPARE(app::pickCodeFromLink(link, serviceAt(QStringLiteral("norvo.example")).ShareLinkPrefix()),
             pickCode);
}

void TestLookup::requestAddressEncodesThePickCode_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain code") << "abc123"
                                << "abc123";
    QTest::newRow("unreserved characters") << "AZaz09-._~"
                                           << "AZaz09-._~";
    QTest::newRow("ampersand and equals") << "a&checksum=0"
                                          << "a%26checksum%3D0";
    QTest::newRow("hash") << "a#b"
                          << "a%23b";
    QTest::newRow("plus and percent") << "a+b%20"
                                      << "a%2Bb%2520";
    QTest::newRow("blanks") << " a b "
                            << "%20a%20b%20";
    QTest::newRow("slash and question mark") << "/x?y"
                                             << "%2Fx%3Fy";
    QTest::newRow("CJK as UTF-8") << "提取码"
                                  << "%E6%8F%90%E5%8F%96%E7%A0%81";
    QTest::newRow("whole share link") << "https://norvo.example/file/abc"
                                      << "https%3A%2F%2Fnorvo.example%2Ffile%2Fabc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLookup::requestAddressEncodesThePickCode()
{
    QFETCH(QString, pickCode);
    QFETCH(QString, encoded);
    const QString address = app::requestAddress(serviceAt(QStringLiteral("norvo.example")), pickCode);
    QCOMPARE(address, "http://norvo.example/?ct=upload_api&ac=get_pick_code_info&pickcode=" + encoded +
                          "&checksum=" + Checksum + "&version=1160");

    const QUrl url(address, QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QStringLiteral("norvo.example"));
    QCOMPARE(url.path(), QStringLiteral("/"));
    QVERIFY(!url.hasFragment());
    const QList<QPair<QString, QString>> expected{
        {"ct", "upload_api"},   {"ac", "get_pick_code_info"}, {"pickcode", pickCode},
        {"checksum", Checksum}, {"version", "1160"},
    };
    QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded), expected);
}

void TestLookup::requestAddressKeepsThePortOfTheHost()
{
    const QUrl url(app::requestAddress(serviceAt(QStringLiteral("127.0.0.1:8080")), QStringLiteral("abc")));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), 8080);
}

void TestLookup::rewriteReply_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("result");
    const QString example =
        R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"UrlKey":"k","FileName":"f"})";
    const QString exampleResult = Label + "http://x/1" + Label + "http://y/2";

    QTest::newRow("worked example") << example << exampleResult;
    QTest::newRow("blanks at both ends trimmed") << "   " + example + "  " << exampleResult;
    QTest::newRow("only blanks trimmed") << "\t" + example << ":" + exampleResult;
    QTest::newRow("FileName only after UrlKey, the rest dropped")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"}],"UrlKey":"k","FileName":"f","Url":"http:\/\/z\/3"})"
        << Label + "http://x/1";
    QTest::newRow("no UrlKey: rewritten whole")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"}],"FileName":"f.zip"})"
        << Label + "http://x/1FileName:f.zip";
    QTest::newRow("UrlKey joined by a removed backslash")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"}],"Url\Key":"k","FileName":"f"})"
        << Label + "http://x/1";
    QTest::newRow("removals in addresses, colons kept")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/Url\/a,b[c]d{e}f:g"}],"UrlKey":"k","FileName":"f"})"
        << Label + "http://x//abcdef:g";
    QTest::newRow("removals one after another")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/Down,loadUrl\/U"rl"}],"UrlKey":"k","FileName":"f"})"
        << Label + "http://x/Download/Url";
    QTest::newRow("asterisk breaks the line")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/a*b"}],"UrlKey":"k","FileName":"f"})"
        << Label + "http://x/a\r\nb";
    QTest::newRow("https labelled too") << "FileName:https://x/1"
                                        << "ileName" + Label + "https://x/1";
    QTest::newRow("a quote removed before the scheme") << R"(FileName:"https:\/\/x)"
                                                       << "ileName" + Label + "https://x";
    // A removal joins the text around it into a later step's pattern, never an earlier one's.
    QTest::newRow("a comma joins DownloadUrl too late for its step") << "FileName Down,loadUrl/x"
                                                                     << "ileName Download/x";
    QTest::newRow("removals join :http://") << R"(FileName :h,ttp:// :"http://)"
                                            << "ileName " + Label + "http:// " + Label + "http://";
    QTest::newRow("a backslash joins UrlKey") << R"(x Url\Key FileName)"
                                              << " ";
    QTest::newRow("an asterisk first: its CR dropped") << "*FileName"
                                                       << "\nFileName";
    QTest::newRow("drops one code unit, not one character")
        << QString::fromUtf16(u"\U0001F600UrlKey FileName") << QString(QChar(0xDE00));
    QTest::newRow("one character before the last step") << R"(x"UrlKey":"FileName")"
                                                        << "";
    QTest::newRow("empty at the last step") << R"({"UrlKey":"k","FileName":"f"})"
                                            << "";
    QTest::newRow("empty body") << "" << InvalidCode;
    QTest::newRow("blank body") << "   " << InvalidCode;
    QTest::newRow("FileName in lower case")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"}],"filename":"f"})" << InvalidCode;
    QTest::newRow("FileName split by a backslash") << R"({"UrlKey":"k","File\Name":"f"})" << InvalidCode;
    QTest::newRow("error page") << "This site can’t be reached" << InvalidCode;
}

void TestLookup::rewriteReply()
{
    QFETCH(QString, body);
    QFETCH(QString, result);
    QCOMPARE(app::RewriteReply(body), result);
}

// Each reply shape the service may send: what the result box shows, the outcome, the addresses
// and the file name. A JSON reply gives its addresses as they are; any other goes through the chain.
void TestLookup::resultOfAReply_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QVariant>("fileName"); // null when none
    const auto ok = [](const char* name, const QString& body, const QStringList& addresses,
                       const QVariant& fileName = QStringLiteral("f")) {
        QTest::newRow(name) << body << LookupOutcome::Ok << labelled(addresses) << addresses << fileName;
    };
    const QStringList two{"http://x/1", "http://y/2"};

    ok("worked example",
       R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"UrlKey":"k","FileName":"f"})",
       two);
    ok("pretty-printed, blanks and line breaks", R"(  {
    "DownloadUrl": [
        { "Url": "http://x/1" },
        {"Url" :  "http://y/2"}
    ],
    "UrlKey": "k",
    "FileName": "f"
}
 )",
       two);
    ok("https",
       R"({"DownloadUrl":[{"Url":"https:\/\/x\/1"},{"Url":"https://y/2"}],"UrlKey":"k","FileName":"f"})",
       {"https://x/1", "https://y/2"});
    ok("http and https", R"({"DownloadUrl":[{"Url":"https://x/1"},{"Url":"http://y/2"}],"FileName":"f"})",
       {"https://x/1", "http://y/2"});
    ok("every character the chain would drop",
       R"({"DownloadUrl":[{"Url":"https:\/\/x\/a,b[1]{c}\"d\"*e\\f.bin?sigUrl=Q&z=*"}],"UrlKey":"k","FileName":"f"})",
       {R"(https://x/a,b[1]{c}"d"*e\f.bin?sigUrl=Q&z=*)"});
    ok("CJK, raw and percent-encoded",
       R"({"DownloadUrl":[{"Url":"http://x/文件.zip"},{"Url":"http://x/%E6%96%87.zip"}],"FileName":"文件.zip"})",
       {"http://x/文件.zip", "http://x/%E6%96%87.zip"}, QStringLiteral("文件.zip"));
    ok("\\u escapes", R"({"DownloadUrl":[{"Url":"http:\/\/x\/a?b=1\u0026c=\u6587"}],"FileName":"\u6587"})",
       {"http://x/a?b=1&c=文"}, QStringLiteral("文"));
    ok("DownloadUrl after UrlKey", R"({"UrlKey":"k","FileName":"f","DownloadUrl":[{"Url":"http://x/1"}]})",
       {"http://x/1"});
    ok("plain string elements", R"({"DownloadUrl":["http://x/1",{"Url":"http://y/2"}],"FileName":"f"})", two);
    ok("elements without a Url string skipped",
       R"({"DownloadUrl":[{"Link":"http://z/0"},{"Url":7},5,null,["http://w/0"],{"Url":"http://x/1"}],"FileName":"f"})",
       {"http://x/1"});
    ok("other schemes skipped",
       R"-({"DownloadUrl":["ftp://x/0","javascript:alert(1)","HTTP://x/0","file:///etc/passwd","http://x/1"],"FileName":"f"})-",
       {"http://x/1"});
    ok("blanks and controls skipped",
       R"({"DownloadUrl":["http://x/a b","http://x/a\tb","http://x/a\nb","http://x/a\u0000","http://x/a\u3000b","http://x/1"],"FileName":"f"})",
       {"http://x/1"});
    ok("no host skipped",
       R"({"DownloadUrl":["http://","https:///x","http://:80/x","http://x/1"],"FileName":"f"})",
       {"http://x/1"});
    ok("a file name that is no string", R"({"DownloadUrl":["http://x/1"],"FileName":5})", {"http://x/1"},
       QVariant());
    ok("FileName only inside a value", R"({"DownloadUrl":["http://x/1"],"Name":"FileName"})", {"http://x/1"},
       QVariant());

    QTest::newRow("an empty array") << R"({"DownloadUrl":[],"UrlKey":"k","FileName":"f"})"
                                    << LookupOutcome::NoAddresses << NoAddresses << QStringList()
                                    << QVariant(QStringLiteral("f"));
    QTest::newRow("only skipped entries")
        << R"({"DownloadUrl":["ftp://x/1",{"Url":""}],"FileName":"f"})" << LookupOutcome::NoAddresses
        << NoAddresses << QStringList() << QVariant(QStringLiteral("f"));
    // Through the chain, which drops the comma.
    QTest::newRow("JSON with text after it: the chain")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/a,b"}],"UrlKey":"k","FileName":"f"} and more)"
        << LookupOutcome::Ok << labelled({"http://x/ab"}) << QStringList{"http://x/ab"} << QVariant();
    QTest::newRow("not JSON, naming a file: the chain")
        << "FileName: f :https://x/1" << LookupOutcome::Ok << "ileName: f " + labelled({"https://x/1"})
        << QStringList{"https://x/1"} << QVariant();
    QTest::newRow("a JSON array: the chain")
        << R"([{"FileName":"x","DownloadUrl":["http://x/1"]}])" << LookupOutcome::Ok
        << "ileName:x" + labelled({"http://x/1"}) << QStringList{"http://x/1"} << QVariant();
    QTest::newRow("JSON without a list: the chain, nothing left")
        << R"({"UrlKey":"k","FileName":"f"})" << LookupOutcome::NoAddresses << NoAddresses << QStringList()
        << QVariant(QStringLiteral("f"));
    QTest::newRow("the chain leaves no labelled address")
        << "FileName http://x/1" << LookupOutcome::NoAddresses << NoAddresses << QStringList() << QVariant();

    QTest::newRow("no FileName") << R"({"DownloadUrl":["http://x/1"]})" << LookupOutcome::Invalid
                                 << InvalidCode << QStringList() << QVariant();
    QTest::newRow("FileName in lower case")
        << R"({"DownloadUrl":["http://x/1"],"filename":"f"})" << LookupOutcome::Invalid << InvalidCode
        << QStringList() << QVariant();
    QTest::newRow("empty") << "" << LookupOutcome::Invalid << InvalidCode << QStringList() << QVariant();
}

void TestLookup::resultOfAReply()
{
    QFETCH(QString, body);
    QFETCH(LookupOutcome, outcome);
    QFETCH(QString, text);
    QFETCH(QStringList, addresses);
    QFETCH(QVariant, fileName);
    const app::LookupResult result =
        app::resultOf({{Status::Succeeded, ErrorDomain::HttpStatusCode, 200}, platform::HtmlDocument(body)});
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
    QCOMPARE(result.addresses, addresses);
    // The result box's menu finds the same ones in the text.
    QCOMPARE(app::downloadAddresses(result.text), addresses);
    QCOMPARE(result.fileName.has_value(), !fileName.isNull());
    QCOMPARE(result.fileName.value_or(QString()), fileName.toString());
}

void TestLookup::downloadAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isOne");
    QTest::newRow("http") << "http://x/1" << true;
    QTest::newRow("https with a port, a user and a query") << "https://u@x.example:8443/a?b=c#d" << true;
    QTest::newRow("an address holding the rewriting's characters") << R"(https://x/a,b[1]{c}"*\Url)" << true;
    QTest::newRow("a CJK host and path") << "http://例子.example/文件" << true;
    QTest::newRow("the scheme alone") << "http://" << false;
    QTest::newRow("no host before the path") << "http:///x" << false;
    QTest::newRow("a port without a host") << "http://:80/" << false;
    QTest::newRow("scheme in capitals") << "HTTP://x/1" << false;
    QTest::newRow("ftp") << "ftp://x/1" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("without its scheme") << "x/1" << false;
    QTest::newRow("a blank") << "http://x/a b" << false;
    QTest::newRow("a trailing line break") << "http://x/1\r" << false;
    QTest::newRow("an ideographic blank") << QString("http://x/a") + QChar(0x3000) << false;
    QTest::newRow("a no-break blank") << QString("http://x/a") + QChar(0xA0) << false;
    QTest::newRow("a control character") << QString("http://x/a") + QChar(0x7F) << false;
    QTest::newRow("empty") << "" << false;
}

void TestLookup::downloadAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, isOne);
    QCOMPARE(app::isDownloadAddress(text), isOne);
}

void TestLookup::addressesOfAResultText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("the window's lines, CR LF")
        << "\r\n真实下载地址:\r\nhttp://x/1\r\n真实下载地址:\r\nhttps://y/2"
        << QStringList{"http://x/1", "https://y/2"};
    QTest::newRow("the box's lines, LF") << "\n真实下载地址:\nhttp://x/1" << QStringList{"http://x/1"};
    QTest::newRow("an address without a label before it") << "notes\nhttp://x/1" << QStringList();
    QTest::newRow("a label at the end") << "\n真实下载地址:" << QStringList();
    QTest::newRow("a label before what is no address")
        << "\n真实下载地址:\nhttp://x/a b\n真实下载地址:\nftp://x/1" << QStringList();
    QTest::newRow("a label with more on its line") << "\n真实下载地址: \nhttp://x/1" << QStringList();
    QTest::newRow("only the line right after the label")
        << "\n真实下载地址:\nhttp://x/1\nhttp://x/2" << QStringList{"http://x/1"};
    QTest::newRow("an address only within a line") << "\n真实下载地址:\nsee http://x/1" << QStringList();
    QTest::newRow("the invalid-code message") << InvalidCode << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestLookup::addressesOfAResultText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, addresses);
    QCOMPARE(app::downloadAddresses(text), addresses);
}

// The document column: "-" for none, else a body text.
void TestLookup::resultOfALoad_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<ErrorDomain>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("document");
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<QString>("text");
    const QString reply = R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"}],"UrlKey":"k","FileName":"f"})";
    QTest::newRow("a reply") << Status::Succeeded << ErrorDomain::HttpStatusCode << 200 << reply
                             << LookupOutcome::Ok << Label + "http://x/1";
    QTest::newRow("a reply naming no file") << Status::Succeeded << ErrorDomain::HttpStatusCode << 200
                                            << R"({"State":false})" << LookupOutcome::Invalid << InvalidCode;
    QTest::newRow("a body that could not be read") << Status::Succeeded << ErrorDomain::HttpStatusCode << 200
                                                   << "-" << LookupOutcome::Unreadable << Unreadable;
    QTest::newRow("HTTP 500") << Status::Failed << ErrorDomain::HttpStatusCode << 500 << "-"
                              << LookupOutcome::HttpError
                              << QStringLiteral("Norvo服务器返回错误（HTTP 500），请稍后重试");
    QTest::newRow("HTTP 404") << Status::Failed << ErrorDomain::HttpStatusCode << 404 << "-"
                              << LookupOutcome::HttpError
                              << QStringLiteral("Norvo服务器返回错误（HTTP 404），请稍后重试");
    QTest::newRow("refused") << Status::Failed << ErrorDomain::Connection << -102 << "-"
                             << LookupOutcome::Unreachable << Unreachable;
    QTest::newRow("reset") << Status::Failed << ErrorDomain::Connection << -101 << "-"
                           << LookupOutcome::Unreachable << Unreachable;
    QTest::newRow("no such host") << Status::Failed << ErrorDomain::Dns << -105 << "-"
                                  << LookupOutcome::Unreachable << Unreachable;
    QTest::newRow("cut off midway") << Status::Failed << ErrorDomain::Http << -354 << "-"
                                    << LookupOutcome::Unreachable << Unreachable;
    QTest::newRow("untrusted certificate") << Status::Failed << ErrorDomain::Certificate << -202 << "-"
                                           << LookupOutcome::Unreachable << Unreachable;
    QTest::newRow("engine's own failure")
        << Status::Failed << ErrorDomain::Internal << -2 << "-" << LookupOutcome::Unreadable << Unreadable;
    QTest::newRow("stopped") << Status::Stopped << ErrorDomain::None << 0 << "-" << LookupOutcome::Unreadable
                             << Unreadable;
    QTest::newRow("renderer gone") << Status::RendererGone << ErrorDomain::None << 0 << "-"
                                   << LookupOutcome::Unreadable << Unreadable;
    QTest::newRow("too large") << Status::TooLarge << ErrorDomain::None << 0 << "-" << LookupOutcome::TooLarge
                               << expected::TooLarge;
    QTest::newRow("address refused") << Status::Refused << ErrorDomain::None << 0 << "-"
                                     << LookupOutcome::Unreachable << Unreachable;
}

void TestLookup::resultOfALoad()
{
    QFETCH(Status, status);
    QFETCH(ErrorDomain, domain);
    QFETCH(int, code);
    QFETCH(QString, document);
    QFETCH(LookupOutcome, outcome);
    QFETCH(QString, text);
    const platform::HtmlDocument loaded =
        document == u"-" ? platform::HtmlDocument() : platform::HtmlDocument(document);
    const app::LookupResult result = app::resultOf({{status, domain, code}, loaded});
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
}

void TestLookup::timedOut()
{
    QCOMPARE(app::timedOut().outcome, LookupOutcome::Timeout);
    QCOMPARE(app::timedOut().text, expected::NoAnswer);
}

// The engine drops an address past 2 MiB unsent, and its load never ends.
void TestLookup::requestTooLongForTheEngine()
{
    const Settings settings = serviceAt(QStringLiteral("norvo.example"));
    const qsizetype around = app::requestAddress(settings, QString()).size();
    const qsizetype limit = 2 * 1024 * 1024;
    QVERIFY(!app::refusedRequest(app::requestAddress(settings, QString(limit - around, u'a'))));
    const auto refused =
        app::refusedRequest(app::requestAddress(settings, QString(limit - around + 1, u'a')));
    QVERIFY(refused);
    QCOMPARE(refused->outcome, LookupOutcome::LinkTooLong);
    QCOMPARE(refused->text, expected::LinkTooLong);
    // Counted as sent: each CJK character of a pasted link is nine characters of the address.
    QVERIFY(app::refusedRequest(app::requestAddress(settings, QString(240000, QChar(0x6587)))));
    QVERIFY(!app::refusedRequest(app::requestAddress(settings, QString(230000, QChar(0x6587)))));
}

void TestLookup::printableLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("plain, Chinese kept") << "Connection refused 连接被拒绝"
                                         << "Connection refused 连接被拒绝";
    QTest::newRow("escape sequences lose their ESC") << "\x1b[2J\x1b]0;title\x07ok"
                                                     << "[2J]0;titleok";
    QTest::newRow("line breaks and tabs become spaces") << "one\r\ntwo\nthree\tfour\x0b"
                                                           "five\x0csix"
                                                        << "one  two three four five six";
    QTest::newRow("C1 controls: NEL a space, CSI gone")
        << QString::fromUtf16(u"a\u0085b\u009b31mc\u007fd") << "a b31mcd";
    QTest::newRow("line and paragraph separators become spaces")
        << QString::fromUtf16(u"a\u2028b\u2029c") << "a b c";
    QTest::newRow("bidi controls, zero-width characters and BOMs go")
        << QString::fromUtf16(u"\uFEFFin\u202Evoice\u2066\u2069\u200B\u200C\u200D\u2060\u061C.exe\uFEFF")
        << "invoice.exe";
    QTest::newRow("a lone half of a surrogate pair goes, a whole pair stays")
        << QString(QChar(0xD83D)) + "a" + QString(QChar(0xDE00)) + emoji << "a" + emoji;
    QTest::newRow("200 units: whole") << QString(200, u'x') << QString(200, u'x');
    QTest::newRow("201 units: cut, with an ellipsis") << QString(201, u'x') << QString(199, u'x') + "…";
    QTest::newRow("counted after the removal") << QString(300, QChar(0x200B)) + "ok"
                                               << "ok";
    QTest::newRow("never half a pair at the cut")
        << QString(198, u'x') + emoji + emoji << QString(198, u'x') + "…";
}

// What a terminal or a tooltip shows of aria2's or a reply's text: one line that cannot drive it.
void TestLookup::printableLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    const QString made = app::printableLine(text);
    QCOMPARE(made, line);
    QVERIFY(made.isValidUtf16());
}

void TestLookup::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe"); // null: no name at all
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("a plain name") << "demo.zip"
                                  << "demo.zip";
    QTest::newRow("Chinese, blanks kept") << "报告 2026.pdf"
                                          << "报告 2026.pdf";
    QTest::newRow("a path") << "../../etc/passwd"
                            << "passwd";
    QTest::newRow("a Windows path") << "C:\\Users\\x\\a.txt"
                                    << "a.txt";
    QTest::newRow("both separators") << "a\\b/c"
                                     << "c";
    QTest::newRow("control characters go") << "a\nb\tc\x7f.txt"
                                           << "abc.txt";
    QTest::newRow("a right-to-left override: shown as invoiceexe.jpg")
        << QString::fromUtf16(u"invoice\u202Egpj.exe") << "invoicegpj.exe";
    QTest::newRow("bidi isolates and embeddings")
        << QString::fromUtf16(u"\u2066a\u2069\u202Ab\u202C\u200Fc.txt") << "abc.txt";
    QTest::newRow("zero-width characters")
        << QString::fromUtf16(u"a\u200Bb\u200C\u200D\u2060.txt") << "ab.txt";
    QTest::newRow("a BOM anywhere") << QString::fromUtf16(u"\uFEFFre\uFEFFport.pdf") << "report.pdf";
    QTest::newRow("line and paragraph separators") << QString::fromUtf16(u"a\u2028b\u2029.txt") << "ab.txt";
    QTest::newRow("C1 controls") << QString::fromUtf16(u"a\u0085\u009bb.txt") << "ab.txt";
    QTest::newRow("a lone BOM") << QString::fromUtf16(u"\uFEFF") << QString();
    QTest::newRow("only format characters") << QString::fromUtf16(u"\u202E\u200B\u2066\uFEFF") << QString();
    QTest::newRow("dot dot behind zero-width characters")
        << QString::fromUtf16(u"x/.\u200B.\u200D") << QString();
    QTest::newRow("100 Chinese characters: cut at a character, the extension kept")
        << QString(100, QChar(0x6587)) + ".pdf" << QString(83, QChar(0x6587)) + ".pdf";
    QTest::newRow("255 bytes: whole") << QString(251, u'a') + ".zip" << QString(251, u'a') + ".zip";
    QTest::newRow("256 bytes: one off the name")
        << QString(252, u'a') + ".zip" << QString(251, u'a') + ".zip";
    QTest::newRow("no extension: the first 255 bytes") << QString(300, u'a') << QString(255, u'a');
    QTest::newRow("a long extension is part of the name")
        << QString(250, u'a') + "." + QString(20, u'b') << QString(250, u'a') + "." + QString(4, u'b');
    QTest::newRow("a dot first is no extension") << "." + QString(300, u'a') << "." + QString(254, u'a');
    QTest::newRow("never half a surrogate pair")
        << emoji.repeated(64) + ".txt" << emoji.repeated(62) + ".txt";
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("a folder") << "dir/" << QString();
    QTest::newRow("dot") << "." << QString();
    QTest::newRow("dot dot after a path") << "x/.." << QString();
    QTest::newRow("only control characters") << "\r\n" << QString();
}

// What a downloader may be told to save a file as: never a path, never a hidden way up, nothing
// that shows as another name, and never longer than a file system takes.
void TestLookup::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    const std::optional<QString> made = app::safeFileName(name);
    QCOMPARE(made.has_value(), !safe.isNull());
    if (!made)
        return;
    QCOMPARE(*made, safe);
    QVERIFY(made->isValidUtf16());
    QVERIFY(made->toUtf8().size() <= app::MaxFileNameBytes);
}

void TestLookup::aria2Call_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("name"); // null: the reply named no file
    QTest::addColumn<QString>("params");
    const QString mirrors = QStringLiteral("[\"http://a.example/f\",\"http://b.example/f\"]");
    QTest::newRow("secret and name") << "s"
                                     << "f.zip"
                                     << "[\"token:s\"," + mirrors + ",{\"out\":\"f.zip\"}]";
    QTest::newRow("no secret: no token") << ""
                                         << "f.zip"
                                         << "[" + mirrors + ",{\"out\":\"f.zip\"}]";
    QTest::newRow("no name: no out") << "s" << QString() << "[\"token:s\"," + mirrors + "]";
    QTest::newRow("a path: its last part") << ""
                                           << "../x/报告.pdf"
                                           << "[" + mirrors + ",{\"out\":\"报告.pdf\"}]";
    QTest::newRow("a right-to-left override: gone") << "" << QString::fromUtf16(u"invoice\u202Egpj.exe")
                                                    << "[" + mirrors + ",{\"out\":\"invoicegpj.exe\"}]";
    QTest::newRow("no safe name: no out") << ""
                                          << ".."
                                          << "[" + mirrors + "]";
    QTest::newRow("only format characters: no out")
        << "" << QString::fromUtf16(u"\uFEFF") << "[" + mirrors + "]";
}

// One aria2.addUri per link: the addresses as mirrors of one download, under the call's own id.
void TestLookup::aria2Call()
{
    QFETCH(QString, secret);
    QFETCH(QString, name);
    QFETCH(QString, params);
    const app::Aria2Download download{{"http://a.example/f", "http://b.example/f"},
                                      name.isNull() ? std::nullopt : std::optional<QString>(name)};
    const QString id = QStringLiteral("00c0ffee00c0ffee");
    const QJsonObject call = QJsonDocument::fromJson(app::addUriRequest(download, secret, id)).object();
    QCOMPARE(call.value("jsonrpc").toString(), QStringLiteral("2.0"));
    QCOMPARE(call.value("method").toString(), QStringLiteral("aria2.addUri"));
    QCOMPARE(call.value("id").toString(), id);
    QCOMPARE(QJsonDocument(call.value("params").toArray()).toJson(QJsonDocument::Compact), params.toUtf8());
}

void TestLookup::aria2Answer_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("status"); // 0: no HTTP answer
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<QString>("message");
    const int none = QNetworkReply::NoError;
    const auto answer = [](const QByteArray& id, const QByteArray& member) {
        return "{\"id\":" + id + ",\"jsonrpc\":\"2.0\"," + member + "}";
    };
    const QByteArray ours = "\"0123456789abcdef\"";
    const QByteArray gid = answer(ours, "\"result\":\"2089b05ecca3d829\"");
    const QByteArray unauthorized = answer(ours, R"("error":{"code":1,"message":"Unauthorized"})");
    const QString sent = expected::aria2Sent("2089b05ecca3d829");
    const QString unreadable = expected::Aria2Unreadable;
    const qsizetype cap = app::MaxAria2AnswerBytes;

    QTest::newRow("a GID") << none << "" << 200 << gid << false << sent;
    QTest::newRow("a GID in capitals") << none << "" << 200 << answer(ours, "\"result\":\"2089B05ECCA3D829\"")
                                       << false << expected::aria2Sent("2089B05ECCA3D829");
    // aria2 sends its error with status 400, which Qt reports as an error of its own.
    QTest::newRow("a wrong secret") << int(QNetworkReply::ProtocolInvalidOperationError) << "" << 400
                                    << unauthorized << false << expected::Aria2Refused + "Unauthorized";
    QTest::newRow("aria2's error with a 500")
        << int(QNetworkReply::InternalServerError) << "" << 500 << unauthorized << false
        << expected::Aria2Refused + "Unauthorized";
    QTest::newRow("aria2's error made one printable line")
        << int(QNetworkReply::ProtocolInvalidOperationError) << "" << 400
        << answer(ours, R"("error":{"code":1,"message":"bad\u001b[31m\nthing\u202e"})") << false
        << expected::Aria2Refused + "bad[31m thing";
    QTest::newRow("aria2's long error cut")
        << int(QNetworkReply::ProtocolInvalidOperationError) << "" << 400
        << answer(ours, "\"error\":{\"code\":1,\"message\":\"" + QByteArray(5000, 'x') + "\"}") << false
        << expected::Aria2Refused + QString(199, u'x') + "…";
    QTest::newRow("no aria2") << int(QNetworkReply::ConnectionRefusedError) << "Connection refused" << 0
                              << QByteArray() << false << expected::Aria2Unreachable + "Connection refused";
    QTest::newRow("reset before any answer")
        << int(QNetworkReply::RemoteHostClosedError) << "Connection closed\r\n\x1b[2J" << 0 << QByteArray()
        << false << expected::Aria2Unreachable + "Connection closed  [2J";
    QTest::newRow("no answer in time") << int(QNetworkReply::OperationCanceledError) << "Operation canceled"
                                       << 0 << QByteArray() << true << expected::Aria2NoAnswer;
    QTest::newRow("half an answer in time")
        << int(QNetworkReply::OperationCanceledError) << "Operation canceled" << 200 << gid.left(20) << true
        << expected::Aria2NoAnswer;
    QTest::newRow("HTTP 500, no JSON-RPC")
        << int(QNetworkReply::InternalServerError) << "" << 500 << QByteArray("Internal Server Error")
        << false << expected::aria2HttpError(500);
    QTest::newRow("HTTP 500, JSON without an id")
        << int(QNetworkReply::InternalServerError) << "" << 500 << QByteArray(R"({"message":"down"})")
        << false << expected::aria2HttpError(500);
    QTest::newRow("a 307 is no answer: not followed")
        << none << "" << 307 << QByteArray() << false << expected::aria2HttpError(307);
    QTest::newRow("a 307 cannot pass a GID on")
        << none << "" << 307 << gid << false << expected::aria2HttpError(307);
    QTest::newRow("another call's id")
        << none << "" << 200 << answer("\"fedcba9876543210\"", "\"result\":\"2089b05ecca3d829\"") << false
        << unreadable;
    QTest::newRow("another call's error")
        << int(QNetworkReply::ProtocolInvalidOperationError) << "" << 400
        << answer("\"fedcba9876543210\"", R"("error":{"message":"x"})") << false << unreadable;
    QTest::newRow("an id of another type")
        << none << "" << 200 << answer("123", "\"result\":\"2089b05ecca3d829\"") << false << unreadable;
    QTest::newRow("no id") << none << "" << 200 << QByteArray(R"({"result":"2089b05ecca3d829"})") << false
                           << unreadable;
    QTest::newRow("a GID with ESC sequences and a line break")
        << none << "" << 200 << answer(ours, R"("result":"\u001b[31m2089b05e\ncca3d829\u001b[0m")") << false
        << unreadable;
    QTest::newRow("a GID with a line break after it")
        << none << "" << 200 << answer(ours, R"("result":"2089b05ecca3d829\n")") << false << unreadable;
    QTest::newRow("15 hex digits") << none << "" << 200 << answer(ours, R"("result":"2089b05ecca3d82")")
                                   << false << unreadable;
    QTest::newRow("17 hex digits") << none << "" << 200 << answer(ours, R"("result":"2089b05ecca3d8290")")
                                   << false << unreadable;
    QTest::newRow("not hex") << none << "" << 200 << answer(ours, R"("result":"2089b05ecca3d82g")") << false
                             << unreadable;
    QTest::newRow("a result that is no string")
        << none << "" << 200 << answer(ours, R"("result":5)") << false << unreadable;
    QTest::newRow("no result") << none << "" << 200 << answer(ours, R"("x":1)") << false << unreadable;
    QTest::newRow("not JSON") << none << "" << 200 << QByteArray("<html>") << false << unreadable;
    QTest::newRow("cut short") << int(QNetworkReply::RemoteHostClosedError) << "" << 200 << gid.chopped(2)
                               << false << unreadable;
    QTest::newRow("at the cap: read")
        << none << "" << 200 << gid + QByteArray(cap - gid.size(), ' ') << false << sent;
    QTest::newRow("past the cap: unread, though it is a GID")
        << int(QNetworkReply::OperationCanceledError) << "" << 200
        << gid + QByteArray(cap + 1 - gid.size(), ' ') << false << unreadable;
    QTest::newRow("a GID of 50 MB") << none << "" << 200
                                    << answer(ours, "\"result\":\"" + QByteArray(50'000'000, 'a') + "\"")
                                    << false << unreadable;
}

// Each way a send ends has its own line, and only the call's own GID is a success.
void TestLookup::aria2Answer()
{
    QFETCH(int, error);
    QFETCH(QString, errorText);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, timedOut);
    QFETCH(QString, message);
    const app::Aria2Answer answer{static_cast<QNetworkReply::NetworkError>(error), errorText, status, body,
                                  timedOut};
    QCOMPARE(app::aria2Message(app::aria2OutcomeOf(answer, QStringLiteral("0123456789abcdef"))), message);
}

void TestLookup::settingsDefaults()
{
    const auto read = app::readSettings(QProcessEnvironment());
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE(read.settings->HomePageUrl(), QStringLiteral("http://hushwell.example"));
    QCOMPARE(read.settings->VersionPageUrl(), QStringLiteral("http://hushwell.example/Norvover2.html"));
    QCOMPARE(read.settings->ShareLinkPrefix(), QStringLiteral("http://norvo.example/file/"));
    QVERIFY(
        QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(read.settings->ClientChecksum).hasMatch());
    QCOMPARE(read.settings->requestTimeoutMs, 30000);
    QCOMPARE(read.settings->maxReplyBytes, 8 * 1024 * 1024);
}

void TestLookup::settingsOverrides_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("settings");
    const QString defaultChecksum = QLatin1String(app::DefaultClientChecksum);
    QTest::newRow("author host") << "NORVO_AUTHOR_HOST"
                                 << "author.example"
                                 << QStringList{"author.example", "norvo.example", defaultChecksum, "30000",
                                                "8388608"};
    QTest::newRow("service host") << "NORVO_SERVICE_HOST"
                                  << "Service.Example"
                                  << QStringList{"hushwell.example", "Service.Example", defaultChecksum,
                                                 "30000", "8388608"};
    QTest::newRow("checksum") << "NORVO_CLIENT_CHECKSUM" << Checksum
                              << QStringList{"hushwell.example", "norvo.example", Checksum, "30000",
                                             "8388608"};
    QTest::newRow("time limit") << "NORVO_REQUEST_TIMEOUT_MS"
                                << "250"
                                << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "250",
                                               "8388608"};
    QTest::newRow("reply cap, lowest")
        << "NORVO_MAX_REPLY_BYTES"
        << "1024" << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "30000", "1024"};
    QTest::newRow("reply cap, highest")
        << "NORVO_MAX_REPLY_BYTES"
        << "268435456"
        << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "30000", "268435456"};
    QTest::newRow("another variable ignored")
        << "NORVO_HOST"
        << "other.example"
        << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "30000", "8388608"};
}

void TestLookup::settingsOverrides()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, settings);
    const auto read = app::readSettings(environmentWith(variable, value));
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE((QStringList{read.settings->AuthorHost, read.settings->ServiceHost,
                          read.settings->ClientChecksum, QString::number(read.settings->requestTimeoutMs),
                          QString::number(read.settings->maxReplyBytes)}),
             settings);
}

void TestLookup::settingsWithPorts()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), QStringLiteral("127.0.0.1:8080"));
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), QStringLiteral("localhost:49152"));
    const auto read = app::readSettings(environment);
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE(read.settings->HomePageUrl(), QStringLiteral("http://127.0.0.1:8080"));
    QCOMPARE(read.settings->VersionPageUrl(), QStringLiteral("http://127.0.0.1:8080/Norvover2.html"));
    QCOMPARE(read.settings->ShareLinkPrefix(), QStringLiteral("http://localhost:49152/file/"));
}

void TestLookup::settingsRejected_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("checksum of 31") << "NORVO_CLIENT_CHECKSUM" << Checksum.left(31);
    QTest::newRow("checksum of 33") << "NORVO_CLIENT_CHECKSUM" << Checksum + "0";
    QTest::newRow("checksum in lower case") << "NORVO_CLIENT_CHECKSUM" << Checksum.toLower();
    QTest::newRow("checksum not hex") << "NORVO_CLIENT_CHECKSUM" << Checksum.left(31) + "G";
    QTest::newRow("checksum with a blank") << "NORVO_CLIENT_CHECKSUM" << Checksum.left(31) + " ";
    QTest::newRow("checksum with full-width digits")
        << "NORVO_CLIENT_CHECKSUM" << Checksum.left(31) + QChar(0xFF10);
    QTest::newRow("checksum empty") << "NORVO_CLIENT_CHECKSUM"
                                    << "";
    QTest::newRow("author host empty") << "NORVO_AUTHOR_HOST"
                                       << "";
    QTest::newRow("author host with a path") << "NORVO_AUTHOR_HOST"
                                             << "hushwell.example/x";
    QTest::newRow("service host with a query") << "NORVO_SERVICE_HOST"
                                               << "norvo.example?ct=x";
    QTest::newRow("service host with a blank") << "NORVO_SERVICE_HOST"
                                               << "norvo example";
    QTest::newRow("service host with a user") << "NORVO_SERVICE_HOST"
                                              << "me@norvo.example";
    QTest::newRow("service host with a bad port") << "NORVO_SERVICE_HOST"
                                                  << "norvo.example:99999";
    QTest::newRow("service host with port 0") << "NORVO_SERVICE_HOST"
                                              << "127.0.0.1:0";
    QTest::newRow("service host with an empty port") << "NORVO_SERVICE_HOST"
                                                     << "127.0.0.1:";
    QTest::newRow("author host with port 0") << "NORVO_AUTHOR_HOST"
                                             << "hushwell.example:00";
    QTest::newRow("author host with an empty port") << "NORVO_AUTHOR_HOST"
                                                    << "[::1]:";
    for (const char* limit : {"0", "-5", "", "abc", "250ms", " 250", "0250", "3600001", "99999999999"})
        QTest::addRow("time limit \"%s\"", limit) << "NORVO_REQUEST_TIMEOUT_MS" << limit;
    for (const char* cap : {"1023", "268435457", "", "8MiB", "+1024", "01024", "1e6", "4294968320"})
        QTest::addRow("reply cap \"%s\"", cap) << "NORVO_MAX_REPLY_BYTES" << cap;
}

void TestLookup::settingsRejected()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    const auto read = app::readSettings(environmentWith(variable, value));
    QVERIFY(!read.settings);
    QVERIFY2(read.error.contains(variable), qPrintable(read.error));
    // A wrong host is quoted back; a checksum, a client key, never is.
    const bool quoted = read.error.contains(QLatin1Char('"') + value + QLatin1Char('"'));
    QCOMPARE(quoted, variable != QLatin1String("NORVO_CLIENT_CHECKSUM"));
    if (variable == QLatin1String("NORVO_CLIENT_CHECKSUM") && !value.isEmpty())
        QVERIFY(!read.error.contains(value));
    // The message names the rule, whatever was wrong.
    if (variable == QLatin1String("NORVO_CLIENT_CHECKSUM"))
        QVERIFY2(read.error.contains(QLatin1String("32 characters of 0-9 and A-F")), qPrintable(read.error));
}

void TestLookup::checksumMessageSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("says");
    QTest::newRow("too short") << Checksum.left(31) << "it has 31 characters";
    QTest::newRow("lower case at 11") << Checksum.left(10) + "b" + Checksum.mid(11) << "character 11 is not";
    QTest::newRow("blank at 32") << Checksum.left(31) + " "
                                 << "character 32 is not";
}

void TestLookup::checksumMessageSaysWhatIsWrong()
{
    QFETCH(QString, value);
    QFETCH(QString, says);
    const auto read = app::readSettings(environmentWith(QStringLiteral("NORVO_CLIENT_CHECKSUM"), value));
    QVERIFY(!read.settings);
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
}

QTEST_GUILESS_MAIN(TestLookup)
#include "tst_lookup.moc"
