#include "platform/process/ParentWatch.h"

#include <windows.h>

#include <tlhelp32.h>

namespace platform {

namespace {

DWORD ownParent()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    DWORD parent = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            parent = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    return parent;
}

ULONGLONG createdAt(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return ~0ULL;
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

void CALLBACK endThisProcess(void*, BOOLEAN)
{
    TerminateProcess(GetCurrentProcess(), 1);
}

} // namespace

bool endWithParent(qint64 parent)
{
    // Windows keeps a parent's id after the parent has gone, and may give it to a new process.
    if (parent <= 0 || ownParent() != DWORD(parent))
        return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(parent));
    if (!process)
        return false;
    HANDLE wait = nullptr;
    // One that came after this process holds a reused id; one that has ended is no parent to watch.
    const bool watched =
        createdAt(process) <= createdAt(GetCurrentProcess()) &&
        WaitForSingleObject(process, 0) == WAIT_TIMEOUT &&
        RegisterWaitForSingleObject(&wait, process, endThisProcess, nullptr, INFINITE, WT_EXECUTEONLYONCE);
    // A watch holds the handle for the rest of the process's life.
    if (!watched)
        CloseHandle(process);
    return watched;
}

} // namespace platform
