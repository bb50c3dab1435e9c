#include "platform/web/qnetwork/ReplyPage.h"

#include "platform/web/BodyText.h"
#include "platform/web/qnetwork/ResourcelessDocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace platform {

namespace {

// How far into an HTML body the engine looks for the charset a meta element names.
constexpr qsizetype CharsetPrescanBytes = 1024;

bool namesCharset(const QByteArray& contentType)
{
    return contentType.toLower().contains("charset=");
}

// `<meta charset="x">`, or `<meta http-equiv="Content-Type" content="text/html; charset=x">`.
QByteArray declaredCharset(const QByteArray& body)
{
    static const QRegularExpression meta(QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([-\w.:]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString start = QString::fromLatin1(body.first(std::min(body.size(), CharsetPrescanBytes)));
    return meta.match(start).captured(1).toLatin1();
}

QByteArray typeForDecoding(const QByteArray& body, const QByteArray& contentType, bool html)
{
    if (!html || namesCharset(contentType))
        return contentType;
    const QByteArray declared = declaredCharset(body);
    return declared.isEmpty() ? contentType : "text/html; charset=" + declared;
}

// The engine's text starts with these normalised, as the HTML standard reads its input.
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// A block's text, with its line breaks (<br>) as line feeds and no stand-ins for pictures; the
// blanks collapsed at its end gone, as they are from the engine's lines.
QString blockText(const QTextBlock& block)
{
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter).replace(QChar::LineSeparator, u'\n');
    if (block.blockFormat().nonBreakableLines())
        return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

// A cell's first block after the first cell of its row: apart from the one before by a tab.
bool startsLaterCell(const QTextBlock& block)
{
    const QTextCursor at(block);
    const QTextTable* table = at.currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(at);
    return cell.column() > 0 && cell.firstCursorPosition().block() == block;
}

} // namespace

std::optional<ReplyPage> replyPage(const QByteArray& body, const QByteArray& contentType, bool html)
{
    const std::optional<QString> text = bodyText(body, typeForDecoding(body, contentType, html));
    if (!text)
        return std::nullopt;
    return ReplyPage{withLineFeeds(*text), html};
}

// Text is always laid out; HTML by its tags: "<" then a letter, "/", "!" or "?".
bool fitsLayout(const ReplyPage& page)
{
    if (!page.html)
        return true;
    qsizetype tags = 0;
    const QString& text = page.text;
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'<', at + 1)) {
        const QChar next = text[at + 1];
        tags += next.isLetter() || next == u'/' || next == u'!' || next == u'?';
        if (tags > MaxLaidOutTags)
            return false;
    }
    return true;
}

void layOut(const ReplyPage& page, QTextDocument& document)
{
    if (page.html)
        document.setHtml(page.text);
    else
        document.setPlainText(page.text);
}

// Empty blocks add nothing, as empty elements add no line to the engine's text.
QString innerText(const ReplyPage& page, const QTextDocument& laidOut)
{
    if (!page.html)
        return page.text;
    QString text;
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        const QString line = blockText(block);
        if (line.isEmpty() && !block.blockFormat().nonBreakableLines())
            continue;
        if (!text.isEmpty())
            text += startsLaterCell(block) ? u'\t' : u'\n';
        text += line;
    }
    return text;
}

QString innerText(const ReplyPage& page)
{
    if (!page.html)
        return page.text;
    ResourcelessDocument document;
    document.setUndoRedoEnabled(false);
    layOut(page, document);
    return innerText(page, document);
}

} // namespace platform
