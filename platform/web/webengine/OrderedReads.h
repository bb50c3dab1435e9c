#pragma once

#include "platform/web/LoadOutcome.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

// The completions of finished loads, handed on in the order the loads finished, each exactly once.
// A load that succeeded waits for its document, read from the renderer, which answers later and in
// order; the others are known at once. An unanswered read that a later answer overtakes is handed
// on as stopped, with no document: the frame it was sent to is gone, and with it any answer.
class OrderedReads {
public:
    using Ticket = std::uint64_t;
    using Deliver = std::function<void(const Completion&)>;

    explicit OrderedReads(Deliver deliver)
        : m_deliver(std::move(deliver))
    {
    }

    // A read of the document of a load that ended with `outcome`.
    Ticket startRead(const LoadOutcome& outcome);
    // An answer for a read already handed on is ignored.
    void answer(Ticket ticket, const HtmlDocument& document);
    // A completion known now, handed on in its turn.
    void add(const Completion& completion);
    // Every unanswered read is handed on in its turn with no document and `status`.
    void abandonAll(LoadOutcome::Status status);

private:
    struct Entry {
        Ticket ticket;
        Completion completion;
        bool answered;
    };

    void abandon(Entry& entry, LoadOutcome::Status status);
    void handOnAnswered();

    Deliver m_deliver;
    std::deque<Entry> m_entries;
    Ticket m_next = 0;
};

} // namespace platform
