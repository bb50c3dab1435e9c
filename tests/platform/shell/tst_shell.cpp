/*
 * Checks how a command line is split and what Shell starts from it. The first two tests compare
 * pure string results. The others call Shell, which gives the new process's id, or 0 when nothing
 * was started. To see a start, they put a small recording script where Shell will find it, either
 * by its path or as xdg-open on PATH, and wait for a record named by the id Shell returned. That
 * ties the record to this very start and shows the arguments as the program received them.
 */
#include "platform/shell/CommandLine.h"
#include "platform/shell/Shell.h"
#include "tests/support/PathGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// The path has blanks but no quotes, so plain splitting breaks it into three items, as a row below
// shows; Shell still has to recognise the browser in it.
const QString BrowserLine =
    QStringLiteral(R"(C:\Program Files\Internet Explorer\IEXPLORE.exe http://author.example)");

// A program that records each start as a file named by its process id: its arguments, each ended
// by a NUL.
class RecordingProgram {
public:
    explicit RecordingProgram(const QString& name)
        : m_path(m_dir.filePath(name))
    {
        QFile script(m_path);
        script.open(QIODevice::WriteOnly);
        const QString records = m_dir.filePath(QStringLiteral("records"));
        QDir().mkpath(records);
        // $$ is the id of the shell running the script, the same process that Shell started. The
        // record is written as .part and then renamed, so a file named by the bare id is complete.
        // mv is called by its full path, so it does not depend on PATH, which the tests change.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\000' \"$@\" > '%1'/$$.part\n"
                                    "/bin/mv '%1'/$$.part '%1'/$$\n")
                         .arg(records)
                         .toUtf8());
        // Without the execute bit the script could not be started. The file is closed when the
        // constructor ends, so its text is fully written before a test can run it.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_records.setPath(records);
    }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    // A record still named .part matches this pattern too, but it differs from the bare id the
    // tests wait for, so they go on polling until the rename.
    QStringList starts() const { return m_records.entryList({QStringLiteral("[0-9]*")}, QDir::Files); }

    QStringList arguments(qint64 pid) const
    {
        QFile record(m_records.filePath(QString::number(pid)));
        // The marker makes a missing record differ from a start with unexpected arguments.
        if (!record.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no record>")};
        // Splitting at NUL keeps blanks and empty arguments: "a", NUL, NUL, "e", NUL gives "a",
        // "", "e" and one empty rest, which is then dropped.
        QStringList arguments = QString::fromUtf8(record.readAll()).split(QChar(0));
        arguments.removeLast(); // after the last terminator
        return arguments;
    }

private:
    // Must stay declared before m_path, whose initialiser asks it for a file path; members are
    // initialised in declaration order.
    QTemporaryDir m_dir;
    QString m_path;
    QDir m_records;
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void splitsAsTheRuntimeDoes_data();
    void splitsAsTheRuntimeDoes();
    void parametersStayAsWritten_data();
    void parametersStayAsWritten();
    void browserLineOpensTheDefaultBrowser_data();
    void browserLineOpensTheDefaultBrowser();
    void browserLineWithoutOneWebAddressStartsNothing_data();
    void browserLineWithoutOneWebAddressStartsNothing();
    void missingOpenerStartsNothing();
    void quotedProgramGetsItsArguments();
    void unstartableLinesGiveZero_data();
    void unstartableLinesGiveZero();
};

void TestShell::splitsAsTheRuntimeDoes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty") << "" << QStringList{};
    // A run of blanks counts as one separator, and the blank at the end adds no empty item.
    QTest::newRow("blanks and tabs split") << "p  a\tb " << QStringList{"p", "a", "b"};
    QTest::newRow("unquoted path splits at its blanks")
        << BrowserLine
        << QStringList{R"(C:\Program)", R"(Files\Internet)", R"(Explorer\IEXPLORE.exe)",
                       "http://author.example"};
    // In the program's name a backslash does not escape a quote: the one before the closing quote
    // is kept and the name ends there. In an argument the same pair would give a literal quote.
    QTest::newRow("quoted program keeps blanks and backslashes")
        << R"("C:\a b\p.exe\" x)" << QStringList{R"(C:\a b\p.exe\)", "x"};
    // Quotes may open in the middle of an item: c"d e"f is one item, cd ef.
    QTest::newRow("quotes group and vanish") << R"(p "a b" c"d e"f)" << QStringList{"p", "a b", "cd ef"};
    QTest::newRow("empty quoted argument") << R"(p "" x)" << QStringList{"p", "", "x"};
    QTest::newRow("doubled quote inside quotes") << R"(p "a""b" c)" << QStringList{"p", R"(a"b)", "c"};
    QTest::newRow("backslashes not before a quote")
        << R"(p a\\b\ c\)" << QStringList{"p", R"(a\\b\)", R"(c\)"};
    // Before a quote, each pair of backslashes gives one, and an odd one left over makes the quote
    // literal: three and a quote give one backslash and a quote.
    QTest::newRow("odd backslashes escape the quote")
        << R"(p a\"b \\\"c)" << QStringList{"p", R"(a"b)", R"(\"c)"};
    // With an even number the quote keeps its grouping role: two backslashes give one, and the
    // quote then closes the first item and opens a group in the last.
    QTest::newRow("even backslashes then a grouping quote")
        << R"(p "a\\" b \\"c d")" << QStringList{"p", R"(a\)", "b", R"(\c d)"};
    QTest::newRow("unclosed quote runs to the end") << R"(p "a b)" << QStringList{"p", "a b"};
    QTest::newRow("unclosed quoted program") << R"("p a)" << QStringList{"p a"};
}

void TestShell::splitsAsTheRuntimeDoes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QCOMPARE(splitCommandLine(line), items);
}

// What Windows's shell is given: the program, and the rest for the program's own runtime to split.
void TestShell::parametersStayAsWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("no parameters") << "p"
                                   << "p"
                                   << "";
    // Only the program's name is taken off. Quotes and backslashes in the rest must survive, or
    // the program's own runtime would split it differently.
    QTest::newRow("blanks before them go, inside and after them stay") << "p \t \"a  b\" \\\"c\"\"  "
                                                                       << "p"
                                                                       << "\"a  b\" \\\"c\"\"  ";
    QTest::newRow("quoted program") << R"("C:\a b\p.exe" x "" y)"
                                    << R"(C:\a b\p.exe)"
                                    << R"(x "" y)";
}

void TestShell::parametersStayAsWritten()
{
    QFETCH(QString, line);
    QFETCH(QString, program);
    QFETCH(QString, parameters);
    // The two halves are treated differently: the program comes without its quotes, the parameters
    // with theirs.
    const ProgramAndParameters split = splitProgram(line);
    QCOMPARE(split.program, program);
    QCOMPARE(split.parameters, parameters);
}

void TestShell::browserLineOpensTheDefaultBrowser_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("address");
    QTest::newRow("the window's line") << BrowserLine << "http://author.example";
    QTest::newRow("quoted path, lower case")
        << R"("C:\Program Files\Internet Explorer\iexplore.exe" https://author.example/a?b=1&c=2)"
        << "https://author.example/a?b=1&c=2";
    // Neither the folder, the extension nor the letter case is needed to recognise the browser.
    QTest::newRow("bare name without extension") << "IExplore  http://127.0.0.1:8080/"
                                                 << "http://127.0.0.1:8080/";
}

void TestShell::browserLineOpensTheDefaultBrowser()
{
    QFETCH(QString, line);
    QFETCH(QString, address);
    const RecordingProgram opener(QStringLiteral("xdg-open"));
    // Must be in place before Shell is called. Its folder goes first on PATH, so the script is
    // found ahead of an installed xdg-open.
    const PathGuard path(opener.folder(), PathGuard::Mode::Prepend);

    const qint64 pid = Shell(line, SW_SHOWMINIMIZED);

    QVERIFY(pid > 0);
    // The script may still be running when Shell returns, so the list is polled for up to 20
    // seconds. Comparing the whole list also rules out a second start.
    QTRY_COMPARE_WITH_TIMEOUT(opener.starts(), QStringList{QString::number(pid)}, 20000);
    QCOMPARE(opener.arguments(pid), QStringList{address});
}

void TestShell::browserLineWithoutOneWebAddressStartsNothing_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::newRow("no address") << "";
    QTest::newRow("two addresses") << "http://a.example http://b.example";
    QTest::newRow("a local file") << "file:///etc/passwd";
    // Passed on, this would be read as an option by the opener and not as an address.
    QTest::newRow("an option of the opener") << "--help";
    QTest::newRow("no host") << "http://";
}

void TestShell::browserLineWithoutOneWebAddressStartsNothing()
{
    QFETCH(QString, arguments);
    const RecordingProgram opener(QStringLiteral("xdg-open"));
    const PathGuard path(opener.folder(), PathGuard::Mode::Prepend);

    // The raw string ends in a blank, which keeps the row's arguments apart from the browser's
    // path.
    QCOMPARE(Shell(R"(C:\Program Files\Internet Explorer\IEXPLORE.exe )" + arguments, SW_SHOWMINIMIZED), 0);
    QCOMPARE(opener.starts(), QStringList{});
}

void TestShell::missingOpenerStartsNothing()
{
    const QTemporaryDir empty;
    // PATH holds nothing but an empty folder, so an xdg-open installed on the machine cannot be
    // found.
    const PathGuard path(empty.path(), PathGuard::Mode::Only);
    QCOMPARE(Shell(BrowserLine, SW_SHOWMINIMIZED), 0);
}

void TestShell::quotedProgramGetsItsArguments()
{
    // The blank in the name makes the quotes around the path necessary.
    const RecordingProgram program(QStringLiteral("my program"));

    const qint64 pid =
        Shell(QStringLiteral("\"%1\" \"a b\" c\\\"d \"\" e").arg(program.path()), SW_SHOWMINIMIZED);

    QVERIFY(pid > 0);
    QTRY_COMPARE_WITH_TIMEOUT(program.starts(), QStringList{QString::number(pid)}, 20000);
    // The extra parentheses keep the macro from taking the commas in the braces as its own
    // argument separators.
    QCOMPARE(program.arguments(pid), (QStringList{"a b", "c\"d", "", "e"}));
}

void TestShell::unstartableLinesGiveZero_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    // The leading blanks leave the program's name empty; x must not move up and be started in its
    // place.
    QTest::newRow("blank program") << "  x";
    QTest::newRow("no such program") << "norvo-no-such-program-here x";
    QTest::newRow("no such path") << R"(C:\Windows\notepad.exe x)";
    // The file exists but has no execute permission, so finding it is not enough to return an id.
    QTest::newRow("not executable") << "/etc/passwd x";
}

void TestShell::unstartableLinesGiveZero()
{
    QFETCH(QString, line);
    QCOMPARE(Shell(line, SW_SHOWMINIMIZED), 0);
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
