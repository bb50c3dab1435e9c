#include "platform/process/windows/Relay.h"

namespace platform {

namespace {

// A handle closed when it goes.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr)
        : m_handle(handle)
    {
    }
    ~OwnedHandle()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return m_handle; }
    HANDLE* receive() { return &m_handle; }

private:
    HANDLE m_handle;
};

// Handed on to a child only as a handle it inherits.
HANDLE inheritable(HANDLE handle, OwnedHandle& copy)
{
    if (!leadsSomewhere(handle) || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(),
                                                    copy.receive(), 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy.get();
}

// Our programs write UTF-8: a console shows their lines as that while one runs, and as it did
// before once it has ended.
class Utf8Console {
public:
    Utf8Console()
        : m_previous(GetConsoleOutputCP())
    {
        if (m_previous != 0 && m_previous != CP_UTF8)
            SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Console()
    {
        if (m_previous != 0 && m_previous != CP_UTF8)
            SetConsoleOutputCP(m_previous);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    const UINT m_previous;
};

HANDLE jobEndingWithThisProcess()
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // What the program starts is its own: a browser it opens stays open when it ends.
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
    if (job)
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

} // namespace

std::optional<DWORD> relay(const std::wstring& program, std::wstring commandLine,
                           const StandardHandles& handles)
{
    OwnedHandle input, output, error;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(handles.input, input);
    startup.hStdOutput = inheritable(handles.output, output);
    startup.hStdError = inheritable(handles.error, error);
    // Closed with this process, the job's last handle: that ends what runs in it.
    static const OwnedHandle job(jobEndingWithThisProcess());
    const Utf8Console utf8;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &started))
        return std::nullopt;
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    // Where jobs do not nest (before Windows 8), it runs outside one.
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    return status;
}

StandardHandles ownStandardHandles()
{
    return {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
}

bool leadsSomewhere(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

} // namespace platform
