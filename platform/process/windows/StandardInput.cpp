#include "platform/process/StandardInput.h"

#include <mutex>
#include <thread>

#include <windows.h>

namespace platform {

namespace {

// What the reading thread hands its pieces to: the reader while it lives. A blocked ReadFile on a
// pipe cannot be called off (Wine does not cancel it), so the thread is never joined: the reader
// lets go of it, and it ends with the input or the process.
struct Mailbox {
    std::mutex mutex;
    StandardInput* owner = nullptr;
};

void post(Mailbox& mailbox, const QByteArray& bytes, bool last)
{
    const std::lock_guard<std::mutex> lock(mailbox.mutex);
    if (!mailbox.owner)
        return;
    StandardInput* const owner = mailbox.owner;
    // Queued: emitted on the owner's thread, and dropped with the owner if it goes first.
    QMetaObject::invokeMethod(
        owner,
        [owner, bytes, last] {
            if (last)
                emit owner->ended();
            else
                emit owner->received(bytes);
        },
        Qt::QueuedConnection);
}

void readUntilTheEnd(const std::shared_ptr<Mailbox>& mailbox, HANDLE input)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    DWORD read = 0;
    while (ReadFile(input, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0)
        post(*mailbox, buffer.left(static_cast<qsizetype>(read)), false);
    post(*mailbox, {}, true);
}

} // namespace

struct StandardInput::Source {
    std::shared_ptr<Mailbox> mailbox;
};

StandardInput::StandardInput()
    : m_source(std::make_unique<Source>(Source{std::make_shared<Mailbox>()}))
{
    m_source->mailbox->owner = this;
    std::thread(readUntilTheEnd, m_source->mailbox, GetStdHandle(STD_INPUT_HANDLE)).detach();
}

StandardInput::~StandardInput()
{
    const std::lock_guard<std::mutex> lock(m_source->mailbox->mutex);
    m_source->mailbox->owner = nullptr;
}

} // namespace platform
