// The real program against peers that break the rules: a service, a proxy, an aria2 and an author's
// site of the test's own on 127.0.0.1. Each row has its lines, exit status, requests seen and a bound on the
// memory of the program's process tree above its rest: its own pages' share of PSS, which a peer that
// never ends makes grow, and not the libraries', which moves with whatever else runs beside it.
// NORVO_PROGRAM_UNDER_TEST runs the same table against another build of the program.
#include "tests/support/Aria2StandIn.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Environment.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/Messages.h"
#include "tests/support/Patience.h"
#include "tests/support/Processes.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TreeMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <signal.h>

namespace {

using support::Patience;
using Encoding = CompressedZeros::Encoding;

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 CommandLineBound = 64 * MiB;
constexpr qint64 WindowBound = 1024 * MiB;
// A tree this far past its bound is stopped at once, lest it take the machine's memory.
constexpr qint64 Margin = 512 * MiB;
// How long a run that must answer at once may take: bombs among them, whose time limit is longer.
constexpr int AtOnceMs = 10000;
constexpr int WindowRunMs = 20000;
const QString TimeLimit = QStringLiteral("NORVO_REQUEST_TIMEOUT_MS");
const QString VersionPage = QStringLiteral("/Norvover2.html");
const QByteArray VersionPageBody = "<html><body><p>Norvo下载助手 迷你版3.2</p></body></html>";

enum class Front { CommandLine, Window };
// What a row's memory is measured above: the command line waiting on a peer that sends nothing,
// the command line with its engine reading one good reply, the window with a good version page.
enum class Rest { Waiting, WithEngine, Window };
enum class During { Nothing, StopTheEngine, StopTheEngineAndKillTheProgram, KillTheRenderer };
// The statuses of a program that was killed, and of a window that must still be open at the end
// of its run.
constexpr int Killed = -1;
constexpr int StillRunning = -2;

struct Row {
    Front front = Front::CommandLine;
    QStringList arguments;
    QHash<QString, QString> environment;
    QList<QPair<QString, QList<peer::Act>>> scripts;
    // The stand-in aria2 that --send hands the downloads to, and how it answers.
    std::optional<Aria2Fault> aria2;
    During during = During::Nothing;
    // Patterns over the whole of each stream.
    QString out;
    QString err;
    int status = 0;
    // The requests for the scripted keys.
    int requests = 1;
    bool atMost = false;
    Rest rest = Rest::Waiting;
    qint64 bound = CommandLineBound;
    int withinMs = AtOnceMs;

    static Row commandLine(const QStringList& arguments)
    {
        Row row;
        row.arguments = arguments;
        return row;
    }
    static Row window()
    {
        Row row;
        row.front = Front::Window;
        row.out = row.err = QStringLiteral("[\\s\\S]*");
        row.status = StillRunning;
        row.rest = Rest::Window;
        row.bound = WindowBound;
        row.withinMs = WindowRunMs;
        return row;
    }
    Row& script(const QString& key, const QList<peer::Act>& acts)
    {
        scripts.append({key, acts});
        return *this;
    }
    Row& sendingTo(Aria2Fault fault)
    {
        aria2 = fault;
        return *this;
    }
    Row& with(const QString& name, const QString& value)
    {
        environment.insert(name, value);
        return *this;
    }
    Row& says(const QString& outPattern, const QString& errPattern)
    {
        out = outPattern;
        err = errPattern;
        return *this;
    }
    Row& ends(int exitStatus, int ms = AtOnceMs)
    {
        status = exitStatus;
        withinMs = ms;
        return *this;
    }
    Row& asks(int count)
    {
        requests = count;
        atMost = false;
        return *this;
    }
    Row& asksAtMost(int count)
    {
        requests = count;
        atMost = true;
        return *this;
    }
    Row& above(Rest level, qint64 bytes)
    {
        rest = level;
        bound = bytes;
        return *this;
    }
    Row& meanwhile(During action)
    {
        during = action;
        return *this;
    }
};

// What one run of the program came to.
struct Ran {
    // Each stream kept up to a bound that no right answer comes near.
    static constexpr qsizetype Kept = 1024 * 1024;
    QByteArray out;
    QByteArray err;
    int status = Killed;
    // When both streams first held what the row expects.
    std::optional<qint64> lineMs;
    qint64 peak = 0;
    qint64 peakPss = 0;
    bool overBound = false;
    QString trouble;

    void keep(const QByteArray& moreOut, const QByteArray& moreErr)
    {
        out += moreOut.left(Kept - out.size());
        err += moreErr.left(Kept - err.size());
    }
};

QString exactly(const QString& text)
{
    return QRegularExpression::escape(text);
}

QString containing(const QString& text)
{
    return QStringLiteral("[\\s\\S]*") + exactly(text) + QStringLiteral("[\\s\\S]*");
}

QString lines(const QStringList& each)
{
    return exactly(each.join(u'\n') + u'\n');
}

bool matches(const QString& pattern, const QByteArray& stream)
{
    const QRegularExpression whole(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z"));
    return whole.match(QString::fromUtf8(stream)).hasMatch();
}

QString program()
{
    return qEnvironmentVariable("NORVO_PROGRAM_UNDER_TEST", QStringLiteral(NORVO_PROGRAM));
}

QList<QByteArray> commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QList<QByteArray>();
}

bool isEngine(qint64 pid)
{
    return commandLineOf(pid).value(0).endsWith("norvohelper-mini-engine");
}

qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// A renderer the engine's zygote forked keeps the zygote's command line: it is the child of the
// zygote that sandboxes its children.
bool isRenderer(qint64 pid)
{
    const QList<QByteArray> own = commandLineOf(pid);
    if (own.contains("--type=renderer"))
        return true;
    const QList<QByteArray> parent = commandLineOf(parentOf(pid));
    return parent.contains("--type=zygote") && !parent.contains("--no-zygote-sandbox");
}

QList<qint64> processesOf(qint64 root, bool (*kind)(qint64))
{
    QList<qint64> found;
    for (const qint64 pid : descendants(root)) {
        if (kind(pid))
            found += pid;
    }
    return found;
}

// At once, before it can grow any further: the program and everything it started.
void killTree(qint64 root)
{
    const QList<qint64> tree = descendants(root);
    ::kill(static_cast<pid_t>(root), SIGKILL);
    for (const qint64 pid : tree)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

QString inMiB(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / MiB, 'f', 1);
}

// The first line of a stream, without its control and format characters, cut short.
QString shown(const QByteArray& stream)
{
    QString line = QString::fromUtf8(stream.left(stream.indexOf('\n')).left(300));
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    }
    return line;
}

// Qt's own words, which are none of the program's.
bool holdsQtChatter(const QByteArray& stream)
{
    for (const char* word : {"QNetworkReply", "QIODevice::", "QObject::"}) {
        if (stream.contains(word))
            return true;
    }
    return false;
}

bool holdsTheEngine(During during)
{
    return during == During::StopTheEngine || during == During::StopTheEngineAndKillTheProgram;
}

// Stops the engine, and the program itself too when the row says so.
void holdUp(qint64 root, During during, Ran& ran)
{
    const QList<qint64> engines = processesOf(root, isEngine);
    if (engines.isEmpty())
        ran.trouble = QStringLiteral("no engine to stop after the first link");
    for (const qint64 pid : engines)
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
    if (during == During::StopTheEngineAndKillTheProgram)
        ::kill(static_cast<pid_t>(root), SIGKILL);
}

bool isOurs(qint64 pid)
{
    const QByteArray program = commandLineOf(pid).value(0);
    return program.contains("norvohelper-mini") || program.contains("QtWebEngineProcess");
}

// Every engine the program started ends with it, however it was held up or ended; what else is
// left of its tree goes by its id, lest it outlive the test.
void leaveNothing(const QList<qint64>& engines, const QSet<qint64>& tree, Ran& ran)
{
    for (const qint64 pid : engines) {
        if (!QTest::qWaitFor([pid] { return !alive(pid); }, Patience))
            ran.trouble = QStringLiteral("engine %1 outlived the program").arg(pid);
    }
    for (const qint64 pid : tree) {
        if (alive(pid) && isOurs(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

QString address(const QString& code)
{
    return QStringLiteral("http://dl.norvo.example/d/%1/file.zip?key=5c1e9a").arg(code);
}

QByteArray jsonReply(const QString& code, const QString& fileName = QStringLiteral("file.zip"))
{
    const QJsonObject reply{{"DownloadUrl", QJsonArray{QJsonObject{{"Url", address(code)}}}},
                            {"UrlKey", "5c1e9a"},
                            {"FileName", fileName}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

peer::Reply good(const QString& code, const QString& fileName = QStringLiteral("file.zip"))
{
    return {200, "application/json", jsonReply(code, fileName)};
}

// A reply that is not JSON text: only the engine can read it.
peer::Reply page(const QString& code, int delayMs = 0)
{
    return {
        200, "text/html; charset=utf-8", "<html><body>" + jsonReply(code) + "</body></html>", {}, delayMs};
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestPeerFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();

private:
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_peer.port()); }
    QString link(const QString& code) const { return QStringLiteral("http://%1/file/%2").arg(host(), code); }
    // A service reached through a proxy alone, under a name that is never looked up.
    QString proxiedLink(const QString& code) const
    {
        return QStringLiteral("http://norvo.example:%1/file/%2").arg(m_peer.port()).arg(code);
    }
    QString failed(const QString& link, const QString& message) const
    {
        return exactly(link + QStringLiteral(": ") + message + u'\n');
    }
    void addCommandLineRows();
    void addAria2Rows();
    void addFileNameRows();
    void addWindowRows();
    QProcessEnvironment environmentFor(const Row& row) const;
    Ran run(const Row& row, qint64 rest, const QProcessEnvironment& environment);
    void killTheRenderer(qint64 root, const QSignalSpy& served);
    qint64 restFor(Rest rest);
    qint64 measuredRest(Rest rest);
    void report(const Row& row, const Ran& ran, qint64 rest, int requests) const;

    HostilePeer m_peer;
    QTemporaryDir m_home;
    QHash<Rest, qint64> m_rests;
};

void TestPeerFaults::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_peer.port() != 0);
    qInfo().noquote() << "program under test:" << program();
}

QProcessEnvironment TestPeerFaults::environmentFor(const Row& row) const
{
    QProcessEnvironment environment = support::withoutProxies(QProcessEnvironment::systemEnvironment());
    for (const char* gone : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "no_proxy", "NO_PROXY"})
        environment.remove(QLatin1String(gone));
    environment.insert(QStringLiteral("NORVO_SERVICE_HOST"), host());
    environment.insert(QStringLiteral("NORVO_AUTHOR_HOST"), host());
    environment.insert(QStringLiteral("NORVO_CLIENT_CHECKSUM"),
                       QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    environment.insert(TimeLimit, QStringLiteral("30000"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    if (row.front == Front::Window)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto it = row.environment.cbegin(); it != row.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

void TestPeerFaults::faults_data()
{
    QTest::addColumn<Row>("row");
    addCommandLineRows();
    addAria2Rows();
    addFileNameRows();
    addWindowRows();
}

void TestPeerFaults::addCommandLineRows()
{
    QTest::newRow("a head that never ends, then a good link")
        << Row::commandLine({link("head"), link("good")})
               .script("head", {peer::EndlessHead{}})
               .script("good", {good("good")})
               .says(lines({address("good")}), failed(link("head"), expected::Unreadable))
               .ends(3)
               .asks(2);
    // The engine's limit, which the window has: 19 redirects followed, the 20th refused unasked, so
    // that a chain that goes on, or a loop, ends after 20 requests.
    for (const int hops : {2, 19}) {
        QTest::addRow("%d redirects", hops) << Row::commandLine({link("hops")})
                                                   .script("hops", {peer::Redirects{hops, good("hops")}})
                                                   .says(lines({address("hops")}), QString())
                                                   .asks(hops + 1);
    }
    for (const int hops : {20, 21}) {
        QTest::addRow("%d redirects", hops)
            << Row::commandLine({link("hops")})
                   .script("hops", {peer::Redirects{hops, good("hops")}})
                   .says(QString(), failed(link("hops"), expected::Unreachable))
                   .ends(3)
                   .asks(20);
    }
    QTest::newRow("a redirect loop") << Row::commandLine({link("loop")})
                                            .script("loop", {peer::RedirectLoop{}})
                                            .says(QString(), failed(link("loop"), expected::Unreachable))
                                            .ends(3)
                                            .asks(20);
    const QList<QPair<const char*, Encoding>> encodings{{"gzip", Encoding::Gzip},
                                                        {"deflate", Encoding::Deflate},
                                                        {"br", Encoding::Brotli},
                                                        {"zstd", Encoding::Zstd}};
    for (const auto& [name, encoding] : encodings) {
        QTest::addRow("a %s bomb of 100 MiB", name)
            << Row::commandLine({link("bomb")})
                   .script("bomb", {peer::Bomb{encoding, 100 * MiB}})
                   .says(QString(), failed(link("bomb"), expected::TooLarge))
                   .ends(3)
                   .asks(1);
    }
    // Too large is no reason to ask again; the time limit is far off.
    QTest::newRow("a gzip bomb of 4 GiB, --retries 2")
        << Row::commandLine({"--retries", "2", link("bomb")})
               .script("bomb", {peer::Bomb{Encoding::Gzip, 4096 * MiB}})
               .says(QString(), failed(link("bomb"), expected::TooLarge))
               .ends(3)
               .asks(1);
    QTest::newRow("a gzip body that cannot be inflated")
        << Row::commandLine({link("corrupt")})
               .script("corrupt", {peer::Reply{200, "application/json", "{\"FileName\": not gzip at all",
                                               "Content-Encoding: gzip\r\n"}})
               .says(QString(), failed(link("corrupt"), expected::Unreadable))
               .ends(3)
               .asks(1);
    QTest::newRow("a body that never ends")
        << Row::commandLine({link("endless")})
               .script("endless", {peer::Flood{}})
               .says(QString(), failed(link("endless"), expected::TooLarge))
               .ends(3)
               .asks(1);
    QTest::newRow("a byte every 100 ms, a 3 s time limit")
        << Row::commandLine({link("drip")})
               .script("drip", {peer::Drip{100}})
               .with(TimeLimit, "3000")
               .says(QString(), failed(link("drip"), expected::NoAnswer))
               .ends(3)
               .asks(1);
    QTest::newRow("a peer that sends nothing, a 3 s time limit")
        << Row::commandLine({link("silent")})
               .script("silent", {peer::Silent{}})
               .with(TimeLimit, "3000")
               .says(QString(), failed(link("silent"), expected::NoAnswer))
               .ends(3)
               .asks(1);
    const QString proxy = QStringLiteral("http://norvo:pa55@%1").arg(host());
    const QString proxiedHost = QStringLiteral("norvo.example:%1").arg(m_peer.port());
    for (const qint64 bytes : {qint64{0}, qint64{100'000'000}}) {
        QTest::addRow("a proxy's refusal with %s, for each link",
                      bytes == 0 ? "a body that never ends" : "a body of 100 MB")
            << Row::commandLine({proxiedLink("p1"), proxiedLink("p2")})
                   .script("p1", {peer::proxyRefusal(bytes)})
                   .script("p2", {peer::proxyRefusal(bytes)})
                   .with("http_proxy", proxy)
                   .with("NORVO_SERVICE_HOST", proxiedHost)
                   .says(QString(), failed(proxiedLink("p1"), expected::ProxyRefused) +
                                        failed(proxiedLink("p2"), expected::ProxyRefused))
                   .ends(3)
                   .asksAtMost(4);
    }
    const QString request = QStringLiteral("http://%1/?ct=upload_api&ac=get_pick_code_info&pickcode=empty"
                                           "&checksum=***&version=1160")
                                .arg(host());
    // The engine reads the empty reply as a load it stopped, as the window's browser control does;
    // the trace tells the status that came.
    QTest::newRow("-v, a 204") << Row::commandLine({"-v", link("empty")})
                                      .script("empty", {peer::Reply{204, "", ""}})
                                      .says(QString(),
                                            exactly(link("empty") + ": " + request + " HTTP 204 in ") +
                                                QStringLiteral("\\d+ ms\n") +
                                                failed(link("empty"), expected::Unreadable))
                                      .ends(3)
                                      .asks(1)
                                      .above(Rest::WithEngine, CommandLineBound);
    // 1, 2, 4, 8 and 16 s between the tries: one request a try, its wait part of it.
    QTest::newRow("503 with Retry-After: 1, --retries 5")
        << Row::commandLine({"--retries", "5", link("busy")})
               .script("busy", {peer::Reply{503, "text/plain", "busy", "Retry-After: 1\r\n"}})
               .says(QString(), failed(link("busy"), expected::httpError(503)))
               .ends(3, 60000)
               .asks(6);
    QTest::newRow("503 with Retry-After as a date 2 s ahead")
        << Row::commandLine({link("later")})
               .script("later", {peer::RetryAtDate{2}, good("later")})
               .says(lines({address("later")}), QString())
               .asks(2);
    // The engine, stopped once it has read the first link, holds the second one's reading up; the
    // second reply comes a second late, so that it is the stopped engine's.
    QTest::newRow("the engine stopped mid-batch")
        << Row::commandLine({link("page1"), link("page2"), link("page3")})
               .script("page1", {page("page1")})
               .script("page2", {page("page2", 1000)})
               .script("page3", {page("page3")})
               .with(TimeLimit, "10000")
               .meanwhile(During::StopTheEngine)
               .says(lines({address("page1"), address("page3")}), failed(link("page2"), expected::Unreadable))
               .ends(3, 40000)
               .asks(3)
               .above(Rest::WithEngine, CommandLineBound);
    // However the program ends, its engine goes with it, stopped or not.
    QTest::newRow("the program killed while its engine is stopped")
        << Row::commandLine({link("page1"), link("page2")})
               .script("page1", {page("page1")})
               .script("page2", {page("page2", 1000)})
               .meanwhile(During::StopTheEngineAndKillTheProgram)
               .says(lines({address("page1")}), QString())
               .ends(Killed)
               .asksAtMost(2)
               .above(Rest::WithEngine, CommandLineBound);
}

// --send with a stand-in aria2: a GID of 16 hex digits is the one success; every other answer is
// one line of its own kind for the link, exit 5, within the send's time limit, with no redirect
// followed. The rows that time out have a time limit of 2 s.
void TestPeerFaults::addAria2Rows()
{
    const QString refused = expected::Aria2Refused + QStringLiteral("Unauthorized");
    const struct {
        const char* name;
        Aria2Fault fault;
        QString line;
    } faults[] = {
        {"aria2's own refusal", Aria2Fault::RpcError, refused},
        {"an answer that never ends", Aria2Fault::EndlessBody, expected::Aria2Unreadable},
        {"a GID of 50 MB", Aria2Fault::HugeGid, expected::Aria2Unreadable},
        {"a byte every 500 ms", Aria2Fault::Drip, expected::Aria2NoAnswer},
        {"no answer", Aria2Fault::Silent, expected::Aria2NoAnswer},
        {"HTTP 500", Aria2Fault::Http500, expected::aria2HttpError(500)},
        {"307 to another port", Aria2Fault::Redirect307, expected::aria2HttpError(307)},
        {"a GID with ESC sequences and a line break", Aria2Fault::EscGid, expected::Aria2Unreadable},
        {"another call's id", Aria2Fault::OtherId, expected::Aria2Unreadable},
    };
    QTest::newRow("--send, aria2's GID") << Row::commandLine({"--send", link("sent")})
                                                .script("sent", {good("sent")})
                                                .sendingTo(Aria2Fault::Gid)
                                                .says(lines({Aria2StandIn::Gid}), QString());
    for (const auto& [name, fault, line] : faults) {
        QTest::addRow("--send, %s", name) << Row::commandLine({"--send", link("sent")})
                                                 .script("sent", {good("sent")})
                                                 .sendingTo(fault)
                                                 .with(TimeLimit, "2000")
                                                 .says(QString(), failed(link("sent"), line))
                                                 .ends(5);
    }
}

// Names a reply gives, as --json and --aria2 hand them on: no format characters, no line or
// paragraph separators, at most 255 bytes of UTF-8 with the extension kept, no name when nothing is left.
void TestPeerFaults::addFileNameRows()
{
    const QString chinese = QString(100, QChar(0x6587)); // 文, 3 bytes each
    const struct {
        const char* name;
        QString given;
        std::optional<QString> kept;
    } names[] = {
        {"a right-to-left override", QStringLiteral("invoice\u202Egpj.exe"),
         QStringLiteral("invoicegpj.exe")},
        {"zero-width characters", QStringLiteral("re\u200Bpo\u200Crt\u200D\u2060.pdf"),
         QStringLiteral("report.pdf")},
        {"a lone byte order mark", QStringLiteral("\uFEFF"), std::nullopt},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c.txt"), QStringLiteral("abc.txt")},
        {"100 Chinese characters", chinese + QStringLiteral(".pdf"),
         chinese.left(83) + QStringLiteral(".pdf")},
    };
    for (const auto& [name, given, kept] : names) {
        const QString json = QStringLiteral("\"fileName\":") +
                             (kept ? QStringLiteral("\"%1\"").arg(*kept) : QStringLiteral("null"));
        QTest::addRow("--json, a name with %s", name) << Row::commandLine({"--json", link("named")})
                                                             .script("named", {good("named", given)})
                                                             .says(containing(json), QString());
        const QString out =
            address("named") + u'\n' + (kept ? QStringLiteral("  out=") + *kept + u'\n' : QString());
        QTest::addRow("--aria2, a name with %s", name) << Row::commandLine({"--aria2", link("named")})
                                                              .script("named", {good("named", given)})
                                                              .says(exactly(out), QString());
    }
}

// The window with no arguments, its version page from the peer.
void TestPeerFaults::addWindowRows()
{
    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("the window, a version page that never ends")
        << Row::window().script(VersionPage, {peer::Flood{200, html}}).asksAtMost(2);
    QTest::newRow("the window, a version page of 500 MB")
        << Row::window().script(VersionPage, {peer::Flood{200, html, {}, 500'000'000}}).asksAtMost(2);
    QTest::newRow("the window, the version page's renderer killed twice")
        << Row::window()
               .script(VersionPage, {peer::Reply{200, html, VersionPageBody}})
               .meanwhile(During::KillTheRenderer)
               .asksAtMost(2);
}

void TestPeerFaults::faults()
{
    QFETCH(Row, row);
    const qint64 rest = restFor(row.rest);
    QVERIFY2(rest > 0, "no rest level to measure against");
    m_peer.reset();
    for (const auto& [key, acts] : row.scripts)
        m_peer.play(key, acts);
    QProcessEnvironment environment = environmentFor(row);
    std::optional<Aria2StandIn> aria2;
    if (row.aria2) {
        aria2.emplace(*row.aria2);
        environment.insert(QStringLiteral("NORVO_ARIA2_RPC"), aria2->rpcAddress());
        environment.insert(QStringLiteral("NORVO_ARIA2_SECRET"), QStringLiteral("s3cret-token"));
    }
    const Ran ran = run(row, rest, environment);
    int requests = 0;
    for (const auto& script : row.scripts)
        requests += m_peer.requests(script.first);
    report(row, ran, rest, requests);

    QVERIFY2(ran.trouble.isEmpty(), qPrintable(ran.trouble));
    QVERIFY2(!ran.overBound, qPrintable(QStringLiteral("the tree went past %1 MiB above rest and was stopped")
                                            .arg(inMiB(row.bound + Margin))));
    if (support::MemoryBoundsHold)
        QVERIFY2(ran.peak - rest <= row.bound, qPrintable(inMiB(ran.peak - rest)));
    if (row.front == Front::CommandLine) {
        QVERIFY2(!holdsQtChatter(ran.err), qPrintable("standard error: " + ran.err.left(2000)));
        QVERIFY2(matches(row.out, ran.out), qPrintable("standard output: " + ran.out.left(2000)));
        QVERIFY2(matches(row.err, ran.err), qPrintable("standard error: " + ran.err.left(2000)));
    }
    QCOMPARE(ran.status, row.status);
    if (row.atMost)
        QVERIFY2(requests <= row.requests, qPrintable(QString::number(requests)));
    else
        QCOMPARE(requests, row.requests);
    if (aria2) {
        QCOMPARE(aria2->requests(), 1);
        QCOMPARE(aria2->redirectedRequests(), 0);
    }
}

Ran TestPeerFaults::run(const Row& row, qint64 rest, const QProcessEnvironment& environment)
{
    Ran ran;
    QSignalSpy served(&m_peer, &HostilePeer::served);
    QElapsedTimer clock;
    clock.start();
    ChildProcess started(program(), row.arguments, environment);
    QProcess& process = started.process();
    QSignalSpy finished(&process, &QProcess::finished);
    const qint64 root = process.processId();
    if (root <= 0) {
        ran.trouble = QStringLiteral("the program did not start");
        return ran;
    }
    // Its connections go before the process does.
    QObject context;
    TreeMemory memory(root, row.front == Front::Window ? 50 : 20, Pages::Own);
    QList<qint64> engines;
    const auto noteEngines = [&] {
        for (const qint64 pid : processesOf(root, isEngine)) {
            if (!engines.contains(pid))
                engines += pid;
        }
    };
    bool held = false;
    const auto heard = [&] {
        // A short run is seen at least as it speaks.
        memory.sample();
        ran.keep(process.readAllStandardOutput(), process.readAllStandardError());
        if (row.front == Front::CommandLine && !ran.lineMs && matches(row.out, ran.out) &&
            matches(row.err, ran.err))
            ran.lineMs = clock.elapsed();
        if (holdsTheEngine(row.during) && !held && ran.out.contains('\n')) {
            held = true;
            noteEngines();
            holdUp(root, row.during, ran);
        }
    };
    connect(&process, &QProcess::readyReadStandardOutput, &context, heard);
    connect(&process, &QProcess::readyReadStandardError, &context, heard);
    connect(&memory, &TreeMemory::sampled, &context, [&](qint64 bytes) {
        noteEngines();
        if (bytes - rest > row.bound + Margin && !ran.overBound) {
            ran.overBound = true;
            killTree(root);
        }
    });

    if (row.during == During::KillTheRenderer)
        killTheRenderer(root, served);
    const bool ended = finished.wait(static_cast<int>(std::max<qint64>(1, row.withinMs - clock.elapsed())));
    heard();
    ran.peak = memory.peak();
    ran.peakPss = memory.peakPss();
    if (ended)
        ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : Killed;
    else if (row.front == Front::Window)
        ran.status = StillRunning;
    else if (ran.trouble.isEmpty())
        ran.trouble = QStringLiteral("still running after %1 ms").arg(row.withinMs);
    if (!ended)
        killTree(root);
    leaveNothing(engines, memory.seen(), ran);
    return ran;
}

// Kills the renderers once the page is in, and again once it is in a second time, if it comes; then
// gives a reload the time it would take.
void TestPeerFaults::killTheRenderer(qint64 root, const QSignalSpy& served)
{
    QList<qint64> killed;
    for (int round = 1; round <= 2; ++round) {
        QList<qint64> renderers;
        const bool loaded = QTest::qWaitFor(
            [&] {
                renderers = processesOf(root, isRenderer);
                for (const qint64 pid : killed)
                    renderers.removeAll(pid);
                return served.count() >= round && !renderers.isEmpty();
            },
            Patience);
        if (!loaded)
            return;
        // Nothing outside the program tells that the page is drawn; it is, well within this.
        QTest::qWait(1000);
        for (const qint64 pid : renderers)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        killed += renderers;
    }
    // A reload comes within this, if one comes; nothing may come.
    QTest::qWait(5000);
}

qint64 TestPeerFaults::restFor(Rest rest)
{
    if (!m_rests.contains(rest))
        m_rests.insert(rest, measuredRest(rest));
    return m_rests.value(rest);
}

// The peak of the tree in a run that meets no fault: waiting on a peer that sends nothing, reading a
// good reply through the engine, showing a good version page.
qint64 TestPeerFaults::measuredRest(Rest rest)
{
    m_peer.reset();
    const Row row = rest == Rest::Window ? Row::window() : Row::commandLine({link("rest")});
    m_peer.play(QStringLiteral("rest"), {rest == Rest::Waiting ? peer::Act{peer::Silent{}} : page("rest")});
    m_peer.play(VersionPage, {peer::Reply{200, "text/html; charset=utf-8", VersionPageBody}});
    QSignalSpy requested(&m_peer, &HostilePeer::requested);
    QSignalSpy served(&m_peer, &HostilePeer::served);
    ChildProcess started(program(), row.arguments, environmentFor(row));
    TreeMemory memory(started.process().processId(), 50, Pages::Own);
    switch (rest) {
    case Rest::Waiting:
        if (!requested.wait(Patience))
            return 0;
        // The wait's own level: nothing comes.
        QTest::qWait(500);
        break;
    case Rest::WithEngine:
        if (!QSignalSpy(&started.process(), &QProcess::finished).wait(Patience) ||
            started.process().exitCode() != 0)
            return 0;
        break;
    case Rest::Window:
        if (!QTest::qWaitFor(
                [&] {
                    return !served.isEmpty() &&
                           !processesOf(started.process().processId(), isRenderer).isEmpty();
                },
                Patience))
            return 0;
        // The page drawn and the window idle: nothing comes.
        QTest::qWait(3000);
        break;
    }
    memory.sample();
    qInfo().noquote() << QStringLiteral("rest: %1 MiB").arg(inMiB(memory.peak()));
    return memory.peak();
}

void TestPeerFaults::report(const Row& row, const Ran& ran, qint64 rest, int requests) const
{
    const QString line =
        row.front == Front::Window
            ? (ran.status == StillRunning ? QStringLiteral("still running") : QStringLiteral("ended"))
            : shown(ran.err.isEmpty() ? ran.out : ran.err);
    qInfo().noquote() << QStringLiteral(
                             "%1: own pages at most %2 MiB above rest (%3 MiB in all; PSS at most %9 "
                             "MiB)%4, the line after %5 ms: %6, exit %7, %8 requests")
                             .arg(QString::fromUtf8(QTest::currentDataTag()),
                                  inMiB(std::max<qint64>(0, ran.peak - rest)), inMiB(ran.peak),
                                  ran.overBound ? QStringLiteral(" and stopped") : QString(),
                                  ran.lineMs ? QString::number(*ran.lineMs) : QStringLiteral("-"), line)
                             .arg(ran.status)
                             .arg(requests)
                             .arg(inMiB(ran.peakPss));
}

QTEST_GUILESS_MAIN(TestPeerFaults)

#include "tst_peer_faults.moc"
