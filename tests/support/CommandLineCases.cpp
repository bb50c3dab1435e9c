#include "tests/support/CommandLineCases.h"

#include "tests/support/Aria2StandIn.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/DemoLines.h"
#include "tests/support/Loopback.h"
#include "tests/support/Messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

namespace commandline {

namespace {

using loopback::Checksum;

// What the link's line on standard error says.
QString failed(const QString& link, const QString& message)
{
    return link + QStringLiteral(": ") + message + u'\n';
}

QString usageError(const QString& message)
{
    return QStringLiteral("norvohelper-mini: ") + message + u'\n' + expected::TryHelp + u'\n';
}

// One --json line, its members in the order Qt writes an object's: by name.
QString jsonLine(const QString& link, const QString& pickCode, const QString& outcome,
                 const QStringList& addresses, const QJsonValue& fileName, const QString& message)
{
    const QJsonObject line{{"link", link},         {"pickCode", pickCode},
                           {"outcome", outcome},   {"addresses", QJsonArray::fromStringList(addresses)},
                           {"fileName", fileName}, {"message", message}};
    return QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + u'\n';
}

QString jsonLine(const QString& link, const DemoFile& file)
{
    return jsonLine(link, file.pickCode, QStringLiteral("ok"), file.downloadUrls, file.fileName,
                    demo::expectedLines(file));
}

void addInformationRows(quint16 port)
{
    const QString bad = QStringLiteral("not a checksum");
    const QString version = QStringLiteral(
        "norvohelper-mini 3.1 (3.1.0.0)\nCopyright (c) 2026 Talvenor. Licensed under the MIT License.\n");
    QTest::newRow("--version") << QStringList{"--version"} << Checksum << port << 0 << version << "";
    // Neither needs the settings to be right.
    QTest::newRow("-V, a wrong setting") << QStringList{"-V"} << bad << port << 0 << version << "";
    // Help's first line alone is compared; the rest is the options' list.
    QTest::newRow("--help, a wrong setting")
        << QStringList{"--help"} << bad << port << 0 << "Usage: norvohelper-mini [options] [LINK...]\n"
        << "";
}

void addDemoRows(quint16 port)
{
    const auto link = [port](const QString& pickCode) {
        return loopback::shareLink(port, pickCode);
    };
    const std::vector<DemoFile>& files = DemoService::files();
    QTest::newRow("--get") << QStringList{"--get", link("nvdemo1"), link("nvdemo2")} << Checksum << port << 0
                           << (files.at(0).downloadUrls + files.at(1).downloadUrls).join(u'\n') + u'\n' << "";
    QStringList arguments{"--json"};
    QString lines;
    for (const DemoFile& file : files) {
        arguments << link(file.pickCode);
        lines += jsonLine(link(file.pickCode), file);
    }
    QTest::newRow("--json, the demo links") << arguments << Checksum << port << 0 << lines << "";
    const QString unknown = link("nosuchcode");
    QTest::newRow("--json, an invalid code")
        << QStringList{"--json", unknown} << Checksum << port << 1
        << jsonLine(unknown, "nosuchcode", "invalid", {}, QJsonValue::Null, expected::InvalidCode)
        << failed(unknown, expected::InvalidCode);
    QTest::newRow("--get, an invalid code") << QStringList{"--get", unknown} << Checksum << port << 1 << ""
                                            << failed(unknown, expected::InvalidCode);
    QTest::newRow("-q: no message, the status tells")
        << QStringList{"-q", unknown, link("nvdemo2")} << Checksum << port << 1
        << files.at(1).downloadUrls.join(u'\n') + u'\n' << "";
    // aria2c -i: the mirrors of one file on one line, then the name to save it under.
    QTest::newRow("--aria2") << QStringList{"--aria2", link("nvdemo3"), unknown} << Checksum << port << 1
                             << files.at(2).downloadUrls.join(u'\t') + QStringLiteral("\n  out=报告.pdf\n")
                             << failed(unknown, expected::InvalidCode);
    const quint16 closed = closedPort();
    const QString nowhere = loopback::shareLink(closed, QStringLiteral("nvdemo1"));
    QTest::newRow("a service that is not there") << QStringList{"--get", nowhere} << Checksum << closed << 3
                                                 << "" << failed(nowhere, expected::Unreachable);
}

void addUsageRows(quint16 port)
{
    const QString link = loopback::shareLink(port, QStringLiteral("nvdemo1"));
    const QString addresses = DemoService::files().front().downloadUrls.join(u'\n') + u'\n';
    QTest::newRow("a wrong setting") << QStringList{"--get", link} << QStringLiteral("not a checksum") << port
                                     << 2 << ""
                                     << usageError("NORVO_CLIENT_CHECKSUM must be 32 characters of 0-9 "
                                                   "and A-F (uppercase); it has 14 characters.");
    const QString badTimeout = usageError("--timeout takes a number of seconds from 0.001 to 3600, like 2.5");
    for (const char* seconds : {"0", "0.0004", "3600.5", "-1", "1e3", "2s", " 1", "1,5", ""})
        QTest::addRow("--timeout \"%s\"", seconds)
            << QStringList{"--timeout", seconds, link} << Checksum << port << 2 << "" << badTimeout;
    // The least, a millisecond, is taken too (tst_run_options): here it would race the reply.
    for (const char* seconds : {".5", "2.", "3600"})
        QTest::addRow("--timeout %s", seconds)
            << QStringList{"--timeout", seconds, link} << Checksum << port << 0 << addresses << "";
    QTest::newRow("--config and --no-config")
        << QStringList{"--config", "x", "--no-config", link} << Checksum << port << 2 << ""
        << usageError("--config and --no-config cannot be combined");
    QTest::newRow("an unknown option") << QStringList{"--get", link, "--bogus"} << Checksum << port << 2 << ""
                                       << usageError("Unknown option 'bogus'.");
}

} // namespace

void addLookupColumns()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<quint16>("servicePort");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
}

void addLookupRows(quint16 demoPort)
{
    addInformationRows(demoPort);
    addDemoRows(demoPort);
    addUsageRows(demoPort);
}

void addSendColumns()
{
    QTest::addColumn<Aria2Fault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
}

void addSendRows(quint16 demoPort)
{
    const QString link = loopback::shareLink(demoPort, QStringLiteral("nvdemo1"));
    QTest::newRow("taken: its GID") << Aria2Fault::Gid << 0 << Aria2StandIn::Gid + u'\n' << "";
    const auto broken = [&link](const char* name, Aria2Fault fault, const QString& message) {
        QTest::newRow(name) << fault << 5 << QString() << failed(link, message);
    };
    broken("aria2's own refusal", Aria2Fault::RpcError, expected::Aria2Refused + "Unauthorized");
    broken("an answer that never ends", Aria2Fault::EndlessBody, expected::Aria2Unreadable);
    broken("a GID of 50 MB", Aria2Fault::HugeGid, expected::Aria2Unreadable);
    broken("a byte at a time, past the time limit", Aria2Fault::Drip, expected::Aria2NoAnswer);
    broken("no answer", Aria2Fault::Silent, expected::Aria2NoAnswer);
    broken("HTTP 500", Aria2Fault::Http500, expected::aria2HttpError(500));
    broken("307 elsewhere: not followed", Aria2Fault::Redirect307, expected::aria2HttpError(307));
    broken("a GID with ESC sequences and a line break", Aria2Fault::EscGid, expected::Aria2Unreadable);
    broken("another call's id", Aria2Fault::OtherId, expected::Aria2Unreadable);
}

} // namespace commandline
