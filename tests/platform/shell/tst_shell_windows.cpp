/*
 * Starts real programs through Shell and checks what reaches them. A small recording program is
 * copied to a temporary folder and told through the environment where to write. The tests that
 * expect a start then look there for a record named after the process id Shell returned. Browser
 * lines are tested by making that same program the desktop's http handler for the length of a
 * test. Lines that must not start anything are expected to give 0.
 */
#include "platform/shell/Shell.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// The stand-in, copied into a folder whose name holds a blank, and the folder its records go to.
class StandIn {
public:
    // Both paths are built from m_dir, so m_dir has to stay declared before them: members are
    // initialised in declaration order. The blank in the folder name makes a command line that
    // loses its quotes break at "a".
    StandIn()
        : m_path(m_dir.filePath(QStringLiteral("a folder/stand-in.exe")))
        , m_records(m_dir.filePath(QStringLiteral("records")))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("a folder"));
        QDir(m_dir.path()).mkpath(QStringLiteral("records"));
        QFile::copy(QStringLiteral(SHELL_STAND_IN), m_path);
        // The variable belongs to the whole test process, so the StandIn built last decides where
        // records go. Build it before calling Shell.
        qputenv("SHELL_STAND_IN_RECORDS", m_records.path().toUtf8());
    }

    QString nativePath() const { return QDir::toNativeSeparators(m_path); }
    // Records are named by process id, so only names that begin with a digit count as starts.
    QStringList starts() const { return m_records.entryList({QStringLiteral("[0-9]*")}, QDir::Files); }

    QJsonObject record(qint64 pid) const
    {
        QFile file(m_records.filePath(QString::number(pid)));
        // A missing or unreadable record gives an empty object, whose values are undefined and so
        // compare unequal to any expected number.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

    // The record of the one start, once it has been written.
    QJsonObject onlyRecord(qint64 pid) const
    {
        if (!QTest::qWaitFor([this] { return !starts().isEmpty(); }, support::Patience))
            return {};
        // The whole list is compared, so a second start, or a record under another process id,
        // also gives the empty object and fails the caller's comparison.
        return starts() == QStringList{QString::number(pid)} ? record(pid) : QJsonObject();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QDir m_records;
};

// While it lives, the desktop opens http addresses with `command` (%1 the address); the prefix's
// own handler is back when it goes.
class HttpHandler {
public:
    // "Default" is the name by which QSettings reaches a registry key's unnamed value. The old
    // command is read in the initialiser, before the body overwrites it, which needs m_key
    // declared ahead of m_previous.
    explicit HttpHandler(const QString& command)
        : m_key(QStringLiteral("HKEY_CLASSES_ROOT\\http\\shell\\open\\command"), QSettings::NativeFormat)
        , m_previous(m_key.value(QStringLiteral("Default")))
    {
        m_key.setValue(QStringLiteral("Default"), command);
        // Writes the change out at once, because the desktop looks the handler up in the registry
        // and not in this object.
        m_key.sync();
    }
    ~HttpHandler()
    {
        m_key.setValue(QStringLiteral("Default"), m_previous);
        m_key.sync();
    }

private:
    QSettings m_key;
    const QVariant m_previous;
};

// Left without quotes although the path holds blanks, so Shell must find the end of the program
// name itself.
const QString BrowserProgram = QStringLiteral(R"(C:\Program Files\Internet Explorer\IEXPLORE.exe)");

} // namespace

class TestShellWindows : public QObject {
    Q_OBJECT

private slots:
    void showStateReachesTheProgram_data();
    void showStateReachesTheProgram();
    void parametersReachTheProgramAsWritten();
    void browserLineOpensTheDefaultBrowser();
    void browserLineWithoutOneWebAddressStartsNothing_data();
    void browserLineWithoutOneWebAddressStartsNothing();
    void unstartableLinesGiveZero_data();
    void unstartableLinesGiveZero();
};

void TestShellWindows::showStateReachesTheProgram_data()
{
    QTest::addColumn<int>("showState");
    QTest::newRow("minimized, as the window opens its author's page") << SW_SHOWMINIMIZED;
    QTest::newRow("normal") << 1;
    QTest::newRow("minimized, not activated") << 7;
}

void TestShellWindows::showStateReachesTheProgram()
{
    QFETCH(int, showState);
    const StandIn standIn;

    const qint64 pid = Shell('"' + standIn.nativePath() + QStringLiteral("\" x"), showState);

    QVERIFY(pid > 0);
    QCOMPARE(standIn.onlyRecord(pid).value(QStringLiteral("show")), QJsonValue(showState));
}

void TestShellWindows::parametersReachTheProgramAsWritten()
{
    const StandIn standIn;
    const QString parameters = QStringLiteral(R"("a b" c\"d "" e\\ f)");

    const qint64 pid =
        Shell('"' + standIn.nativePath() + QStringLiteral("\"  ") + parameters, SW_SHOWMINIMIZED);

    QVERIFY(pid > 0);
    const QJsonObject record = standIn.onlyRecord(pid);
    // Compares the raw text as well as the split arguments: a line that was taken apart and quoted
    // anew could still split the same way.
    QVERIFY(record.value(QStringLiteral("commandLine")).toString().endsWith(' ' + parameters));
    QCOMPARE(record.value(QStringLiteral("arguments")).toArray(),
             QJsonArray::fromStringList({"a b", "c\"d", "", R"(e\\)", "f"}));
}

void TestShellWindows::browserLineOpensTheDefaultBrowser()
{
    const StandIn standIn;
    // Declared after standIn, so the old handler is restored before the program's folder is
    // removed.
    const HttpHandler handler('"' + standIn.nativePath() + QStringLiteral("\" \"%1\""));

    const qint64 pid = Shell(BrowserProgram + QStringLiteral(" http://127.0.0.1:9/author"), SW_SHOWMINIMIZED);

    QVERIFY(pid > 0);
    const QJsonObject record = standIn.onlyRecord(pid);
    // The handler's "%1" must arrive as the bare address, and as the only argument. The browser's
    // own path must not be passed along.
    QCOMPARE(record.value(QStringLiteral("arguments")).toArray(),
             QJsonArray::fromStringList({"http://127.0.0.1:9/author"}));
    QCOMPARE(record.value(QStringLiteral("show")), QJsonValue(SW_SHOWMINIMIZED));
}

void TestShellWindows::browserLineWithoutOneWebAddressStartsNothing_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::newRow("no address") << "";
    QTest::newRow("two addresses") << "http://127.0.0.1:9/a http://127.0.0.1:9/b";
    QTest::newRow("a local file") << "file:///C:/windows/win.ini";
}

void TestShellWindows::browserLineWithoutOneWebAddressStartsNothing()
{
    QFETCH(QString, arguments);
    const StandIn standIn;
    const HttpHandler handler('"' + standIn.nativePath() + QStringLiteral("\" \"%1\""));

    QCOMPARE(Shell(BrowserProgram + ' ' + arguments, SW_SHOWMINIMIZED), 0);
    QCOMPARE(standIn.starts(), QStringList{});
}

void TestShellWindows::unstartableLinesGiveZero_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    // The line begins with blanks, so the part before the first blank, where the program would
    // stand, is empty.
    QTest::newRow("blank program") << "  x";
    QTest::newRow("no such program") << "norvo-no-such-program-here.exe x";
    QTest::newRow("no such path") << R"("C:\no such folder\program.exe" x)";
}

void TestShellWindows::unstartableLinesGiveZero()
{
    QFETCH(QString, line);
    QCOMPARE(Shell(line, SW_SHOWMINIMIZED), 0);
}

QTEST_GUILESS_MAIN(TestShellWindows)
#include "tst_shell_windows.moc"
