/*
 * Recognises web addresses in lines of text, and writes and reads the labelled list of them.
 * downloadAddresses() gets back what labelledAddresses() wrote, as long as each address passes
 * isDownloadAddress().
 */
#include "app/lookup/Addresses.h"

#include <QUrl>

#include <algorithm>

namespace app {

namespace {

// The control characters are C0, DEL and C1; QChar::isSpace knows every blank.
bool isBlankOrControl(QChar c)
{
    const char16_t unit = c.unicode();
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f) || c.isSpace();
}

} // namespace

bool isDownloadAddress(QStringView text)
{
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
        return false;
    // Comes before QUrl, whose tolerant parsing would encode a space instead of refusing it.
    if (std::any_of(text.begin(), text.end(), isBlankOrControl))
        return false;
    return !QUrl(text.toString()).host().isEmpty();
}

bool isLabelledAddress(QStringView lineBefore, QStringView line)
{
    return lineBefore == AddressLabel && isDownloadAddress(line);
}

std::optional<QString> openableAddress(QStringView line)
{
    const QUrl url(line.toString(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return QString::fromLatin1(url.toEncoded());
}

QStringList downloadAddresses(const QString& resultText)
{
    const QStringList lines =
        QString(resultText).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    QStringList addresses;
    // Starts at 1, as each line is judged with the one before. One labelled address splits into an
    // empty line, the label and the address, and matches at 2.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (isLabelledAddress(lines[i - 1], lines[i]))
            addresses << lines[i];
    return addresses;
}

QString labelledAddresses(const QStringList& addresses)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (const QString& address : addresses)
        text += lineBreak + AddressLabel + lineBreak + address;
    return text;
}

} // namespace app
