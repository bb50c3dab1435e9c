#pragma once

#include <QByteArray>
#include <QHash>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace platform {

// The scheme of documents the program already holds, served to its read pages by the engine with
// no network request. Registered by prepareBrowser.
inline const QByteArray ServedScheme = QByteArrayLiteral("norvo-read");

// Serves each document it holds once, at an address of its own that nobody can guess, with the
// Content-Type it came with, charset and all; any other address of the scheme fails.
class ServedDocuments final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    // The one of `profile`, installed on it at the first call.
    static ServedDocuments& of(QWebEngineProfile* profile);

    QUrl add(const QByteArray& body, const QByteArray& contentType);
    void withdraw(const QUrl& address) { m_documents.remove(address); }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    struct Document {
        QByteArray body;
        QByteArray contentType;
    };

    QHash<QUrl, Document> m_documents;
};

} // namespace platform
