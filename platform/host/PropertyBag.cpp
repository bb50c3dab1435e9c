/*
 * Keeps properties in a JSON object and converts them to and from QVariant. Writing encodes a
 * value and stores it only if it differs from the encoded default; reading finds the key in any
 * letter case and decodes what is there. Fonts and pictures become JSON objects, told apart again
 * by their keys. JSON keeps no integer widths, so a number comes back as a double, and the free
 * conversion functions at the end bring it to the property's type or give the fallback.
 */
#include "platform/host/PropertyBag.h"

#include "platform/gdi/Rounding.h"

#include <QBuffer>
#include <QJsonDocument>

#include <stdexcept>

namespace platform {

namespace {

QJsonValue encodeFont(const Font& font)
{
    return QJsonObject{{"Name", font.Name},           {"Size", font.Size},
                       {"Weight", font.Weight},       {"Italic", font.Italic},
                       {"Underline", font.Underline}, {"Strikethrough", font.Strikethrough},
                       {"Charset", font.Charset}};
}

QJsonValue encodePicture(const Picture& picture)
{
    // A picture without a handle becomes null, which decodes to an invalid QVariant.
    if (!picture.Handle())
        return QJsonValue::Null;
    QByteArray png;
    QBuffer buffer(&png);
    picture.image().save(&buffer, "PNG");
    return QJsonObject{{"PNG", QString::fromLatin1(png.toBase64())}};
}

QJsonValue encode(const QVariant& value)
{
    // Font and Picture get their type ids at run time, so they cannot be cases of the switch
    // below.
    if (value.metaType() == QMetaType::fromType<Font>())
        return encodeFont(value.value<Font>());
    if (value.metaType() == QMetaType::fromType<Picture>())
        return encodePicture(value.value<Picture>());
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // One JSON type for every width is what makes a 16-bit 0 equal a 32-bit 0. Integers beyond
        // 2^53 may lose their lowest digits.
        return value.toDouble();
    default:
        // An invalid QVariant also ends here, so a default left out by the caller encodes as null.
        return QJsonValue::Null;
    }
}

QVariant decodeObject(const QJsonObject& object)
{
    // The key decides the type, so "PNG" and "Name" must match what the encoders write. Data that
    // does not load as an image gives an invalid QVariant, and toPicture then returns its
    // fallback.
    if (object.contains("PNG")) {
        const QImage image =
            QImage::fromData(QByteArray::fromBase64(object.value("PNG").toString().toLatin1()), "PNG");
        return image.isNull() ? QVariant() : QVariant::fromValue(Picture(image));
    }
    if (object.value("Name").isString()) {
        Font font;
        font.Name = object.value("Name").toString();
        // A missing or mistyped size or weight keeps the default of Font, 9 or 400.
        font.Size = object.value("Size").toDouble(font.Size);
        font.Weight = object.value("Weight").toInt(font.Weight);
        font.Italic = object.value("Italic").toBool();
        font.Underline = object.value("Underline").toBool();
        font.Strikethrough = object.value("Strikethrough").toBool();
        font.Charset = object.value("Charset").toInt();
        return QVariant::fromValue(font);
    }
    return {};
}

QVariant decode(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Object:
        return decodeObject(value.toObject());
    default:
        return {};
    }
}

bool isNumber(const QVariant& value)
{
    // A number is whatever encode turns into a JSON double, so a numeric type added there counts
    // here too.
    return value.typeId() != QMetaType::Bool && value.typeId() != QMetaType::QString &&
           encode(value).type() == QJsonValue::Double;
}

} // namespace

PropertyBag PropertyBag::fromJson(const QByteArray& json)
{
    PropertyBag bag;
    bag.m_values = QJsonDocument::fromJson(json).object();
    return bag;
}

QByteArray PropertyBag::toJson() const
{
    return QJsonDocument(m_values).toJson(QJsonDocument::Compact);
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const QString key = storedKey(name);
    // A key that holds null counts as stored: the result is then an invalid QVariant, not
    // defaultValue.
    return key.isNull() ? defaultValue : decode(m_values.value(key));
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // Parsed text may hold keys that differ only in case, such as "Size" and "size"; all of them
    // go, or an old one could be read later.
    for (QString key = storedKey(name); !key.isNull(); key = storedKey(name))
        m_values.remove(key);
    const QJsonValue stored = encode(value);
    if (stored != encode(defaultValue))
        m_values.insert(name, stored);
}

QString PropertyBag::storedKey(const QString& name) const
{
    // QJsonObject's own lookup is case-sensitive, hence the scan. The null string returned after
    // it means no match.
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

QString toText(const QVariant& value, const QString& fallback)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (isNumber(value))
        return QString::number(value.toDouble(), 'g', 15); // as many digits as a double holds for sure
    return fallback;
}

std::int32_t toLong(const QVariant& value, std::int32_t fallback)
{
    // True is -1, all bits set, as in Visual Basic; toBoolean takes any nonzero number as true, so
    // it converts back.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    // Text is not parsed: "12" gives the fallback.
    if (!isNumber(value))
        return fallback;
    // 2.5 gives 2, while 1e10 does not fit and gives the fallback.
    try {
        return roundHalfEven(value.toDouble());
    } catch (const std::overflow_error&) {
        return fallback;
    }
}

bool toBoolean(const QVariant& value, bool fallback)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    return fallback;
}

Font toFont(const QVariant& value, const Font& fallback)
{
    return value.metaType() == QMetaType::fromType<Font>() ? value.value<Font>() : fallback;
}

Picture toPicture(const QVariant& value, const Picture& fallback)
{
    return value.metaType() == QMetaType::fromType<Picture>() ? value.value<Picture>() : fallback;
}

} // namespace platform
