// The one table of network errors that the trace's names, the error domains and the lookup's
// outcomes all read: a row that another hides, a name the engine never prints, or a fault outside
// the range Chromium numbers its kind in would each mislead all three.
#include "platform/web/NetworkErrors.h"

#include <QRegularExpression>
#include <QtTest>

using platform::NetworkError;
using platform::NetworkFault;

Q_DECLARE_METATYPE(NetworkError)

class TestNetworkErrors : public QObject {
    Q_OBJECT

private slots:
    void row_data();
    void row();
    void unknownNumber();
};

void TestNetworkErrors::row_data()
{
    QTest::addColumn<NetworkError>("error");
    for (const NetworkError& error : platform::NetworkErrors)
        QTest::newRow(QByteArray(error.name.data(), qsizetype(error.name.size())).constData()) << error;
}

void TestNetworkErrors::row()
{
    QFETCH(NetworkError, error);
    // Found again by its number and by its name: no other row holds either.
    const std::optional<NetworkError> found = platform::networkError(error.code);
    QVERIFY(found);
    QCOMPARE(found->name, error.name);
    QCOMPARE(platform::neterror::codeOf(error.name), error.code);

    const QString name = QString::fromLatin1(error.name.data(), qsizetype(error.name.size()));
    QVERIFY2(QRegularExpression(QStringLiteral("^ERR_[A-Z0-9]+(_[A-Z0-9]+)*$")).match(name).hasMatch(),
             qPrintable(name));

    // Chromium numbers certificate errors from -200 and HTTP's from -300.
    switch (error.fault) {
    case NetworkFault::Connection:
    case NetworkFault::Dns:
        QVERIFY(error.code < 0 && error.code > -200);
        break;
    case NetworkFault::Certificate:
        QVERIFY(error.code <= -200 && error.code > -300);
        break;
    case NetworkFault::Http:
    case NetworkFault::UnreadableHttp:
        QVERIFY(error.code <= -300 && error.code > -400);
        break;
    }
}

void TestNetworkErrors::unknownNumber()
{
    QVERIFY(!platform::networkError(-1));
    QVERIFY(!platform::networkError(0));
    QVERIFY(!platform::networkError(404));
}

QTEST_GUILESS_MAIN(TestNetworkErrors)
#include "tst_network_errors.moc"
