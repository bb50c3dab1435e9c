#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace platform {

// The body element of a loaded document: its text as the browser renders it. A null body (the
// document has none) has a null text.
class HtmlBody {
public:
    HtmlBody() = default;
    explicit HtmlBody(QString innerText)
        : m_innerText(std::move(innerText))
    {
    }

    bool isNull() const { return !m_innerText; }
    QString InnerText() const { return m_innerText.value_or(QString()); }

private:
    std::optional<QString> m_innerText;
};

// A loaded document as far as its reader needs it. A null document (nothing loaded, or its text
// could not be read) has a null body.
class HtmlDocument {
public:
    HtmlDocument() = default;
    // A document; without a body text it is one without a body.
    explicit HtmlDocument(std::optional<QString> bodyText)
        : m_body(bodyText ? HtmlBody(std::move(*bodyText)) : HtmlBody())
    {
    }

    bool isNull() const { return !m_body; }
    HtmlBody Body() const { return m_body.value_or(HtmlBody()); }

private:
    std::optional<HtmlBody> m_body;
};

} // namespace platform
