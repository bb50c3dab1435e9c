// The program file as Windows reads it: its version record through GetFileVersionInfoW and
// VerQueryValueW, and its icon, which Explorer takes from the file's first icon group.
#include "app/lookup/Settings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <windows.h>

#include <cwchar>
#include <memory>
#include <optional>

namespace {

// The record's language 0804 followed by its code page 04b0, both in hex; 0x04b0 is 1200, so
// translation() checks the same pair as numbers.
const QString StringBlock = QStringLiteral("080404b0");

// Paths start from the test program's own folder, so the working directory does not matter. The
// application object must exist by then.
QString besideTest(const char* relativePath)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relativePath));
}

// Also used on the record's query paths: cleaning turns backslashes into slashes and the native
// form turns them back, so "\StringFileInfo\..." and the root "\" come through unchanged.
std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
}

// The program file's whole version record; empty when it has none.
QByteArray versionRecord()
{
    const std::wstring file = nativePath(besideTest(NORVO_PROGRAM_FROM_TEST));
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    QByteArray record(size, '\0');
    // A file without a version record gives size 0, which ends here before the second call is
    // made.
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, record.data()))
        return {};
    return record;
}

// VerQueryValueW counts a string's length in characters and other values in bytes, so `unitBytes`
// is 2 for strings and 1 otherwise: "3.01" with its null is 5 characters, 10 bytes. The result is
// a copy, because `found` points into `record`, which callers pass as a temporary.
std::optional<QByteArray> value(const QByteArray& record, const QString& path, qsizetype unitBytes)
{
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.constData(), nativePath(path).c_str(), &found, &length))
        return std::nullopt;
    return QByteArray(static_cast<const char*>(found), length * unitBytes);
}

// A string of the record, up to its terminating null.
std::optional<QString> text(const QByteArray& record, const QString& key)
{
    const auto units = value(record, QStringLiteral("\\StringFileInfo\\") + StringBlock + u'\\' + key, 2);
    if (!units)
        return std::nullopt;
    const auto* characters = reinterpret_cast<const wchar_t*>(units->constData());
    // The count is bounded by the value's own size, so a string without a null is not read past
    // its end: of the 10 bytes of "3.01", at most 5 units are looked at and 4 taken.
    return QString::fromWCharArray(characters,
                                   static_cast<qsizetype>(wcsnlen(characters, units->size() / 2)));
}

// The address is put together by the program's own Settings from its default host, so the expected
// text follows a change to either.
QString builtInHomePage()
{
    app::Settings settings;
    settings.AuthorHost = QString::fromLatin1(app::DefaultAuthorHost);
    return settings.HomePageUrl();
}

struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

// Mapped as data, the program's code is not run and its imports are not loaded. The result is null
// when the file cannot be opened.
Module programResources()
{
    return Module(LoadLibraryExW(nativePath(besideTest(NORVO_PROGRAM_FROM_TEST)).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Takes the type before the name, the reverse of FindResourceW. The bytes are copied, so they
// outlive the module; a resource that is not found gives an empty array.
QByteArray resource(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded)
        return {};
    return QByteArray(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

// Returning FALSE stops the enumeration at the first name. With no icon group it is not called and
// the caller's pointer stays null. The pointer is kept after the call, which holds for integer
// names only; icon() insists on one.
BOOL CALLBACK takeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first)
{
    *reinterpret_cast<LPCWSTR*>(first) = name;
    return FALSE;
}

// An icon file's images, each as the file holds it.
QList<QByteArray> iconFileImages(const QByteArray& file)
{
    QList<QByteArray> images;
    const int count = file.size() < 6 ? 0 : qFromLittleEndian<quint16>(file.constData() + 4);
    // The header takes 6 bytes and each entry 16, with the image's size at 8 and its offset at 12:
    // entry 1 starts at 22. A directory cut short ends the loop at its last whole entry.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const char* entry = file.constData() + 6 + 16 * i;
        images << file.mid(qFromLittleEndian<quint32>(entry + 12), qFromLittleEndian<quint32>(entry + 8));
    }
    return images;
}

} // namespace

class TestVersionResource : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the other tests, so a missing record is reported once.
    void initTestCase()
    {
        QVERIFY2(!versionRecord().isEmpty(), NORVO_PROGRAM_FROM_TEST " has no version record");
    }

    void strings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("FileDescription") << "FileDescription" << QStringLiteral("Norvo下载助手 迷你版3.1");
        QTest::newRow("ProductName") << "ProductName" << QStringLiteral("NorvoHelper-mini3.0");
        QTest::newRow("FileVersion") << "FileVersion" << QStringLiteral("3.01");
        QTest::newRow("ProductVersion") << "ProductVersion" << QStringLiteral("3.01");
        QTest::newRow("InternalName") << "InternalName" << QStringLiteral("Norvohelper-mini3.1");
        QTest::newRow("OriginalFilename") << "OriginalFilename" << QStringLiteral("Norvohelper-mini3.1.exe");
        // The home page at the built-in host: the file cannot follow a setting.
        QTest::newRow("CompanyName") << "CompanyName" << builtInHomePage();
    }

    void strings()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const std::optional<QString> found = text(versionRecord(), key);
        QVERIFY2(found, qPrintable(key + QStringLiteral(" is not in block ") + StringBlock));
        QCOMPARE(*found, expected);
    }

    // One language and code page, which name the strings' block: Chinese (PRC) and UTF-16.
    void translation()
    {
        const auto pairs = value(versionRecord(), QStringLiteral("\\VarFileInfo\\Translation"), 1);
        QVERIFY(pairs);
        // Each pair is two 16-bit numbers, so a second language would make this 8.
        QCOMPARE(pairs->size(), 4);
        QCOMPARE(qFromLittleEndian<quint16>(pairs->constData()), quint16(0x0804));
        QCOMPARE(qFromLittleEndian<quint16>(pairs->constData() + 2), quint16(1200));
    }

    void fixedVersion()
    {
        const auto fixed = value(versionRecord(), QStringLiteral("\\"), 1);
        QVERIFY(fixed);
        QCOMPARE(fixed->size(), qsizetype(sizeof(VS_FIXEDFILEINFO)));
        VS_FIXEDFILEINFO info;
        // Copied out, since the byte array promises no alignment for the structure.
        memcpy(&info, fixed->constData(), sizeof info);
        QCOMPARE(info.dwSignature, DWORD(VS_FFI_SIGNATURE));
        // MAKELONG takes the low word first: (1, 3) is 0x00030001, version 3.1, where the strings
        // say 3.01.
        QCOMPARE(info.dwFileVersionMS, DWORD(MAKELONG(1, 3)));
        QCOMPARE(info.dwFileVersionLS, DWORD(MAKELONG(0, 0)));
        QCOMPARE(info.dwProductVersionMS, DWORD(MAKELONG(1, 3)));
        QCOMPARE(info.dwProductVersionLS, DWORD(MAKELONG(0, 0)));
        QCOMPARE(info.dwFileType, DWORD(VFT_APP));
        QCOMPARE(info.dwFileOS, DWORD(VOS_NT_WINDOWS32));
    }

    // Explorer shows the first icon group: ours, 1, with every image of the icon file as it is, and
    // Windows makes an icon of each size from it, the 256-pixel PNG among them.
    void icon()
    {
        const Module module = programResources();
        QVERIFY(module);
        LPCWSTR first = nullptr;
        // The return value is no use here: stopping from the callback also makes it FALSE. `first`
        // tells whether a group was found.
        EnumResourceNamesW(module.get(), RT_GROUP_ICON, takeFirstName, reinterpret_cast<LONG_PTR>(&first));
        QVERIFY(first && IS_INTRESOURCE(first));
        QCOMPARE(reinterpret_cast<quintptr>(first), quintptr(1));

        const QByteArray group = resource(module.get(), RT_GROUP_ICON, MAKEINTRESOURCEW(1));
        QFile kept(besideTest(NORVO_ICON_FROM_TEST));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QList<QByteArray> images = iconFileImages(kept.readAll());
        QCOMPARE(images.size(), 6);
        // A group entry is an icon file's entry with a 2-byte resource id in place of the 4-byte
        // offset, so 14 bytes, not 16: six images make 90.
        QCOMPARE(group.size(), 6 + 14 * images.size());
        QCOMPARE(qFromLittleEndian<quint16>(group.constData() + 4), quint16(images.size()));
        for (qsizetype i = 0; i < images.size(); ++i) {
            const char* entry = group.constData() + 6 + 14 * i;
            // The side is kept in one byte, where 256 does not fit and is written 0.
            const int side = quint8(entry[0]) == 0 ? 256 : quint8(entry[0]);
            const quint16 id = qFromLittleEndian<quint16>(entry + 12);
            QVERIFY2(resource(module.get(), RT_ICON, MAKEINTRESOURCEW(id)) == images[i],
                     qPrintable(QString::number(side)));
            // Loaded by the group's name, so Windows chooses the image for `side`. Without
            // LR_SHARED the icon belongs to the test and has to be destroyed.
            HICON made =
                static_cast<HICON>(LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
            QVERIFY2(made, qPrintable(QString::number(side)));
            ICONINFO info{};
            // GetIconInfo makes new bitmaps, which are deleted apart from the icon.
            QVERIFY(GetIconInfo(made, &info));
            BITMAP colours{};
            GetObjectW(info.hbmColor, sizeof colours, &colours);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(made);
            // Compared after the handles are released, because a failed QCOMPARE returns from the
            // test at once.
            QCOMPARE(int(colours.bmWidth), side);
        }
    }
};

QTEST_GUILESS_MAIN(TestVersionResource)
#include "tst_version_resource.moc"
