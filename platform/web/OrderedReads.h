#pragma once

#include "platform/web/HtmlDocument.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

// The documents of finished loads, handed on in the order the loads finished, each exactly once.
// Most are read from the renderer, which answers later and in order; some are known at once.
// An unanswered read that a later answer overtakes, or that is abandoned, is handed on as no
// document: the frame it was sent to is gone, and with it any answer.
class OrderedReads {
public:
    using Ticket = std::uint64_t;
    using Deliver = std::function<void(const HtmlDocument&)>;

    explicit OrderedReads(Deliver deliver)
        : m_deliver(std::move(deliver))
    {
    }

    Ticket startRead();
    // An answer for a read already handed on is ignored.
    void answer(Ticket ticket, const HtmlDocument& document);
    // A document known now, handed on in its turn.
    void add(const HtmlDocument& document);
    void abandonAll();

private:
    struct Entry {
        Ticket ticket;
        std::optional<HtmlDocument> document;
    };

    void handOnAnswered();

    Deliver m_deliver;
    std::deque<Entry> m_entries;
    Ticket m_next = 0;
};

} // namespace platform
