#pragma once

#include "platform/web/LoadOutcome.h"

#include <QObject>
#include <QString>
#include <QStringList>

// A browser control's loads as a table compares them, for either back end of it.
namespace support {

inline QString describe(const platform::HtmlDocument& document)
{
    if (document.isNull())
        return QStringLiteral("<no document>");
    if (document.Body().isNull())
        return QStringLiteral("<no body>");
    return document.Body().InnerText();
}

// A succeeded load by its document, any other by how it ended.
inline QString describe(const platform::Completion& completion)
{
    using Status = platform::LoadOutcome::Status;
    switch (completion.outcome.status) {
    case Status::Succeeded:
        return describe(completion.document);
    case Status::Failed:
        return completion.document.isNull() ? QStringLiteral("<failed>")
                                            : QStringLiteral("<failed, a document>");
    case Status::Stopped:
        return QStringLiteral("<stopped>");
    case Status::RendererGone:
        return QStringLiteral("<renderer gone>");
    case Status::Refused:
        return QStringLiteral("<refused>");
    case Status::TooLarge:
        return QStringLiteral("<too large>");
    }
    return QStringLiteral("<unknown>");
}

// The latest load of a browser.
template <class Browser>
QString describe(const Browser& browser)
{
    return describe(platform::Completion{browser.outcome(), browser.Document()});
}

// How each DocumentComplete of a browser ended, in order.
class Completions {
public:
    template <class Browser>
    explicit Completions(Browser& browser)
    {
        QObject::connect(&browser, &Browser::DocumentComplete, &browser,
                         [this, &browser] { m_texts.append(describe(browser)); });
    }
    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
};

} // namespace support
