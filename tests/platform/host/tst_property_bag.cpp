/*
 * Checks a store of named values that leaves out whatever equals its default, writes itself as
 * JSON text and is rebuilt from such text. Values go in through WriteProperty or fromJson and come
 * out of ReadProperty as a QVariant, which toLong, toText, toBoolean, toFont and toPicture turn
 * into a definite type, each with a fallback for a value that does not fit. Where it matters what
 * is really stored, the tests look at the JSON instead. Each test builds its own bags, so their
 * order does not matter.
 */
#include "platform/host/Font.h"
#include "platform/host/PropertyBag.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace platform;

namespace {

// The sides differ and each colour has three different channel values, so swapped sides, swapped
// channels or shifted pixels all make the image unequal. Pixel (0, 0) has an even sum and gets the
// light colour, (1, 0) the dark one.
QImage checkerboard()
{
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0x12, 0x34, 0x56) : qRgb(0xFE, 0xDC, 0xBA));
    return image;
}

// Goes through the text form to show the number of keys and their spelling, which ReadProperty
// cannot show because it ignores letter case.
QJsonObject storedObject(const PropertyBag& bag)
{
    return QJsonDocument::fromJson(bag.toJson()).object();
}

} // namespace

// Stored values by name, their defaults, their text form, and what a stored value reads as.
class TestPropertyBag : public QObject {
    Q_OBJECT

private slots:
    void keysMatchWithoutRegardToCase();
    void valueEqualToDefaultIsNotStored_data();
    void valueEqualToDefaultIsNotStored();
    void writingTheDefaultForgetsAnEarlierValue();
    void integersOfEveryWidthAreKept_data();
    void integersOfEveryWidthAreKept();
    void jsonRoundTripKeepsEveryKind();
    void textThatIsNotAnObjectGivesAnEmptyBag_data();
    void textThatIsNotAnObjectGivesAnEmptyBag();
    void storedValuesConvertOrFallBack_data();
    void storedValuesConvertOrFallBack();
    void brokenPicturesFallBack_data();
    void brokenPicturesFallBack();
};

// Reads and writes one property under several spellings. A write under a new spelling must replace
// the earlier value, not add a second key beside it.
void TestPropertyBag::keysMatchWithoutRegardToCase()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("caption"), QStringLiteral("old"), QString());
    QCOMPARE(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString(), QStringLiteral("old"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("CAPTION"), QString()).toString(), QStringLiteral("old"));

    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("new"), QString());
    const QJsonObject stored = storedObject(bag);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.begin().value().toString(), QStringLiteral("new"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("caption"), QString()).toString(), QStringLiteral("new"));

    // Stored data read from text has the same rule.
    const PropertyBag restored = PropertyBag::fromJson(R"({"_extentx": 1215, "CapTion": "given"})");
    // The fallbacks, -1 and empty text, differ from the stored values, so a lookup that missed its
    // key would show.
    QCOMPARE(toLong(restored.ReadProperty(QStringLiteral("_ExtentX")), -1), 1215);
    QCOMPARE(toText(restored.ReadProperty(QStringLiteral("Caption")), QString()), QStringLiteral("given"));

    // Text that holds a key twice in different letter cases keeps one after a write.
    PropertyBag twice = PropertyBag::fromJson(R"({"Caption": "a", "caption": "b"})");
    // JSON keys are case-sensitive, so the text really holds two entries. The write has to remove
    // both, and its own spelling is the one that stays.
    twice.WriteProperty(QStringLiteral("CAPTION"), QStringLiteral("c"), QString());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(storedObject(twice), (QJsonObject{{"CAPTION", "c"}}));
}

void TestPropertyBag::valueEqualToDefaultIsNotStored_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<bool>("stored");

    // Numbers are compared by value and not by type: an int 5 equals a 16-bit 5, and a real 2.0
    // equals an integer 2. Comparing types as well would store values that are only the default in
    // another width.
    QTest::newRow("32-bit 0, 16-bit default 0")
        << QVariant(int(0)) << QVariant::fromValue<qint16>(0) << false;
    QTest::newRow("32-bit 5, 16-bit default 5")
        << QVariant(int(5)) << QVariant::fromValue<qint16>(5) << false;
    QTest::newRow("16-bit 1, 32-bit default 1")
        << QVariant::fromValue<qint16>(1) << QVariant(int(1)) << false;
    QTest::newRow("64-bit -7, 32-bit default -7")
        << QVariant::fromValue<qint64>(-7) << QVariant(int(-7)) << false;
    QTest::newRow("unsigned 7, unsigned 16-bit default 7")
        << QVariant::fromValue<quint32>(7) << QVariant::fromValue<quint16>(7) << false;
    QTest::newRow("8-bit 0, 16-bit default 0")
        << QVariant::fromValue<qint8>(0) << QVariant::fromValue<qint16>(0) << false;
    QTest::newRow("real 2, integer default 2") << QVariant(2.0) << QVariant(int(2)) << false;
    QTest::newRow("equal text") << QVariant(QStringLiteral("OK")) << QVariant(QStringLiteral("OK")) << false;
    QTest::newRow("true, default true") << QVariant(true) << QVariant(true) << false;
    // The two fonts are built separately, so they are equal only by their fields.
    QTest::newRow("the same font held twice")
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 400, false, false, false, 0})
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 400, false, false, false, 0}) << false;
    QTest::newRow("no picture, default no picture")
        << QVariant::fromValue(Picture()) << QVariant::fromValue(Picture()) << false;

    // Each picture has an image of its own, so only a comparison of the pixels can find them
    // equal.
    QTest::newRow("two pictures of the same pixels") << QVariant::fromValue(Picture(checkerboard()))
                                                     << QVariant::fromValue(Picture(checkerboard())) << false;

    // From here on the value differs from its default and must be stored.
    QTest::newRow("32-bit 1, 16-bit default 0") << QVariant(int(1)) << QVariant::fromValue<qint16>(0) << true;
    // The value must not be rounded to the default's type before comparing, since 2.5 would become
    // 2 and be lost.
    QTest::newRow("real 2.5, integer default 2") << QVariant(2.5) << QVariant(int(2)) << true;
    QTest::newRow("false, default true") << QVariant(false) << QVariant(true) << true;
    // Unlike keys, text values are compared with regard to case.
    QTest::newRow("text differing in case")
        << QVariant(QStringLiteral("ok")) << QVariant(QStringLiteral("OK")) << true;
    // Leaving empty text out would make it read back as the default, x.
    QTest::newRow("empty text, default text") << QVariant(QString()) << QVariant(QStringLiteral("x")) << true;
    QTest::newRow("bold font, default normal")
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 700, false, false, false, 0})
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 400, false, false, false, 0}) << true;
    // Only the last field differs, 134 against 0, and that is enough to make the fonts unequal.
    QTest::newRow("font with another character set")
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 400, false, false, false, 134})
        << QVariant::fromValue(Font{QStringLiteral("DejaVu Sans"), 9, 400, false, false, false, 0}) << true;
    QTest::newRow("a picture, default no picture")
        << QVariant::fromValue(Picture(checkerboard())) << QVariant::fromValue(Picture()) << true;
}

void TestPropertyBag::valueEqualToDefaultIsNotStored()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, defaultValue);
    QFETCH(bool, stored);

    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Value"), value, defaultValue);
    // Checked in the bag and again in its text, so a value that is held but never written out is
    // noticed.
    QCOMPARE(!bag.isEmpty(), stored);
    QCOMPARE(storedObject(bag).contains(QStringLiteral("Value")), stored);
}

// Going back to the default must remove the stored entry. If the write were merely skipped, the
// old 3 would be read again.
void TestPropertyBag::writingTheDefaultForgetsAnEarlierValue()
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("ColorStyle"), 3, 1);
    QCOMPARE(toLong(bag.ReadProperty(QStringLiteral("ColorStyle"), 1), 0), 3);

    // Another spelling and another integer width at once: the entry must still be found, and the
    // 16-bit 1 must still count as equal to the default 1.
    bag.WriteProperty(QStringLiteral("colorstyle"), QVariant::fromValue<qint16>(1), 1);
    QVERIFY(bag.isEmpty());
    // The default given to ReadProperty is 1 and the fallback of toLong is 0, so a result of 1
    // shows that the default was handed back and converted.
    QCOMPARE(toLong(bag.ReadProperty(QStringLiteral("ColorStyle"), 1), 0), 1);
    QCOMPARE(bag.toJson(), QByteArray("{}"));
}

// A value of any integer type must be kept, whatever its width or sign.
void TestPropertyBag::integersOfEveryWidthAreKept_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("16-bit") << QVariant::fromValue<qint16>(-300) << -300;
    // 60000 is too large for a signed 16-bit number and would turn into -5536 if read as one. In
    // the same way the 8-bit 200 below would turn into -56.
    QTest::newRow("unsigned 16-bit") << QVariant::fromValue<quint16>(60000) << 60000;
    QTest::newRow("32-bit") << QVariant::fromValue<qint32>(-70000) << -70000;
    QTest::newRow("unsigned 32-bit") << QVariant::fromValue<quint32>(70000) << 70000;
    QTest::newRow("64-bit") << QVariant::fromValue<qint64>(-5) << -5;
    QTest::newRow("8-bit") << QVariant::fromValue<qint8>(-5) << -5;
    QTest::newRow("unsigned 8-bit") << QVariant::fromValue<quint8>(200) << 200;
    QTest::newRow("unsigned 64-bit") << QVariant::fromValue<quint64>(9) << 9;
    // In C++ long is a type of its own even where it is as wide as another, so a list of the
    // fixed-width types can miss it.
    QTest::newRow("long") << QVariant::fromValue<long>(11) << 11;
}

void TestPropertyBag::integersOfEveryWidthAreKept()
{
    QFETCH(QVariant, value);
    QFETCH(int, expected);

    PropertyBag bag;
    // No row holds 0, so each value differs from the default and is stored. A value lost on the
    // way reads as 0 and fails the comparison.
    bag.WriteProperty(QStringLiteral("Value"), value, 0);
    const PropertyBag restored = PropertyBag::fromJson(bag.toJson());
    QCOMPARE(toLong(restored.ReadProperty(QStringLiteral("Value"), 0), 0), expected);
}

// Sends text, whole numbers, booleans, a font and a picture through the text form together. Each
// default differs from its value; otherwise the value would not be stored and the reads would only
// test the fallbacks.
void TestPropertyBag::jsonRoundTripKeepsEveryKind()
{
    // The size has a fraction and the three flags are set, so rounding the size or clearing a flag
    // on the way makes the fonts unequal.
    const Font font{QStringLiteral("DejaVu Serif"), 10.5, 700, true, true, true, 134};
    const QImage pixels = checkerboard();

    PropertyBag bag;
    // Characters outside ASCII, quotation marks and a line break must survive the encoding and
    // escaping of JSON.
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("给我下载地址~ \"quoted\"\n"), QString());
    bag.WriteProperty(QStringLiteral("ForeColor"), 0x00C0FFEE, QVariant::fromValue<qint16>(0));
    // The smallest 32-bit number is written as a subtraction because 2147483648 does not fit an
    // int, and negating it would give a wider type.
    bag.WriteProperty(QStringLiteral("RoundedValue"), -2147483647 - 1, QVariant::fromValue<qint16>(5));
    bag.WriteProperty(QStringLiteral("Enabled"), false, true);
    bag.WriteProperty(QStringLiteral("FocusDottedRect"), true, false);
    bag.WriteProperty(QStringLiteral("FontType"), QVariant::fromValue(font), QVariant::fromValue(Font()));
    bag.WriteProperty(QStringLiteral("Icon"), QVariant::fromValue(Picture(pixels)),
                      QVariant::fromValue(Picture()));

    const PropertyBag restored = PropertyBag::fromJson(bag.toJson());
    // Writing the restored bag again must give the same bytes, so repeated saving changes nothing.
    QCOMPARE(restored.toJson(), bag.toJson());
    QCOMPARE(toText(restored.ReadProperty(QStringLiteral("Caption")), QString()),
             QStringLiteral("给我下载地址~ \"quoted\"\n"));
    QCOMPARE(toLong(restored.ReadProperty(QStringLiteral("ForeColor")), 0), 0x00C0FFEE);
    QCOMPARE(toLong(restored.ReadProperty(QStringLiteral("RoundedValue")), 0), -2147483647 - 1);
    // Each fallback is the opposite of the stored value, so falling back cannot pass for reading.
    QCOMPARE(toBoolean(restored.ReadProperty(QStringLiteral("Enabled")), true), false);
    QCOMPARE(toBoolean(restored.ReadProperty(QStringLiteral("FocusDottedRect")), false), true);
    QCOMPARE(toFont(restored.ReadProperty(QStringLiteral("FontType")), Font()), font);

    const Picture icon = toPicture(restored.ReadProperty(QStringLiteral("Icon")), Picture());
    QVERIFY(icon.Handle() != 0);
    // The picture may come back in another pixel format, and images of different formats are
    // unequal, so it is brought to the format of the original first.
    QCOMPARE(icon.image().convertToFormat(QImage::Format_RGB32), pixels);

    // Nothing stored reads as the default given.
    QCOMPARE(restored.ReadProperty(QStringLiteral("IconMask"), 42), QVariant(42));
}

void TestPropertyBag::textThatIsNotAnObjectGivesAnEmptyBag_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("words") << QByteArray("Caption = OK");
    // The closing brace is missing. The text is refused as a whole, and the caption that could
    // still be made out is not kept.
    QTest::newRow("cut short") << QByteArray(R"({"Caption": "OK")");
    // This row and the next two are valid JSON, but the outermost value is not an object and so
    // has no keys.
    QTest::newRow("array") << QByteArray(R"([{"Caption": "OK"}])");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("text") << QByteArray(R"("Caption")");
    // The length is given because the data contains zero bytes, at which a plain string
    // constructor would stop.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
}

void TestPropertyBag::textThatIsNotAnObjectGivesAnEmptyBag()
{
    QFETCH(QByteArray, json);
    const PropertyBag bag = PropertyBag::fromJson(json);
    QVERIFY(bag.isEmpty());
    // The empty bag stays usable: a read gives the caller's default.
    QCOMPARE(bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("default")).toString(),
             QStringLiteral("default"));
}

// Stored text as a container might hold it, read back under one key through every converter. An
// invalid expectation means the fallback; a null text is not checked.
void TestPropertyBag::storedValuesConvertOrFallBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("whole");
    QTest::addColumn<QVariant>("boolean");
    // An empty name means that no font is stored and the fallback font is expected.
    QTest::addColumn<QString>("fontName");

    const QVariant fallback;
    const QString textFallback = QStringLiteral("fallback");
    // A default QString is null, which the test tells apart from empty text. An empty literal here
    // would be compared with the result instead of being passed over.
    const QString unchecked;
    QTest::newRow("text") << QByteArray(R"("OK")") << QStringLiteral("OK") << fallback << fallback
                          << QString();
    // Digits in quotation marks stay text: they are parsed neither as a whole number nor as a
    // boolean.
    QTest::newRow("text of a number")
        << QByteArray(R"("12")") << QStringLiteral("12") << fallback << fallback << QString();
    QTest::newRow("whole number") << QByteArray("7") << QStringLiteral("7") << QVariant(7) << QVariant(true)
                                  << QString();
    QTest::newRow("zero") << QByteArray("0") << QStringLiteral("0") << QVariant(0) << QVariant(false)
                          << QString();
    QTest::newRow("negative") << QByteArray("-3") << QStringLiteral("-3") << QVariant(-3) << QVariant(true)
                              << QString();
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Rounding away
    // from zero would give 3, 4 and -3, so the 3.5 row alone could not tell the two rules apart.
    // The text keeps the fraction.
    QTest::newRow("half rounds down to even")
        << QByteArray("2.5") << QStringLiteral("2.5") << QVariant(2) << QVariant(true) << QString();
    QTest::newRow("half rounds up to even")
        << QByteArray("3.5") << QStringLiteral("3.5") << QVariant(4) << QVariant(true) << QString();
    QTest::newRow("negative half to even")
        << QByteArray("-2.5") << QStringLiteral("-2.5") << QVariant(-2) << QVariant(true) << QString();
    // Qt's default formatting of a real number keeps six significant digits and would give
    // 1.23457e+06 here.
    QTest::newRow("seven digits") << QByteArray("1234567") << QStringLiteral("1234567") << QVariant(1234567)
                                  << QVariant(true) << QString();
    QTest::newRow("largest 32-bit") << QByteArray("2147483647") << QStringLiteral("2147483647")
                                    << QVariant(2147483647) << QVariant(true) << QString();
    // Past the 32-bit range toLong gives its fallback, neither clamping nor wrapping around. As a
    // boolean the value is still true, because it is not zero.
    QTest::newRow("one past the largest")
        << QByteArray("2147483648") << unchecked << fallback << QVariant(true) << QString();
    QTest::newRow("far out of range")
        << QByteArray("1e300") << unchecked << fallback << QVariant(true) << QString();
    QTest::newRow("far below range") << QByteArray("-1e300") << unchecked << fallback << QVariant(true)
                                     << QString();
    // True reads as the whole number -1, not 1.
    QTest::newRow("true") << QByteArray("true") << unchecked << QVariant(-1) << QVariant(true) << QString();
    QTest::newRow("false") << QByteArray("false") << unchecked << QVariant(0) << QVariant(false) << QString();
    QTest::newRow("font") << QByteArray(R"({"Name": "DejaVu Sans", "Size": 12})") << textFallback << fallback
                          << fallback << QStringLiteral("DejaVu Sans");
    QTest::newRow("object of nothing known")
        << QByteArray(R"({"Width": 3})") << textFallback << fallback << fallback << QString();
    // The name has to be text; the number 5 does not make the object a font, even with a size
    // beside it.
    QTest::newRow("font without a name")
        << QByteArray(R"({"Name": 5, "Size": 12})") << textFallback << fallback << fallback << QString();
    QTest::newRow("array") << QByteArray("[1, 2]") << textFallback << fallback << fallback << QString();
    // A stored null still counts as an entry, so the bag is not empty, but each converter falls
    // back.
    QTest::newRow("null") << QByteArray("null") << textFallback << fallback << fallback << QString();
}

void TestPropertyBag::storedValuesConvertOrFallBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QFETCH(QVariant, whole);
    QFETCH(QVariant, boolean);
    QFETCH(QString, fontName);

    const PropertyBag bag = PropertyBag::fromJson("{\"Value\": " + stored + "}");
    // The row's text is pasted in as it stands, so a typing error in it would give an empty bag.
    // Stopping here keeps such a row from passing on fallbacks alone.
    QVERIFY(!bag.isEmpty());
    const QVariant value = bag.ReadProperty(QStringLiteral("Value"), QStringLiteral("unread"));
    const Font fallbackFont{QStringLiteral("Fallback"), 9, 400, false, false, false, 0};

    if (!text.isNull())
        QCOMPARE(toText(value, QStringLiteral("fallback")), text);
    QCOMPARE(toLong(value, 99), whole.isValid() ? whole.toInt() : 99);
    // Asked with both fallbacks, since one call could not tell a stored true from a fallback of
    // true. A converted value answers the same twice, while one that does not fit follows the
    // fallback.
    QCOMPARE(toBoolean(value, true), boolean.isValid() ? boolean.toBool() : true);
    QCOMPARE(toBoolean(value, false), boolean.isValid() ? boolean.toBool() : false);
    QCOMPARE(toFont(value, fallbackFont).Name, fontName.isEmpty() ? fallbackFont.Name : fontName);
    // No row holds picture data, so each must give the empty picture, whose handle is 0.
    QCOMPARE(toPicture(value, Picture()).Handle(), std::uintptr_t(0));
}

void TestPropertyBag::brokenPicturesFallBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    // A real image is encoded here so that the cut-off row starts with genuine PNG data.
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        checkerboard().save(&buffer, "PNG");
        return bytes;
    }();
    // The rows fail at different points: the text is not base64, the decoded bytes are no image,
    // the image ends early, the entry is not text or is empty, or the value is not an object at
    // all.
    QTest::newRow("not base64") << QByteArray(R"({"PNG": "@@@ not base64 @@@"})");
    QTest::newRow("base64 of no image")
        << QByteArray(R"({"PNG": ")" + QByteArray("not a png").toBase64() + "\"}");
    // The first half still begins with the PNG signature, so looking at the signature alone would
    // accept it.
    QTest::newRow("cut-off image") << QByteArray(R"({"PNG": ")" + png.left(png.size() / 2).toBase64() +
                                                 "\"}");
    QTest::newRow("number instead of data") << QByteArray(R"({"PNG": 5})");
    QTest::newRow("empty data") << QByteArray(R"({"PNG": ""})");
    QTest::newRow("plain number") << QByteArray("5");
    QTest::newRow("text") << QByteArray(R"("icon.png")");
}

void TestPropertyBag::brokenPicturesFallBack()
{
    QFETCH(QByteArray, stored);
    // A picture with pixels as the fallback differs from the empty one that ReadProperty gets as
    // its default, so an empty result cannot pass.
    const Picture fallback(checkerboard());
    const PropertyBag bag = PropertyBag::fromJson("{\"Icon\": " + stored + "}");
    // Broken picture data does not spoil the bag: the entry is kept as it was read, and only
    // toPicture turns it down.
    QVERIFY(!bag.isEmpty());
    const Picture icon =
        toPicture(bag.ReadProperty(QStringLiteral("Icon"), QVariant::fromValue(Picture())), fallback);
    QCOMPARE(icon, fallback);
}

QTEST_MAIN(TestPropertyBag)
#include "tst_property_bag.moc"
