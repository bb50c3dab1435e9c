#include "platform/shell/Shell.h"

#include "platform/shell/BrowserCommand.h"
#include "platform/shell/CommandLine.h"

#include <string>

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace platform {

namespace {

// Some of the shell's handlers are COM objects, which want an apartment on the calling thread;
// one the thread already has is kept.
class ComApartment {
public:
    ComApartment()
        : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~ComApartment()
    {
        if (m_entered)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    const bool m_entered;
};

qint64 open(const QString& file, const QString& parameters, int showState)
{
    const ComApartment apartment;
    const std::wstring fileName = file.toStdWString();
    const std::wstring parameterText = parameters.toStdWString();
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    // The process is kept for its id; a file that cannot be opened shows no box of the shell's.
    open.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    open.lpFile = fileName.c_str();
    open.lpParameters = parameterText.empty() ? nullptr : parameterText.c_str();
    open.nShow = showState;
    if (!ShellExecuteExW(&open) || !open.hProcess)
        return 0;
    const DWORD id = GetProcessId(open.hProcess);
    CloseHandle(open.hProcess);
    return id;
}

} // namespace

qint64 Shell(const QString& commandLine, int showState) noexcept
{
    if (const auto browser = browserArguments(commandLine)) {
        const std::optional<QString> address = openerAddress(*browser);
        return address ? open(*address, {}, showState) : 0;
    }
    const ProgramAndParameters split = splitProgram(commandLine);
    return split.program.isEmpty() ? 0 : open(split.program, split.parameters, showState);
}

} // namespace platform
