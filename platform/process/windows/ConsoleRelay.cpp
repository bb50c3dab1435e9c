#include "platform/process/ConsoleRelay.h"

#include "platform/process/windows/OwnProgram.h"
#include "platform/process/windows/Relay.h"

namespace platform {

namespace {

// Set for the run on the console: should its handles not reach it, it goes on as it is rather
// than starting yet another run.
constexpr wchar_t RelayedMark[] = L"NORVO_RELAYED_TO_CONSOLE";

bool relayed()
{
    return GetEnvironmentVariableW(RelayedMark, nullptr, 0) > 0;
}

// A console window program is already attached to it (Wine attaches one to its parent's).
bool onParentConsole()
{
    return AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED;
}

} // namespace

std::optional<int> relayToParentConsole()
{
    const StandardHandles own = ownStandardHandles();
    if ((leadsSomewhere(own.output) && leadsSomewhere(own.error)) || relayed() || !onParentConsole())
        return std::nullopt;
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Standard input stays as it was: the console's keys are the shell's, which no longer waits.
    const StandardHandles handles{own.input, leadsSomewhere(own.output) ? own.output : console,
                                  leadsSomewhere(own.error) ? own.error : console};
    SetEnvironmentVariableW(RelayedMark, L"1");
    const std::optional<DWORD> status = relay(ownProgram(), GetCommandLineW(), handles);
    SetEnvironmentVariableW(RelayedMark, nullptr);
    CloseHandle(console);
    if (!status)
        return std::nullopt;
    return int(*status);
}

} // namespace platform
