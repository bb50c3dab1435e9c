#include "app/lookup/Addresses.h"
#include "app/lookup/JsonReply.h"
#include "app/lookup/JsonWalk.h"
#include "app/lookup/LookupResult.h"
#include "tests/support/Messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using app::LookupOutcome;
using platform::LoadOutcome;

Q_DECLARE_METATYPE(LookupOutcome)

namespace {

// The result text for these addresses, as the window's Text2 gets it.
QString labelled(const QStringList& addresses)
{
    QString text;
    for (const QString& address : addresses)
        text += QStringLiteral("\r\n") + expected::Label + QStringLiteral("\r\n") + address;
    return text;
}

app::LookupResult resultOf(const QString& body)
{
    return app::resultOf({{LoadOutcome::Status::Succeeded, LoadOutcome::ErrorDomain::HttpStatusCode, 200},
                          platform::HtmlDocument(body)});
}

QStringList namesOf(const QList<app::JsonMember>& members)
{
    QStringList names;
    for (const app::JsonMember& member : members)
        names << member.name;
    return names;
}

} // namespace

class TestJsonReply : public QObject {
    Q_OBJECT

private slots:
    void entriesGiveEveryAddress_data();
    void entriesGiveEveryAddress();
    void othersStayWithTheChain_data();
    void othersStayWithTheChain();
    void walkKeepsTheTextsOrder_data();
    void walkKeepsTheTextsOrder();
    void walkGivesEachElementsText();
    void walkTakesOnlyOneWholeValue_data();
    void walkTakesOnlyOneWholeValue();
};

// Each shape of "DownloadUrl" a service may send, read as JSON: the addresses, entry by entry, each
// entry's Url first and its mirrors in the order the text holds them. The first rows are read as
// they always were; the names are chosen so that their sorted order is not the text's.
void TestJsonReply::entriesGiveEveryAddress_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("addresses");
    const auto row = [](const char* name, const QString& downloadUrl, const QStringList& addresses) {
        QTest::newRow(name) << R"({"DownloadUrl":)" + downloadUrl + R"(,"UrlKey":"k","FileName":"f"})"
                            << addresses;
    };

    row("entries with a Url alone, as before", R"([{"Url":"http:\/\/x\/1"},{"Url":"http:\/\/y\/2"}])",
        {"http://x/1", "http://y/2"});
    row("strings and entries, as before", R"(["http://s/1",{"Url":"http://x/1"},"http://s/2"])",
        {"http://s/1", "http://x/1", "http://s/2"});
    row("an empty list, as before", "[]", {});

    row("one entry object: a list of one",
        R"({"Url":"http:\/\/dl.example\/f.zip?key=5c1e","Backup1":"http:\/\/b1.example\/f.zip?key=5c1e"})",
        {"http://dl.example/f.zip?key=5c1e", "http://b1.example/f.zip?key=5c1e"});
    row("one entry object, its Url last",
        R"({"Mirror":"http://m/1","Backup":"http://b/1","Url":"http://x/1"})",
        {"http://x/1", "http://m/1", "http://b/1"});
    row("one entry object without a Url", R"({"Mirror":"http://m/1"})", {});
    // The chain would glue it to the next key.
    row("one address alone: a list of one", R"("http:\/\/x\/1?key=5c1e")", {"http://x/1?key=5c1e"});
    row("one string that is no address", R"("none")", {});
    row("an empty entry object", "{}", {});
    row("mirrors in each entry's own order",
        R"([{"Url":"http://x/1","Mirror":"http://m/1","BackupUrl":"http://b/1"},)"
        R"({"BackupUrl":"http://b/2","Url":"http://x/2","Mirror":"http://m/2"},)"
        R"({"Mirror":"http://m/3","BackupUrl":"http://b/3","Url":"http://x/3"}])",
        {"http://x/1", "http://m/1", "http://b/1", "http://x/2", "http://b/2", "http://m/2", "http://x/3",
         "http://m/3", "http://b/3"});
    row("strings and entries with mirrors",
        R"(["http://s/1",{"Url":"http://x/1","Zeta":"https://z/1","Alpha":"https://a/1"},"http://s/2"])",
        {"http://s/1", "http://x/1", "https://z/1", "https://a/1", "http://s/2"});
    row("a mirror equal to one taken is not repeated",
        R"([{"Url":"http://x/1","Mirror":"http://x/1","Backup":"http://b/1","Backup2":"http://b/1"}])",
        {"http://x/1", "http://b/1"});
    row("the same address in two entries is two files", R"([{"Url":"http://x/1"},{"Url":"http://x/1"}])",
        {"http://x/1", "http://x/1"});
    row("entries without a Url string give nothing, their mirrors neither",
        R"([{"Mirror":"http://m/0"},{"Url":7,"Mirror":"http://m/1"},{"Url":null,"Mirror":"http://m/2"},)"
        R"({"Url":["http://m/3"]},{"Url":"http://x/1"}])",
        {"http://x/1"});
    row("a Url that is no address keeps its mirrors",
        R"([{"Url":"","Mirror":"http://m/1"},{"Url":"ftp://x/2","Backup":"https://b/2"}])",
        {"http://m/1", "https://b/2"});
    row("strings that are no addresses left out",
        R"([{"Name":"f.zip","Url":"http://x/1","Size":"12","Ftp":"ftp://x/1","Spaced":"http://x/a b",)"
        R"("Upper":"HTTP://x/1","NoHost":"http://","Count":3,"Ok":true,"None":null,"Key":"k"}])",
        {"http://x/1"});
    row("nested values left out: they may be other files",
        R"([{"Preview":{"Url":"http://p/1"},"Url":"http://x/1","Mirrors":["http://m/1"],"Backup":"http://b/1"}])",
        {"http://x/1", "http://b/1"});
    row("escaped names and values",
        R"([{"Mirr\u006fr":"http:\/\/m\/\u6587","\u0055rl":"http:\/\/x\/1","B\"\\q":"http://b/1?a=1\u0026b=2"}])",
        {"http://x/1", "http://m/文", "http://b/1?a=1&b=2"});
    row("a name given twice: the last value, where it first stands",
        R"([{"Url":"http://old/1","Mirror":"http://m/1","Url":"http://x/1","Mirror":"http://m/2"}])",
        {"http://x/1", "http://m/2"});
    row("characters of JSON's syntax inside the strings",
        R"([{"Note":"\"},{[,]:","Url":"http://x/a\"}]{,\\","Mirror":"http://m/}]"}])",
        {R"(http://x/a"}]{,\)", "http://m/}]"});
    row("numbers as Qt's parser takes them",
        R"([{"Size":.5,"Url":"http://x/1","Part":1.,"Mirror":"http://m/1"}])", {"http://x/1", "http://m/1"});

    QStringList many{"http://x/0"};
    QString entry = R"({"Url":"http://x/0")";
    for (int i = 1; i < 12; ++i) {
        many << QStringLiteral("http://m/%1").arg(i);
        entry += QStringLiteral(R"(,"M%1":"http://m/%1","R%1":"http://m/%2")").arg(i).arg(i - 1);
    }
    row("an entry of many mirrors, repeats among them", entry.replace("http://m/0", "http://x/0") + u'}',
        many);

    QTest::newRow("the last DownloadUrl, which Qt keeps")
        << R"({"DownloadUrl":[{"Url":"http://a/1","X":"http://x/1"}],"FileName":"f",)"
           R"("DownloadUrl":[{"Y":"http://y/1","Z":"http://z/1","Url":"http://d/1"}]})"
        << QStringList{"http://d/1", "http://y/1", "http://z/1"};
    QTest::newRow("blanks everywhere and a byte order mark")
        << QStringLiteral("\uFEFF { \"DownloadUrl\" :\r\n { \"Url\" : \"http://x/1\" ,\t\"Mirror\" :"
                          " \"http://m/1\" } , \"FileName\" : \"f\" } \r\n\t")
        << QStringList{"http://x/1", "http://m/1"};
}

void TestJsonReply::entriesGiveEveryAddress()
{
    QFETCH(QString, body);
    QFETCH(QStringList, addresses);
    const std::optional<app::JsonReply> json = app::readJsonReply(body);
    QVERIFY(json);
    QVERIFY(json->downloadUrls);
    QCOMPARE(*json->downloadUrls, addresses);

    // As the window and the command line get it: each address after its own label line.
    const app::LookupResult result = resultOf(body);
    QCOMPARE(result.outcome, addresses.isEmpty() ? LookupOutcome::NoAddresses : LookupOutcome::Ok);
    QCOMPARE(result.text, addresses.isEmpty() ? expected::NoAddresses : labelled(addresses));
    QCOMPARE(result.addresses, addresses);
    QCOMPARE(app::downloadAddresses(result.text), addresses);
}

// A "DownloadUrl" that is neither a list nor an entry is no JSON reply with addresses: the chain
// reads it, as before.
void TestJsonReply::othersStayWithTheChain_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("a number") << R"({"DownloadUrl":1,"FileName":"f"})";
    QTest::newRow("null") << R"({"DownloadUrl":null,"FileName":"f"})";
    QTest::newRow("none") << R"({"Url":"http://x/1","FileName":"f"})";
    QTest::newRow("in lower case") << R"({"downloadUrl":{"Url":"http://x/1"},"FileName":"f"})";
}

void TestJsonReply::othersStayWithTheChain()
{
    QFETCH(QString, body);
    const std::optional<app::JsonReply> json = app::readJsonReply(body);
    QVERIFY(json);
    QVERIFY(!json->downloadUrls);
}

// The names as Qt's parser unescapes them, in the order the text holds them, a repeated one as
// often as it stands; nested objects' names are not the object's.
void TestJsonReply::walkKeepsTheTextsOrder_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("not sorted") << R"({"b":1,"a":2,"c":3})" << QStringList{"b", "a", "c"};
    QTest::newRow("nested values skipped")
        << R"({"z":{"y":[1,{"x":"}"}],"w":[]},"v":"]","u":{}})" << QStringList{"z", "v", "u"};
    QTest::newRow("escapes") << R"({"\u0055rl":1,"a\"b":2,"c\\d":3,"\/\b\f\n\r\t":4,"\ud83d\ude00":5})"
                             << QStringList{"Url", "a\"b", "c\\d", "/\b\f\n\r\t", "😀"};
    QTest::newRow("an escape Qt's parser takes as its character") << R"({"\a\0":1})" << QStringList{"a0"};
    QTest::newRow("a lone surrogate escaped")
        << R"({"\ud800":1})" << QStringList{QString(QChar(char16_t(0xd800)))};
    QTest::newRow("empty and repeated") << R"({"":1,"a":2,"":3})" << QStringList{"", "a", ""};
    QTest::newRow("empty object") << "{ }" << QStringList();
}

void TestJsonReply::walkKeepsTheTextsOrder()
{
    QFETCH(QString, object);
    QFETCH(QStringList, names);
    const std::optional<QList<app::JsonMember>> members = app::membersOf(object);
    QVERIFY(members);
    QCOMPARE(namesOf(*members), names);
    // Each is a name Qt's parser gives the object, so that it finds its value.
    const QJsonObject parsed = QJsonDocument::fromJson(object.toUtf8()).object();
    for (const QString& name : names)
        QVERIFY2(parsed.contains(name), qPrintable(name));
}

void TestJsonReply::walkGivesEachElementsText()
{
    const QString array = QStringLiteral(R"([ 1 , "a,\"]b" ,{"c":[2,"]"]},[] ,true,-0.5e3,null ])");
    const std::optional<QList<QStringView>> elements = app::elementsOf(array);
    QVERIFY(elements);
    QStringList texts;
    for (const QStringView element : *elements)
        texts << element.toString();
    QCOMPARE(texts, (QStringList{"1", R"("a,\"]b")", R"({"c":[2,"]"]})", "[]", "true", "-0.5e3", "null"}));

    const std::optional<QList<app::JsonMember>> members = app::membersOf(QStringLiteral(R"({"a" : [ 1 ] })"));
    QVERIFY(members);
    QCOMPARE(members->size(), 1);
    QCOMPARE(members->front().value.toString(), QStringLiteral("[ 1 ]"));
}

void TestJsonReply::walkTakesOnlyOneWholeValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("an array") << "[]";
    QTest::newRow("a string") << R"("{}")";
    QTest::newRow("cut off in a name") << R"({"a)";
    QTest::newRow("cut off after an escape") << R"({"a\)";
    QTest::newRow("cut off in a value") << R"({"a":{"b":[1,2)";
    QTest::newRow("cut off in an escape") << R"({"\u00":1})";
    QTest::newRow("a bad escape digit") << R"({"\u00g1":1})";
    QTest::newRow("no colon") << R"({"a" 1})";
    QTest::newRow("no value") << R"({"a":})";
    QTest::newRow("no comma") << R"({"a":1 "b":2})";
    QTest::newRow("a comma at the end") << R"({"a":1,})";
    QTest::newRow("a name that is no string") << R"({a:1})";
    QTest::newRow("text after it") << R"({"a":1} x)";
    QTest::newRow("two objects") << "{}{}";
}

void TestJsonReply::walkTakesOnlyOneWholeValue()
{
    QFETCH(QString, text);
    QVERIFY(!app::membersOf(text));
}

QTEST_GUILESS_MAIN(TestJsonReply)
#include "tst_json_reply.moc"
