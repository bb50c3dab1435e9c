#include "platform/web/webengine/OrderedReads.h"

#include <algorithm>

namespace platform {

OrderedReads::Ticket OrderedReads::startRead(const LoadOutcome& outcome)
{
    m_entries.push_back({m_next, {outcome, HtmlDocument()}, false});
    return m_next++;
}

void OrderedReads::answer(Ticket ticket, const HtmlDocument& document)
{
    const auto answered = std::find_if(m_entries.begin(), m_entries.end(),
                                       [ticket](const Entry& entry) { return entry.ticket == ticket; });
    if (answered == m_entries.end())
        return;
    for (auto overtaken = m_entries.begin(); overtaken != answered; ++overtaken)
        abandon(*overtaken, LoadOutcome::Status::Stopped);
    answered->completion.document = document;
    answered->answered = true;
    handOnAnswered();
}

void OrderedReads::add(const Completion& completion)
{
    m_entries.push_back({m_next++, completion, true});
    handOnAnswered();
}

void OrderedReads::abandonAll(LoadOutcome::Status status)
{
    for (Entry& entry : m_entries)
        abandon(entry, status);
    handOnAnswered();
}

void OrderedReads::abandon(Entry& entry, LoadOutcome::Status status)
{
    if (entry.answered)
        return;
    entry.completion = {{status, LoadOutcome::ErrorDomain::None, 0}, HtmlDocument()};
    entry.answered = true;
}

void OrderedReads::handOnAnswered()
{
    // Taken off before delivery, so a receiver that adds or abandons sees the queue as it is.
    while (!m_entries.empty() && m_entries.front().answered) {
        const Completion completion = m_entries.front().completion;
        m_entries.pop_front();
        m_deliver(completion);
    }
}

} // namespace platform
