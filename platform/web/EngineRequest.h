#pragma once

#include <QByteArray>
#include <QLocale>
#include <QStringList>

namespace platform {

// What the browser engine sends with a navigation, for a request made without it that the service
// must not tell apart.
inline const QByteArray EngineUserAgent =
    QByteArrayLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "QtWebEngine/" QT_VERSION_STR " Chrome/102.0.5005.177 Safari/537.36");
inline const QByteArray EngineAccept =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,"
                      "image/apng,*/*;q=0.8,application/signed-exchange;v=b3;q=0.9");
// It follows this many redirects, to http and https only, and fails the next one as too many: 20
// requests for one navigation at most.
constexpr int EngineMaxRedirects = 19;

// The languages that both the engine and a request made without it ask for: the desktop's, as Qt
// names them, English for the C locale. The engine sends none of its own, and Qt Network always
// sends one.
inline QByteArray acceptLanguage()
{
    QStringList languages = QLocale::system().uiLanguages();
    languages.removeAll(QStringLiteral("C"));
    if (languages.isEmpty())
        languages << QStringLiteral("en");
    return languages.join(u',').toLatin1();
}

} // namespace platform
