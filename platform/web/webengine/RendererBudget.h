#pragma once

#include <QtGlobal>

#include <optional>

namespace platform {

// How much a renderer may grow while a page of at most `replyBytes` streams into it. It grows by
// somewhat more than the bytes that came, HTML by more than plain text, and takes some room of its
// own to start a document: the allowance stays above both. Reading the body once it has loaded
// costs far more, but only then.
class RendererBudget {
public:
    explicit RendererBudget(qint64 replyBytes)
        : m_allowance(3 * replyBytes + 32 * 1024 * 1024)
    {
    }

    // Whether a renderer of `residentBytes` has spent the budget, counted from its size when first
    // asked since the last reset.
    bool spentBy(qint64 residentBytes)
    {
        if (!m_start)
            m_start = residentBytes;
        return residentBytes - *m_start > m_allowance;
    }

    void reset() { m_start.reset(); }

private:
    qint64 m_allowance;
    std::optional<qint64> m_start;
};

// The resident size of a process, or nothing once it has gone.
std::optional<qint64> residentBytes(qint64 pid);

} // namespace platform
