#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

namespace platform {

// This process's standard input, read as its bytes come, on the thread that made the reader. One
// reader a process: it takes whatever arrives. On Windows, where a pipe has no notifier, a thread
// of its own waits on the pipe and hands each piece over through the event loop; a piece that
// comes after the reader is gone is dropped.
class StandardInput : public QObject {
    Q_OBJECT

public:
    StandardInput();
    ~StandardInput() override;

signals:
    // Bytes in the order they came, as many as one read gave.
    void received(const QByteArray& bytes);
    // The writer has closed its end, or the input cannot be read: nothing more comes.
    void ended();

private:
    struct Source;
    std::unique_ptr<Source> m_source;
};

} // namespace platform
