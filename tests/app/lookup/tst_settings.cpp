#include "app/lookup/Settings.h"
#include "app/lookup/SettingsFile.h"
#include "platform/process/SettingsFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using app::SettingsFile;
using Kind = SettingsFile::Kind;

namespace {

const QString Checksum = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString Secret = QStringLiteral("s3cret-Of-aria2");

QProcessEnvironment environmentOf(const QStringList& assignments)
{
    QProcessEnvironment environment;
    for (const QString& assignment : assignments)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

// The settings a read gave, as text a row can hold; the error instead when there are none.
QStringList outcomeOf(const app::SettingsOrError& read)
{
    if (!read.settings)
        return {QStringLiteral("error: ") + read.error};
    const app::Settings& settings = *read.settings;
    return {settings.AuthorHost,
            settings.ServiceHost,
            settings.ClientChecksum,
            QString::number(settings.requestTimeoutMs),
            QString::number(settings.maxReplyBytes),
            settings.aria2Rpc,
            settings.aria2Secret};
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fileLines_data();
    void fileLines();
    void wrongLines_data();
    void wrongLines();
    void order_data();
    void order();
    void aria2Address_data();
    void aria2Address();
    void secretsNeverRepeated_data();
    void secretsNeverRepeated();
    void whereTheFileIs_data();
    void whereTheFileIs();
    void fileThatCannotBeRead_data();
    void fileThatCannotBeRead();
    void secretInAFileOthersCanRead_data();
    void secretInAFileOthersCanRead();
    void theExampleFile_data();
    void theExampleFile();

private:
    QString writeFile(const QByteArray& text, QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                                                     QFileDevice::WriteOwner);

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSettings::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // No settings file of the machine's counts.
    qputenv(platform::SettingsFolderVariable,
            QFile::encodeName(QDir::toNativeSeparators(m_folder->filePath(QStringLiteral("config-home")))));
}

QString TestSettings::writeFile(const QByteArray& text, QFileDevice::Permissions permissions)
{
    // Placeholders of QString::arg in the name: a message must take it as it is.
    const QString path = m_folder->filePath(QStringLiteral("config %1%2"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.setPermissions(permissions);
    return path;
}

void TestSettings::fileLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("line");
    QTest::newRow("plain") << QByteArray("service-host = a.example\n") << "service-host"
                           << "a.example" << 1;
    QTest::newRow("no blanks, no last line break") << QByteArray("service-host=a.example") << "service-host"
                                                   << "a.example" << 1;
    QTest::newRow("after comments and blank lines")
        << QByteArray("# mine\n\n   # indented\n\t\nservice-host = a.example\n") << "service-host"
        << "a.example" << 5;
    QTest::newRow("CR LF and a byte order mark")
        << QByteArray("\xEF\xBB\xBFservice-host = a.example\r\nauthor-host = b.example\r\n") << "author-host"
        << "b.example" << 2;
    QTest::newRow("a # in a value is part of it")
        << QByteArray("aria2-secret = ab#cd # not a comment\n") << "aria2-secret"
        << "ab#cd # not a comment" << 1;
    QTest::newRow("an = in a value is part of it") << QByteArray("aria2-secret = a=b=\n") << "aria2-secret"
                                                   << "a=b=" << 1;
    QTest::newRow("quotes are part of it") << QByteArray("aria2-secret = \"x y\"\n") << "aria2-secret"
                                           << "\"x y\"" << 1;
    QTest::newRow("empty value") << QByteArray("aria2-rpc =\n") << "aria2-rpc"
                                 << "" << 1;
    QTest::newRow("UTF-8") << QByteArray("aria2-secret = 密码\n") << "aria2-secret"
                           << QString::fromUtf8("密码") << 1;
}

void TestSettings::fileLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, line);
    const QStringList keys{"author-host", "service-host", "aria2-rpc", "aria2-secret"};
    const app::SettingsFileValues read = app::settingsFileValues("F", QString::fromUtf8(text), keys);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QVERIFY(read.values.count(key));
    QCOMPARE(read.values.at(key).value, value);
    QCOMPARE(read.values.at(key).line, line);
}

void TestSettings::wrongLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // after "FILE:"
    const QString keys = QStringLiteral("the keys are author-host, service-host, client-checksum, "
                                        "request-timeout-ms, max-reply-bytes, aria2-rpc, aria2-secret.");
    QTest::newRow("unknown key") << QByteArray("# x\nproxy = a.example\n") << "2: unknown key; " + keys;
    QTest::newRow("'_' for '-'") << QByteArray("service_host = a.example\n")
                                 << "1: unknown key; it is written service-host.";
    QTest::newRow("a variable's name")
        << QByteArray("NORVO_SERVICE_HOST = a.example\n") << "1: unknown key; it is written service-host.";
    QTest::newRow("upper case") << QByteArray("\n\nAria2-Secret = x\n")
                                << "3: unknown key; it is written aria2-secret.";
    QTest::newRow("repeated key") << QByteArray("service-host = a.example\n\nservice-host = a.example\n")
                                  << "3: service-host is given again; it was given on line 1.";
    QTest::newRow("no =") << QByteArray("service-host a.example\n") << "1: this line is no \"key = value\".";
    QTest::newRow("no key") << QByteArray("\n = a.example\n") << "2: this line is no \"key = value\".";
    QTest::newRow("bad host") << QByteArray("service-host = a example\n")
                              << "1: service-host must be a host name or address with an optional port, like "
                                 "127.0.0.1:8080; it is \"a example\".";
    QTest::newRow("bad time limit")
        << QByteArray("\n\nrequest-timeout-ms = 30s\n")
        << "3: request-timeout-ms must be a whole number of milliseconds from 1 to "
           "3600000; it is \"30s\".";
    QTest::newRow("bad reply cap") << QByteArray("max-reply-bytes = 1\n")
                                   << "1: max-reply-bytes must be a whole number of bytes from 1024 to "
                                      "268435456; it is \"1\".";
    QTest::newRow("bad checksum")
        << QByteArray("client-checksum = 0123\n")
        << "1: client-checksum must be 32 characters of 0-9 and A-F (uppercase); it "
           "has 4 characters.";
    QTest::newRow("bad aria2 address") << QByteArray("aria2-rpc = 127.0.0.1:6800\n")
                                       << "1: aria2-rpc must be an http or https address, like "
                                          "http://127.0.0.1:6800/jsonrpc.";
    QTest::newRow("an empty host") << QByteArray("author-host =\n")
                                   << "1: author-host must be a host name or address with an optional port, "
                                      "like 127.0.0.1:8080; it is \"\".";
}

// A wrong line is a settings error that names the file and the line; the first wrong one counts.
void TestSettings::wrongLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const QString path = writeFile(text);
    const app::SettingsOrError read = app::readSettings({}, {Kind::Given, path});
    QVERIFY(!read.settings);
    QCOMPARE(read.error, path + ":" + error);
}

void TestSettings::order_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("outcome");
    const QString checksum = QLatin1String(app::DefaultClientChecksum);
    QTest::newRow("built-in")
        << QStringList{} << QByteArray()
        << QStringList{"hushwell.example", "norvo.example", checksum, "30000", "8388608", "", ""};
    QTest::newRow("file only")
        << QStringList{}
        << QByteArray("author-host = a.example\nservice-host = s.example:8080\nclient-checksum = " +
                      Checksum.toLatin1() +
                      "\nrequest-timeout-ms = 250\nmax-reply-bytes = 1024\naria2-rpc = "
                      "http://127.0.0.1:6800/jsonrpc\naria2-secret = " +
                      Secret.toLatin1() + "\n")
        << QStringList{"a.example", "s.example:8080", Checksum,
                       "250",       "1024",           "http://127.0.0.1:6800/jsonrpc",
                       Secret};
    QTest::newRow("environment over file")
        << QStringList{"NORVO_SERVICE_HOST=e.example", "NORVO_ARIA2_SECRET=from-environment"}
        << QByteArray("service-host = s.example\nauthor-host = a.example\naria2-secret = from-file\n")
        << QStringList{"a.example", "e.example", checksum, "30000", "8388608", "", "from-environment"};
    QTest::newRow("an empty variable still wins")
        << QStringList{"NORVO_ARIA2_RPC="} << QByteArray("aria2-rpc = http://127.0.0.1:6800/jsonrpc\n")
        << QStringList{"hushwell.example", "norvo.example", checksum, "30000", "8388608", "", ""};
    QTest::newRow("a bad value in the file that the environment replaces")
        << QStringList{"NORVO_REQUEST_TIMEOUT_MS=99"} << QByteArray("request-timeout-ms = never\n")
        << QStringList{"hushwell.example", "norvo.example", checksum, "99", "8388608", "", ""};
    QTest::newRow("a bad variable is named as before")
        << QStringList{"NORVO_REQUEST_TIMEOUT_MS=never"} << QByteArray("request-timeout-ms = 99\n")
        << QStringList{"error: NORVO_REQUEST_TIMEOUT_MS must be a whole number of milliseconds from 1 to "
                       "3600000; it is \"never\"."};
}

void TestSettings::order()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, outcome);
    const app::SettingsOrError read =
        app::readSettings(environmentOf(environment), {Kind::Given, writeFile(file)});
    QCOMPARE(outcomeOf(read), outcome);
}

void TestSettings::aria2Address_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("outcome"); // the address and the secret, or the error after "FILE:"
    QTest::newRow("token in the file's address")
        << QStringList{}
        << QByteArray("aria2-rpc = http://token:" + Secret.toLatin1() + "@127.0.0.1:6800/jsonrpc\n")
        << QStringList{"http://127.0.0.1:6800/jsonrpc", Secret};
    QTest::newRow("token in the variable, https")
        << QStringList{"NORVO_ARIA2_RPC=https://token:" + Secret + "@[::1]:6800/jsonrpc"} << QByteArray()
        << QStringList{"https://[::1]:6800/jsonrpc", Secret};
    QTest::newRow("a token written encoded")
        << QStringList{"NORVO_ARIA2_RPC=http://token:a%2Fb%40c%3A@127.0.0.1:6800/jsonrpc"} << QByteArray()
        << QStringList{"http://127.0.0.1:6800/jsonrpc", "a/b@c:"};
    QTest::newRow("another user is left to the address")
        << QStringList{"NORVO_ARIA2_RPC=http://me:pw@127.0.0.1:6800/jsonrpc"} << QByteArray()
        << QStringList{"http://me:pw@127.0.0.1:6800/jsonrpc", ""};
    QTest::newRow("both places, both in the file")
        << QStringList{}
        << QByteArray("aria2-secret = x\naria2-rpc = http://token:" + Secret.toLatin1() +
                      "@127.0.0.1:6800/jsonrpc\n")
        << QStringList{
               "error: aria2's secret is given twice, as the token in FILE:2: aria2-rpc and as FILE:1: "
               "aria2-secret: give it once."};
    QTest::newRow("both places, the secret in the environment")
        << QStringList{"NORVO_ARIA2_SECRET=x"}
        << QByteArray("aria2-rpc = http://token:" + Secret.toLatin1() + "@127.0.0.1:6800/jsonrpc\n")
        << QStringList{"error: aria2's secret is given twice, as the token in FILE:1: aria2-rpc and as "
                       "NORVO_ARIA2_SECRET: give it once."};
    QTest::newRow("ws") << QStringList{} << QByteArray("aria2-rpc = ws://127.0.0.1:6800/jsonrpc\n")
                        << QStringList{"error: FILE:1: aria2-rpc is a WebSocket address; this program speaks "
                                       "aria2's HTTP JSON-RPC: give its http or https address, like "
                                       "http://127.0.0.1:6800/jsonrpc."};
    QTest::newRow("wss in the variable")
        << QStringList{"NORVO_ARIA2_RPC=WSS://token:" + Secret + "@127.0.0.1:6800/jsonrpc"} << QByteArray()
        << QStringList{"error: NORVO_ARIA2_RPC is a WebSocket address; this program speaks aria2's HTTP "
                       "JSON-RPC: give its http or https address, like http://127.0.0.1:6800/jsonrpc."};
}

void TestSettings::aria2Address()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, outcome);
    const QString path = writeFile(file);
    const app::SettingsOrError read = app::readSettings(environmentOf(environment), {Kind::Given, path});
    const QStringList got = outcomeOf(read);
    QCOMPARE(read.settings ? got.mid(5) : QStringList{QString(got[0]).replace(path, "FILE")}, outcome);
}

void TestSettings::secretsNeverRepeated_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("secret");
    QTest::newRow("a secret on a line without =") << QByteArray("s3cret-Of-aria2\n") << Secret;
    QTest::newRow("a secret as a key") << QByteArray("s3cret-Of-aria2 = x\n") << Secret;
    QTest::newRow("a secret in a key that looks like none")
        << QByteArray("aria2 secret s3cret-Of-aria2 = x\n") << Secret;
    QTest::newRow("a secret repeated")
        << QByteArray("aria2-secret = s3cret-Of-aria2\naria2-secret = s3cret-Of-aria2\n") << Secret;
    QTest::newRow("a bad checksum") << QByteArray("client-checksum = 0123456789abcdef0123456789ABCDEF\n")
                                    << "0123456789abcdef";
    QTest::newRow("a password in a bad address")
        << QByteArray("aria2-rpc = ftp://token:s3cret-Of-aria2@127.0.0.1/\n") << Secret;
    QTest::newRow("a token in a WebSocket address")
        << QByteArray("aria2-rpc = ws://token:s3cret-Of-aria2@127.0.0.1/\n") << Secret;
    QTest::newRow("a token given twice")
        << QByteArray("aria2-rpc = http://token:s3cret-Of-aria2@127.0.0.1/\naria2-secret = s3cret-Of-aria2\n")
        << Secret;
}

void TestSettings::secretsNeverRepeated()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, secret);
    const app::SettingsOrError read = app::readSettings({}, {Kind::Given, writeFile(text)});
    QVERIFY(!read.settings);
    QVERIFY(!read.error.isEmpty());
    QVERIFY2(!read.error.contains(secret), qPrintable(read.error));
}

void TestSettings::whereTheFileIs_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("defaultFileThere");
    QTest::addColumn<QString>("serviceHost");
    QTest::newRow("the default file") << int(Kind::Default) << true << "default.example";
    QTest::newRow("no default file") << int(Kind::Default) << false << "norvo.example";
    QTest::newRow("a file given") << int(Kind::Given) << true << "given.example";
    QTest::newRow("none") << int(Kind::None) << true << "norvo.example";
}

void TestSettings::whereTheFileIs()
{
    QFETCH(int, kind);
    QFETCH(bool, defaultFileThere);
    QFETCH(QString, serviceHost);
    const QString defaultFile = m_folder->filePath(QStringLiteral("config-home/norvohelper-mini/config"));
    QCOMPARE(app::defaultSettingsFile(), QDir::toNativeSeparators(defaultFile));
    if (defaultFileThere) {
        QVERIFY(QDir().mkpath(QFileInfo(defaultFile).path()));
        QVERIFY(QFile::rename(writeFile("service-host = default.example\n"), defaultFile));
    }
    const QString given = writeFile("service-host = given.example\n");
    const app::SettingsOrError read =
        app::readSettings({}, {static_cast<Kind>(kind), kind == int(Kind::Given) ? given : QString()});
    QVERIFY2(read.settings, qPrintable(read.error));
    QCOMPARE(read.settings->ServiceHost, serviceHost);
}

void TestSettings::fileThatCannotBeRead_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error"); // after "FILE: "; %1 the platform's reason
    QTest::newRow("a given file that is missing")
        << "missing" << int(Kind::Given) << "the settings file cannot be read: %1.";
    QTest::newRow("a given folder") << "." << int(Kind::Given)
                                    << "the settings file cannot be read: it is a folder.";
    QTest::newRow("a default file that is a folder")
        << "config-home/norvohelper-mini/config" << int(Kind::Default)
        << "the settings file cannot be read: it is a folder.";
    QTest::newRow("a given file of 65 KiB")
        << "large" << int(Kind::Given) << "the settings file is larger than 64 KiB.";
}

void TestSettings::fileThatCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, error);
    const QString path = QDir::cleanPath(m_folder->filePath(name));
    if (name == QLatin1String("large"))
        QVERIFY(QFile::rename(writeFile(QByteArray(65 * 1024, '#')), path));
    QDir().mkpath(kind == int(Kind::Default) ? path : m_folder->path());
    QFile file(path);
    if (error.contains(QLatin1String("%1")))
        error = error.arg(file.open(QIODevice::ReadOnly) ? QString() : file.errorString());
    const app::SettingsOrError read = app::readSettings({}, {static_cast<Kind>(kind), path});
    QVERIFY(!read.settings);
    // The default file is named as the platform writes paths; a given one as it was given.
    QCOMPARE(read.error, (kind == int(Kind::Default) ? QDir::toNativeSeparators(path) : path) + ": " + error);
}

// Windows keeps who may read a file in its access list, which the settings do not read.
#ifdef Q_OS_WIN
constexpr bool ReadBitsTell = false;
#else
constexpr bool ReadBitsTell = true;
#endif

void TestSettings::secretInAFileOthersCanRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("warned");
    const int mine = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const int shared = mine | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QTest::newRow("0644 with aria2-secret") << QByteArray("aria2-secret = x\n") << shared << true;
    QTest::newRow("0640 with aria2-secret")
        << QByteArray("aria2-secret = x\n") << (mine | QFileDevice::ReadGroup) << true;
    QTest::newRow("0604 with aria2-secret")
        << QByteArray("aria2-secret = x\n") << (mine | QFileDevice::ReadOther) << true;
    QTest::newRow("0644 with a token in the address")
        << QByteArray("aria2-rpc = http://token:x@127.0.0.1:6800/jsonrpc\n") << shared << true;
    QTest::newRow("0644 with a secret and a wrong value")
        << QByteArray("aria2-secret = x\nmax-reply-bytes = 1\n") << shared << true;
    QTest::newRow("0600 with aria2-secret") << QByteArray("aria2-secret = x\n") << mine << false;
    QTest::newRow("0644 without a secret")
        << QByteArray("aria2-rpc = http://127.0.0.1:6800/jsonrpc\n") << shared << false;
}

// Others may read the file that holds aria2's secret: one warning, whatever the outcome, and the
// secret not in it.
void TestSettings::secretInAFileOthersCanRead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, permissions);
    QFETCH(bool, warned);
    const QString path = writeFile(text, QFileDevice::Permissions(permissions));
    const app::SettingsOrError read = app::readSettings({}, {Kind::Given, path});
    const QString warning =
        QStringLiteral("%1: others can read this file, and it holds aria2's secret; make it "
                       "yours alone: chmod 600 %1")
            .arg(path);
    QCOMPARE(read.warnings, warned && ReadBitsTell ? QStringList{warning} : QStringList{});
}

void TestSettings::theExampleFile_data()
{
    QTest::addColumn<QStringList>("uncommented"); // keys whose example line is made a setting
    QTest::addColumn<QStringList>("outcome");
    const QString checksum = QLatin1String(app::DefaultClientChecksum);
    const QStringList builtIn{"hushwell.example", "norvo.example", checksum, "30000", "8388608", "", ""};
    QTest::newRow("as it is shipped") << QStringList{} << builtIn;
    QTest::newRow("its values are the built-in ones")
        << QStringList{"service-host", "author-host", "client-checksum", "request-timeout-ms",
                       "max-reply-bytes"}
        << builtIn;
    QStringList withAria2 = builtIn;
    withAria2[5] = QStringLiteral("http://127.0.0.1:6800/jsonrpc");
    withAria2[6] = QStringLiteral("s3cret");
    QTest::newRow("aria2 with its secret")
        << QStringList{"aria2-rpc = http://127.0.0.1", "aria2-secret"} << withAria2;
    QTest::newRow("aria2 with its token") << QStringList{"aria2-rpc = http://token"} << withAria2;
}

// The example the package ships reads as a settings file, and says what it does.
void TestSettings::theExampleFile()
{
    QFETCH(QStringList, uncommented);
    QFETCH(QStringList, outcome);
    QFile example(QStringLiteral(NORVO_CONFIG_EXAMPLE));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArrayList lines = example.readAll().split('\n');
    int made = 0;
    for (QByteArray& line : lines)
        for (const QString& start : uncommented)
            if (line.startsWith("# " + start.toUtf8())) {
                line = line.mid(2);
                ++made;
            }
    QCOMPARE(made, uncommented.size());
    const app::SettingsOrError read = app::readSettings({}, {Kind::Given, writeFile(lines.join('\n'))});
    QCOMPARE(outcomeOf(read), outcome);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
