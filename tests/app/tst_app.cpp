#include "app/Lookup.h"
#include "app/LookupResult.h"
#include "app/Settings.h"
#include "tests/support/Messages.h"
#include "tests/support/RewriteChain.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using app::LookupOutcome;
using app::Settings;
using expected::InvalidCode;
using expected::Unreachable;
using expected::Unreadable;
using platform::LoadOutcome;
using Status = LoadOutcome::Status;
using ErrorDomain = LoadOutcome::ErrorDomain;

// QTest keeps a row's values through Qt's meta types, so the enums used as columns are declared
// here. The macro specializes a Qt template and has to stand outside every namespace, hence before
// the anonymous one.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(ErrorDomain)
Q_DECLARE_METATYPE(LookupOutcome)

namespace {

const QString Checksum = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString Prefix = QStringLiteral("http://norvo.example/file/");
const QString Label = QStringLiteral("\r\n") + expected::Label + QStringLiteral("\r\n");

// Only the service's host varies between tests. The author's host plays no part in a request
// address or a share link prefix, and the checksum is the one requestAddress must repeat in its
// query.
Settings serviceAt(const QString& host)
{
    return {QStringLiteral("hushwell.example"), host, Checksum};
}

// A new QProcessEnvironment is empty, not a copy of the process's own, so a variable set on the
// machine that runs the tests cannot change a result.
QProcessEnvironment environmentWith(const QString& name, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}

// Patterns the rewriting looks for, parts of them and what it removes, most of the time, else
// ordinary text: a text of them meets every step often, alone and joined by removals.
QString randomReply(QRandomGenerator& random)
{
    static const QStringList patterns{"Url",     "UrlKey",   "DownloadUrl",
                                      "Down",    ":http://", ":http:",
                                      "http://", "FileName", QString::fromUtf16(u"\U0001F600")};
    static const QString units =
        QStringLiteral("UrlKeyDownad:htp/\\,[]{}\"* x真") + QChar(0xD800) + QChar(0xDC00);
    QString text;
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(3) == 0)
            text += patterns[random.bounded(patterns.size())];
        else
            text += units[random.bounded(units.size())];
    }
    return text;
}

// `text` with every unit outside printable ASCII, and the backslash, written as \uXXXX, for a
// failure message.
QString codeUnits(const QString& text)
{
    QString written;
    for (const QChar c : text)
        written += c >= u' ' && c <= u'~' && c != u'\\'
                       ? QString(c)
                       : QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
    return written;
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT

private slots:
    void pickCodeFromLink_data();
    void pickCodeFromLink();
    void requestAddressEncodesThePickCode_data();
    void requestAddressEncodesThePickCode();
    void requestAddressKeepsThePortOfTheHost();
    void rewriteReply_data();
    void rewriteReply();
    void rewriteReplyAsTheChain_data();
    void rewriteReplyAsTheChain();
    void rewriteReplyAsTheChainOnRandomTexts();
    void resultOfALoad_data();
    void resultOfALoad();
    void timedOut();

    void settingsDefaults();
    void settingsOverrides_data();
    void settingsOverrides();
    void settingsWithPorts();
    void settingsRejected_data();
    void settingsRejected();
    void checksumMessageSaysWhatIsWrong_data();
    void checksumMessageSaysWhatIsWrong();
};

// The rule behind these rows: each exact occurrence of the prefix is taken out, wherever it
// stands, and all other text stays as it was. A link that does not hold the prefix is therefore
// its own pick code.
void TestApp::pickCodeFromLink_data()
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
    // The prefix begins with http, so an https link stays whole and is sent as the pick code; the
    // "whole share link" row of the request address shows how it is then encoded.
    QTest::newRow("https kept") << "https://norvo.example/file/abc"
                                << "https://norvo.example/file/abc";
    QTest::newRow("host case kept") << "http://Norvo.Example/file/abc"
                                    << "http://Norvo.Example/file/abc";
    // Blanks are not trimmed here: they reach the request address, which sends a space as %20.
    QTest::newRow("blanks kept") << "  " + Prefix + "abc \t"
                                 << "  abc \t";
    QTest::newRow("input hint kept") << "请粘贴 完整的Norvo地址（包括http://） 然后按\"给我下载地址\"即可"
                                     << "请粘贴 完整的Norvo地址（包括http://） 然后按\"给我下载地址\"即可";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApp::pickCodeFromLink()
{
    QFETCH(QString, link);
    QFETCH(QString, pickCode);
    QCOMPARE(app::PickCodeFromLink(link, serviceAt(QStringLiteral("norvo.example")).ShareLinkPrefix()),
             pickCode);
}

// Letters, digits and the four marks - . _ ~ go as they are; the other characters in these rows
// become percent-encoded UTF-8 bytes, so that a pasted text stays one value of the query.
void TestApp::requestAddressEncodesThePickCode_data()
{
    QTest::addColumn<QString>("pickCode");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain code") << "abc123"
                                << "abc123";
    QTest::newRow("unreserved characters") << "AZaz09-._~"
                                           << "AZaz09-._~";
    // Left as they are, these would end the pick code at "a" and add a second checksum parameter
    // to the request.
    QTest::newRow("ampersand and equals") << "a&checksum=0"
                                          << "a%26checksum%3D0";
    // A bare # would start the fragment, which is not sent to a server: the code would arrive as
    // "a" and the rest of the query would be lost.
    QTest::newRow("hash") << "a#b"
                          << "a%23b";
    // A plus sign is often read as a blank in a query, so it goes as %2B. The percent sign is
    // encoded too: a typed %20 is three characters of the code, not a blank, and becomes %2520.
    QTest::newRow("plus and percent") << "a+b%20"
                                      << "a%2Bb%2520";
    QTest::newRow("blanks") << " a b "
                            << "%20a%20b%20";
    QTest::newRow("slash and question mark") << "/x?y"
                                             << "%2Fx%3Fy";
    // Each of these characters is three bytes in UTF-8 and so nine characters of the address;
    // requestTooLongForTheEngine counts on the same ratio.
    QTest::newRow("CJK as UTF-8") << "提取码"
                                  << "%E6%8F%90%E5%8F%96%E7%A0%81";
    QTest::newRow("whole share link") << "https://norvo.example/file/abc"
                                      << "https%3A%2F%2Fnorvo.example%2Ffile%2Fabc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApp::requestAddressEncodesThePickCode()
{
    QFETCH(QString, pickCode);
    QFETCH(QString, encoded);
    const QString address = app::RequestAddress(serviceAt(QStringLiteral("norvo.example")), pickCode);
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

void TestApp::requestAddressKeepsThePortOfTheHost()
{
    const QUrl url(app::RequestAddress(serviceAt(QStringLiteral("127.0.0.1:8080")), QStringLiteral("abc")));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), 8080);
}

void TestApp::rewriteReply_data()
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

void TestApp::rewriteReply()
{
    QFETCH(QString, body);
    QFETCH(QString, result);
    QCOMPARE(app::RewriteReply(body), result);
}

// Texts where a step's removal or cut changes what a later step finds, or where the end of the
// text falls inside a pattern.
void TestApp::rewriteReplyAsTheChain_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("comma joins DownloadUrl, too late for its step") << "FileName Down,loadUrl/x";
    QTest::newRow("brackets join Url") << "FileName U[r]l U{r}l U,rl";
    QTest::newRow("quote joins Url, too late for its step") << "FileName U\"rl";
    QTest::newRow("backslash joins UrlKey") << "x Url\\Key FileName";
    QTest::newRow("backslash joins DownloadUrl") << "FileName Download\\Url";
    QTest::newRow("Url inside DownloadUrl") << "FileName DownloadUrlUrl UrlDownloadUrl";
    QTest::newRow("DownloadUrl around DownloadUrl") << "FileName DownDownloadUrlloadUrl";
    QTest::newRow("UrlKey inside DownloadUrlKey") << "xDownloadUrlKey FileName";
    QTest::newRow("Url around Url") << "FileName UUrlrl";
    QTest::newRow("UrlKey around Url") << "FileName UrUrlKeylKey";
    QTest::newRow("colon inside :http://") << "FileName :http:http:// :h:http://";
    QTest::newRow("removals join :http://") << "FileName :h,ttp:// :\"http:// :Urlhttp:// :\\http:\\/\\/";
    QTest::newRow("address at the very start") << ":http://x FileName";
    QTest::newRow("asterisks in the text") << "FileName a*b**c*";
    QTest::newRow("asterisk first: its CR dropped") << "*FileName";
    QTest::newRow("text ends inside patterns") << "FileName Downloa";
    QTest::newRow("text ends inside :http://") << "FileName :http:/";
    QTest::newRow("text ends inside UrlKey") << "FileName UrlKe";
    QTest::newRow("text ends inside Url") << "FileName Ur";
    QTest::newRow("CJK") << QStringLiteral("真实下载地址FileName:http://例子/文件 真");
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + "FileName" + QChar(0xDC00) + ":http://" +
                                            QChar(0xDBFF);
    QTest::newRow("pair split by the first step") << QString::fromUtf16(u"\U0001F600FileName\U0001F600");
    QTest::newRow("empty") << "";
    QTest::newRow("only FileName") << "FileName";
    QTest::newRow("only removable characters before UrlKey") << "\\,[]{}\"UrlKey FileName";
    QTest::newRow("only removable characters") << "\\,[]{}\"\\Url\"DownloadUrl[";
    QTest::newRow("only removable characters, FileName after them") << "\\,[]{}\"Url\"DownloadUrlFileName";
    QTest::newRow("blanks inside backslashes kept") << " \\ FileName \\ ";
    QTest::newRow("UrlKey at the start") << "UrlKeyFileName";
    QTest::newRow("service reply")
        << R"({"DownloadUrl":[{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}],"UrlKey":"k","FileName":"f"})";
}

void TestApp::rewriteReplyAsTheChain()
{
    QFETCH(QString, body);
    QCOMPARE(app::RewriteReply(body), rewrite_chain::rewriteReply(body));
}

void TestApp::rewriteReplyAsTheChainOnRandomTexts()
{
    QRandomGenerator random(10);
    for (int i = 0; i < 20000; ++i) {
        const QString body = randomReply(random);
        QVERIFY2(app::RewriteReply(body) == rewrite_chain::rewriteReply(body),
                 qPrintable("differs from the chain for " + codeUnits(body)));
    }
}

// The document column: "-" for none, else a body text.
void TestApp::resultOfALoad_data()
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
    QTest::newRow("address refused") << Status::Refused << ErrorDomain::None << 0 << "-"
                                     << LookupOutcome::Unreachable << Unreachable;
}

void TestApp::resultOfALoad()
{
    QFETCH(Status, status);
    QFETCH(ErrorDomain, domain);
    QFETCH(int, code);
    QFETCH(QString, document);
    QFETCH(LookupOutcome, outcome);
    QFETCH(QString, text);
    const platform::HtmlDocument loaded =
        document == u"-" ? platform::HtmlDocument() : platform::HtmlDocument(document);
    const app::LookupResult result = app::ResultOf({{status, domain, code}, loaded});
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
}

void TestApp::timedOut()
{
    QCOMPARE(app::TimedOut().outcome, LookupOutcome::Timeout);
    QCOMPARE(app::TimedOut().text, QStringLiteral("Norvo服务器没有响应，请稍后重试"));
}

void TestApp::settingsDefaults()
{
    const auto read = app::readSettings(QProcessEnvironment());
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE(read.settings->HomePageUrl(), QStringLiteral("http://hushwell.example"));
    QCOMPARE(read.settings->VersionPageUrl(), QStringLiteral("http://hushwell.example/Norvover2.html"));
    QCOMPARE(read.settings->ShareLinkPrefix(), QStringLiteral("http://norvo.example/file/"));
    QVERIFY(
        QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(read.settings->ClientChecksum).hasMatch());
    QCOMPARE(read.settings->RequestTimeoutMs, 30000);
}

void TestApp::settingsOverrides_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("settings");
    const QString defaultChecksum = QLatin1String(app::DefaultClientChecksum);
    QTest::newRow("author host") << "NORVO_AUTHOR_HOST"
                                 << "author.example"
                                 << QStringList{"author.example", "norvo.example", defaultChecksum, "30000"};
    QTest::newRow("service host") << "NORVO_SERVICE_HOST"
                                  << "Service.Example"
                                  << QStringList{"hushwell.example", "Service.Example", defaultChecksum,
                                                 "30000"};
    QTest::newRow("checksum") << "NORVO_CLIENT_CHECKSUM" << Checksum
                              << QStringList{"hushwell.example", "norvo.example", Checksum, "30000"};
    QTest::newRow("time limit") << "NORVO_REQUEST_TIMEOUT_MS"
                                << "250"
                                << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "250"};
    QTest::newRow("another variable ignored")
        << "NORVO_HOST"
        << "other.example" << QStringList{"hushwell.example", "norvo.example", defaultChecksum, "30000"};
}

void TestApp::settingsOverrides()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, settings);
    const auto read = app::readSettings(environmentWith(variable, value));
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE((QStringList{read.settings->AuthorHost, read.settings->ServiceHost,
                          read.settings->ClientChecksum, QString::number(read.settings->RequestTimeoutMs)}),
             settings);
}

// Both hosts at once, each with a port, to show that the ports reach the right addresses and are
// not swapped or dropped.
void TestApp::settingsWithPorts()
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

void TestApp::settingsRejected_data()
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
}

void TestApp::settingsRejected()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    const auto read = app::readSettings(environmentWith(variable, value));
    QVERIFY(!read.settings);
    // The message names the variable, so the user knows which one to mend.
    QVERIFY2(read.error.contains(variable), qPrintable(read.error));
    // A wrong host is quoted back; a checksum, a client key, never is.
    const bool quoted = read.error.contains(QLatin1Char('"') + value + QLatin1Char('"'));
    // For an empty host the quotes are still there, with nothing between them, which is why the
    // search above includes them.
    QCOMPARE(quoted, variable != QLatin1String("NORVO_CLIENT_CHECKSUM"));
    // The bare value is looked for as well, without quotes. The empty one is left out, since each
    // string contains it.
    if (variable == QLatin1String("NORVO_CLIENT_CHECKSUM") && !value.isEmpty())
        QVERIFY(!read.error.contains(value));
    // The message names the rule, whatever was wrong.
    if (variable == QLatin1String("NORVO_CLIENT_CHECKSUM"))
        QVERIFY2(read.error.contains(QLatin1String("32 characters of 0-9 and A-F")), qPrintable(read.error));
}

// Positions count from 1, as a person would: replacing the character at index 10 must be told as
// character 11. A wrong length is told by its count; with 32 characters, the one that does not
// belong is pointed out.
void TestApp::checksumMessageSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("says");
    QTest::newRow("too short") << Checksum.left(31) << "it has 31 characters";
    QTest::newRow("lower case at 11") << Checksum.left(10) + "b" + Checksum.mid(11) << "character 11 is not";
    QTest::newRow("blank at 32") << Checksum.left(31) + " "
                                 << "character 32 is not";
}

void TestApp::checksumMessageSaysWhatIsWrong()
{
    QFETCH(QString, value);
    QFETCH(QString, says);
    const auto read = app::readSettings(environmentWith(QStringLiteral("NORVO_CLIENT_CHECKSUM"), value));
    QVERIFY(!read.settings);
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
}

// Runs the slots with a QCoreApplication, so the tests need no display. The class carries Q_OBJECT
// in a source file and not in a header, so moc's output has to be included after it, below.
QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
