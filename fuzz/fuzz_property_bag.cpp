// A property bag read from JSON text: every stored value through every conversion, then written
// back. A stored value that does not fit its property's type gives the default, never a crash.

#include "fuzz/Require.h"
#include "platform/host/PropertyBag.h"

#include <QJsonDocument>

using fuzz::require;
using platform::Font;
using platform::Picture;
using platform::PropertyBag;

namespace {

// Pictures compare by object, and each read decodes a new one: what they show is what counts.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() == QMetaType::fromType<Picture>() && b.metaType() == a.metaType())
        return a.value<Picture>().image() == b.value<Picture>().image();
    return a == b;
}

void convertEachWay(const QVariant& value)
{
    const QString text = platform::toText(value, QStringLiteral("fallback"));
    require(value.typeId() != QMetaType::QString || text == value.toString(), "text reads as itself");
    const std::int32_t number = platform::toLong(value, -7);
    require(value.typeId() != QMetaType::Bool || number == (value.toBool() ? -1 : 0), "true is -1, false 0");
    const bool boolean = platform::toBoolean(value, true);
    require(value.typeId() != QMetaType::Bool || boolean == value.toBool(), "a boolean reads as itself");
    const Font font = platform::toFont(value, Font{});
    require(value.metaType() == QMetaType::fromType<Font>() || font == Font{},
            "a non-font gives the default");
    const Picture picture = platform::toPicture(value, Picture{});
    require(value.metaType() == QMetaType::fromType<Picture>() || picture.Handle() == 0,
            "a non-picture gives the default");
}

void checkWriteRead(const QString& name, const QVariant& value)
{
    const QVariant defaultValue = QStringLiteral("a default");
    PropertyBag written;
    written.WriteProperty(name, value, defaultValue);
    require(sameValue(written.ReadProperty(name, defaultValue), value), "a written value reads back");

    PropertyBag asDefault;
    asDefault.WriteProperty(name, value, value);
    require(asDefault.isEmpty(), "a value equal to its default is not stored");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PropertyBag bag = PropertyBag::fromJson(json);

    for (const QString& name : QJsonDocument::fromJson(json).object().keys()) {
        const QVariant value = bag.ReadProperty(name);
        convertEachWay(value);
        if (value.isValid())
            checkWriteRead(name, value);
    }

    const QByteArray once = bag.toJson();
    require(PropertyBag::fromJson(once).toJson() == once, "JSON text of a bag reads back to itself");
    return 0;
}
