#include "platform/web/webengine/ServedDocuments.h"

#include <QBuffer>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>

namespace platform {

ServedDocuments& ServedDocuments::of(QWebEngineProfile* profile)
{
    if (auto* installed = profile->findChild<ServedDocuments*>(QString(), Qt::FindDirectChildrenOnly))
        return *installed;
    auto* handler = new ServedDocuments(profile);
    profile->installUrlSchemeHandler(ServedScheme, handler);
    return *handler;
}

QUrl ServedDocuments::add(const QByteArray& body, const QByteArray& contentType)
{
    const QUrl address(
        QString::fromLatin1(ServedScheme + ':' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)));
    m_documents.insert(address, {body, contentType});
    return address;
}

// Once served, a document is the renderer's: nothing else may have it again.
void ServedDocuments::requestStarted(QWebEngineUrlRequestJob* job)
{
    const auto document = m_documents.constFind(job->requestUrl());
    if (job->requestMethod() != "GET" || document == m_documents.cend()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* device = new QBuffer(job);
    device->setData(document->body);
    device->open(QIODevice::ReadOnly);
    job->reply(document->contentType, device);
    m_documents.erase(document);
}

} // namespace platform
