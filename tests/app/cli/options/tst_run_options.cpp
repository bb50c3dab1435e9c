/*
 * Checks app::parseRunOptions against tables of command lines, along with the help, version and
 * usage error texts built around it. Qt Test runs each _data slot first, then calls the slot of
 * the same name without that suffix once per row, and QFETCH finds a column by its name and type.
 * The tables hold just the arguments after the program name, and the test bodies put that name in
 * front. The parser returns an optional: empty for the program name alone, otherwise a value whose
 * mode and error tell lookups, help, version and usage errors apart.
 */
#include "app/cli/options/CommandLineLookup.h"
#include "app/cli/options/RunOptions.h"
#include "tests/support/Messages.h"

#include <QtTest>

using app::RunOptions;
using Mode = RunOptions::Mode;
using Format = RunOptions::Format;

// Table columns of these enums go through Qt's meta-type system. The macro specializes a template
// in the global namespace, so it stays at global scope and ahead of the first addColumn that uses
// the type.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Format)

class TestRunOptions : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void noArgumentsIsTheWindow();
    void timeoutAndSettingsFile_data();
    void timeoutAndSettingsFile();
    void usageError_data();
    void usageError();
    void helpAndVersion();
    void jobs_data();
    void jobs();
};

// Values are streamed in the order the columns are added, and Qt Test checks their types only at
// run time. In the help and version rows the last three values are fillers, because parse()
// returns before comparing them.
void TestRunOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("batchFiles");
    QTest::addColumn<Format>("format");
    const QStringList none;
    QTest::newRow("-h") << QStringList{"-h"} << Mode::Help << none << none << Format::Addresses;
    QTest::newRow("--help") << QStringList{"--help"} << Mode::Help << none << none << Format::Addresses;
    // Help wins over a complete lookup even when it comes last.
    QTest::newRow("help before a lookup")
        << QStringList{"--get", "L", "--help"} << Mode::Help << none << none << Format::Addresses;
    QTest::newRow("-V") << QStringList{"-V"} << Mode::Version << none << none << Format::Addresses;
    QTest::newRow("--version") << QStringList{"--version"} << Mode::Version << none << none
                               << Format::Addresses;
    QTest::newRow("a bare link, as curl and wget take it")
        << QStringList{"http://x/file/a"} << Mode::Lookup << QStringList{"http://x/file/a"} << none
        << Format::Addresses;
    QTest::newRow("--aria2") << QStringList{"L1", "--aria2"} << Mode::Lookup << QStringList{"L1"} << none
                             << Format::Aria2;
    QTest::newRow("one link") << QStringList{"--get", "L1"} << Mode::Lookup << QStringList{"L1"} << none
                              << Format::Addresses;
    QTest::newRow("links in order, -g") << QStringList{"-g", "L2", "L1", "L3"} << Mode::Lookup
                                        << QStringList{"L2", "L1", "L3"} << none << Format::Addresses;
    // -g is a flag and does not consume the argument after it. Links are gathered from both sides
    // of it in the order typed, here L1 then L2.
    QTest::newRow("links around the flag") << QStringList{"L1", "-g", "L2"} << Mode::Lookup
                                           << QStringList{"L1", "L2"} << none << Format::Addresses;
    QTest::newRow("--json") << QStringList{"--get", "L1", "--json"} << Mode::Lookup << QStringList{"L1"}
                            << none << Format::Json;
    QTest::newRow("--labels") << QStringList{"--labels", "-g", "L1"} << Mode::Lookup << QStringList{"L1"}
                              << none << Format::Labels;
    QTest::newRow("a batch file alone") << QStringList{"-a", "links.txt"} << Mode::Lookup << none
                                        << QStringList{"links.txt"} << Format::Addresses;
    // The lone dash is taken as the value of --batch-file, not as a link or an option, and reaches
    // batchFiles unchanged.
    QTest::newRow("standard input and links")
        << QStringList{"--batch-file", "-", "--get", "L1", "--json"} << Mode::Lookup << QStringList{"L1"}
        << QStringList{"-"} << Format::Json;
    // The short and long spellings add to one list, so a repeated option extends it instead of
    // replacing the earlier file.
    QTest::newRow("two batch files") << QStringList{"-a", "one", "--batch-file=two"} << Mode::Lookup << none
                                     << QStringList{"one", "two"} << Format::Addresses;
    // A link is kept exactly as typed: a single space is neither trimmed nor refused at this
    // stage.
    QTest::newRow("a link that looks like nothing")
        << QStringList{"-g", " "} << Mode::Lookup << QStringList{" "} << none << Format::Addresses;
}

void TestRunOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QStringList, links);
    QFETCH(QStringList, batchFiles);
    QFETCH(Format, format);
    const auto parsed = app::parseRunOptions(QStringList{"norvohelper-mini"} + arguments);
    // QVERIFY leaves the slot on failure, so the dereferences below never meet an empty optional.
    QVERIFY(parsed);
    QCOMPARE(parsed->mode, mode);
    // Compared ahead of the early return, so help and version must also come back without an
    // error.
    QCOMPARE(parsed->error, QString());
    if (mode != Mode::Lookup)
        return;
    QCOMPARE(parsed->links, links);
    QCOMPARE(parsed->batchFiles, batchFiles);
    QCOMPARE(parsed->format, format);
}

void TestRunOptions::noArgumentsIsTheWindow()
{
    // An empty result is distinct from a usage error: --json alone also names no link, yet it
    // yields a value with Mode::UsageError.
    QVERIFY(!app::parseRunOptions({QStringLiteral("norvohelper-mini")}));
}

void TestRunOptions::timeoutAndSettingsFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("timeoutMs"); // 0: none given
    // Carried as an int, which spares this enum a meta-type declaration.
    QTest::addColumn<int>("kind");      // app::SettingsFile::Kind
    QTest::addColumn<QString>("path");
    const int standard = int(app::SettingsFile::Kind::Default);
    QTest::newRow("neither") << QStringList{"L"} << 0 << standard << "";
    // The upper bound is inclusive: 3600 seconds become 3600000 ms, while 3600.001 is a usage
    // error.
    QTest::newRow("whole seconds") << QStringList{"L", "--timeout", "3600"} << 3600000 << standard << "";
    QTest::newRow("decimals") << QStringList{"L", "--timeout=2.5"} << 2500 << standard << "";
    QTest::newRow("a millisecond") << QStringList{"L", "--timeout", "0.001"} << 1 << standard << "";
    QTest::newRow("no whole part") << QStringList{"L", "--timeout", ".25"} << 250 << standard << "";
    // Digits on one side of the point are enough, as here and in .25; a point alone is refused in
    // usageError_data().
    QTest::newRow("a point, no fraction") << QStringList{"L", "--timeout", "7."} << 7000 << standard << "";
    QTest::newRow("leading zeros") << QStringList{"L", "--timeout", "007"} << 7000 << standard << "";
    QTest::newRow("--config") << QStringList{"--config", "/etc/n.conf", "L"} << 0
                              << int(app::SettingsFile::Kind::Given) << "/etc/n.conf";
    QTest::newRow("--no-config") << QStringList{"L", "--no-config", "--timeout", "1"} << 1000
                                 << int(app::SettingsFile::Kind::None) << "";
}

void TestRunOptions::timeoutAndSettingsFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, timeoutMs);
    QFETCH(int, kind);
    QFETCH(QString, path);
    const auto parsed = app::parseRunOptions(QStringList{"norvohelper-mini"} + arguments);
    QVERIFY(parsed);
    QCOMPARE(parsed->error, QString());
    // Zero can stand for an absent timeout because the smallest accepted value, 0.001 seconds, is
    // already 1 ms. The conditional gives an optional on both branches, so an unset timeout is
    // compared as unset and not as 0.
    QCOMPARE(parsed->requestTimeoutMs, timeoutMs ? std::optional<int>(timeoutMs) : std::nullopt);
    QCOMPARE(int(parsed->settingsFile.kind), kind);
    QCOMPARE(parsed->settingsFile.path, path);
}

void TestRunOptions::usageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("--get without a link") << QStringList{"--get"} << "--get needs at least one link";
    const QString nothing = QStringLiteral("nothing to look up: give a LINK or --batch-file");
    QTest::newRow("--json alone") << QStringList{"--json"} << nothing;
    QTest::newRow("--labels alone") << QStringList{"--labels"} << nothing;
    // Lower-case -v is --verbose and only modifies a lookup; the version is upper-case -V.
    QTest::newRow("-v alone is no version") << QStringList{"-v"} << nothing;
    const QString formats = QStringLiteral("--json, --labels and --aria2 cannot be combined");
    QTest::newRow("--json and --labels") << QStringList{"-g", "L", "--json", "--labels"} << formats;
    QTest::newRow("--aria2 and --json") << QStringList{"L", "--aria2", "--json"} << formats;
    QTest::newRow("-v and -q") << QStringList{"L", "-v", "-q"} << "--verbose and --quiet cannot be combined";
    // The name is quoted without its dashes, unlike -a and --get in the last two rows.
    QTest::newRow("unknown option") << QStringList{"--get", "L", "--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("--jobs alone") << QStringList{"--jobs", "2"} << nothing;
    // 0 and 5 sit just outside the range. -1 is read as the option's value, so it gets the range
    // message and not one about an unknown option. 02 is refused although 2 is in range, whereas
    // --timeout accepts 007.
    for (const char* jobs : {"0", "5", "-1", "two", "02", ""})
        QTest::addRow("--jobs %s", jobs)
            << QStringList{"-g", "L", "--jobs", jobs} << "--jobs takes a number from 1 to 4";
    for (const char* retries : {"6", "-1", "two"})
        QTest::addRow("--retries %s", retries)
            << QStringList{"L", "--retries", retries} << "--retries takes a number from 0 to 5";
    // 0.0009 seconds is 0.9 ms and is not rounded up to the 1 ms minimum; 3600.001 is one
    // millisecond too many. +2 and 1e2 would be in range as numbers (2 and 100 seconds), so it is
    // their spelling that is refused: only digits and one point are accepted.
    for (const char* seconds :
         {"0", "0.0009", "3600.001", "-2", "+2", "1e2", "2s", "1,5", " 1", "inf", "nan", "."})
        QTest::addRow("--timeout \"%s\"", seconds)
            << QStringList{"L", "--timeout", seconds}
            << "--timeout takes a number of seconds from 0.001 to 3600, like 2.5";
    QTest::newRow("--config and --no-config")
        << QStringList{"L", "--no-config", "--config", "f"} << "--config and --no-config cannot be combined";
    // An empty value after the equals sign gets this message, not the one for a missing value that
    // -a gives below.
    QTest::newRow("--config without a name")
        << QStringList{"L", "--config="} << "--config needs the settings file's name";
    QTest::newRow("-a without its file") << QStringList{"-a"} << "Missing value after '-a'.";
    QTest::newRow("a value for a flag") << QStringList{"--get=L"} << "Unexpected value after '--get'.";
}

void TestRunOptions::usageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const auto parsed = app::parseRunOptions(QStringList{"norvohelper-mini"} + arguments);
    QVERIFY(parsed);
    QCOMPARE(parsed->mode, Mode::UsageError);
    QCOMPARE(parsed->error, error);

    QString written;
    QTextStream err(&written);
    // The stream writes into a string, so the message can be compared to the character. The return
    // value is 2 for every row.
    QCOMPARE(app::reportUsageError(err, parsed->error), 2);
    // Passing both texts to one arg() call replaces the two markers in a single pass, so a percent
    // marker inside the error would stay as it is.
    QCOMPARE(written, QStringLiteral("norvohelper-mini: %1\n%2\n").arg(error, expected::TryHelp));
}

void TestRunOptions::helpAndVersion()
{
    QCOMPARE(app::versionText(),
             QStringLiteral("norvohelper-mini 3.1 (3.1.0.0)\n"
                            "Copyright (c) 2026 Talvenor. Licensed under the MIT License."));
    // Split into lines so that filter() counts lines: an option mentioned on a second line makes
    // the count 2 and fails. The spaces around --no-config in the list limit its match to text set
    // off that way.
    const QStringList help = app::helpText().split(u'\n');
    QCOMPARE(help.first(), QStringLiteral("Usage: norvohelper-mini [options] [LINK...]"));
    for (const char* option : {"-h, --help", "-V, --version", "-v, --verbose", "-q, --quiet", "-g, --get",
                               "-a, --batch-file <FILE>", "--json", "--labels", "--aria2", "-j, --jobs <N>",
                               "--timeout <SECONDS>", "--config <FILE>", "  --no-config "})
        QVERIFY2(help.filter(QLatin1String(option)).size() == 1, option);
    // What a script needs besides the options: the settings' variables and the exit statuses.
    for (const char* variable :
         {"NORVO_SERVICE_HOST", "NORVO_AUTHOR_HOST", "NORVO_CLIENT_CHECKSUM", "NORVO_REQUEST_TIMEOUT_MS",
          "NORVO_MAX_REPLY_BYTES", "NORVO_ARIA2_RPC", "NORVO_ARIA2_SECRET"})
        QVERIFY2(
            help.filter(QRegularExpression(QStringLiteral("^  %1 ").arg(QLatin1String(variable)))).size() ==
                1,
            variable);
    // Where the settings file is and its keys.
    const QString text = app::helpText();
    QVERIFY(text.contains(QStringLiteral("$XDG_CONFIG_HOME/norvohelper-mini/config")));
    for (const char* key : {"author-host", "service-host", "client-checksum", "request-timeout-ms",
                            "max-reply-bytes", "aria2-rpc", "aria2-secret"})
        QVERIFY2(text.contains(QLatin1String(key)), key);
    // On a list, indexOf looks for a whole line equal to the heading and gives -1 if there is
    // none. The check for more than 0 also rules out the first line, which is the usage line.
    const qsizetype statuses = help.indexOf(QStringLiteral("Exit status:"));
    QVERIFY(statuses > 0);
    // Only lines from the heading onward are searched, and a status must have two spaces on either
    // side, so other numbers in the help are not counted.
    for (int status = 0; status <= 5; ++status)
        QVERIFY(help.mid(statuses).filter(QRegularExpression(QStringLiteral("^  %1  ").arg(status))).size() ==
                1);
}

void TestRunOptions::jobs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("jobs");
    QTest::newRow("one by default") << QStringList{"-g", "L"} << 1;
    QTest::newRow("--jobs 4") << QStringList{"-g", "L", "--jobs", "4"} << 4;
    // The number may be attached to the short option: -j2 is a value of 2, not two bundled flags.
    QTest::newRow("-j2") << QStringList{"-j2", "-g", "L"} << 2;
}

void TestRunOptions::jobs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, jobs);
    const auto parsed = app::parseRunOptions(QStringList{"norvohelper-mini"} + arguments);
    QVERIFY(parsed);
    QCOMPARE(parsed->mode, Mode::Lookup);
    QCOMPARE(parsed->jobs, jobs);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRunOptions)
#include "tst_run_options.moc"
