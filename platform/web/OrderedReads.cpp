/*
 * Keeps a queue that only its front can leave, so delivery follows the order of arrival. startRead
 * queues an empty place and add a filled one; answer and abandonAll fill places already queued.
 * Whatever fills one then drains the filled front to m_deliver.
 */
#include "platform/web/OrderedReads.h"

#include <algorithm>

namespace platform {

OrderedReads::Ticket OrderedReads::startRead()
{
    m_entries.push_back({m_next, std::nullopt});
    return m_next++;
}

void OrderedReads::answer(Ticket ticket, const HtmlDocument& document)
{
    const auto answered = std::find_if(m_entries.begin(), m_entries.end(),
                                       [ticket](const Entry& entry) { return entry.ticket == ticket; });
    if (answered == m_entries.end())
        return;
    // With reads 0, 1 and 2 waiting, an answer for 1 fills 0 with an empty document and hands on
    // both; 2 stays queued.
    for (auto overtaken = m_entries.begin(); overtaken != answered; ++overtaken) {
        if (!overtaken->document)
            overtaken->document = HtmlDocument();
    }
    answered->document = document;
    handOnAnswered();
}

void OrderedReads::add(const HtmlDocument& document)
{
    m_entries.push_back({m_next++, document});
    handOnAnswered();
}

void OrderedReads::abandonAll()
{
    for (Entry& entry : m_entries) {
        if (!entry.document)
            entry.document = HtmlDocument();
    }
    handOnAnswered();
}

void OrderedReads::handOnAnswered()
{
    // Taken off before delivery, so a receiver that adds or abandons sees the queue as it is.
    while (!m_entries.empty() && m_entries.front().document) {
        const HtmlDocument document = *m_entries.front().document;
        m_entries.pop_front();
        m_deliver(document);
    }
}

} // namespace platform
