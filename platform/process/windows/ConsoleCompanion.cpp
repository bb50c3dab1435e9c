// The console program beside a window program of the same name: NAME.com runs NAME.exe with this
// console's standard handles, waits for it, and exits with its status (see ConsoleRelay.h).
#include "platform/process/windows/OwnProgram.h"
#include "platform/process/windows/Relay.h"

namespace {

// On the console as it is, or as UTF-8 where standard error is a file or a pipe.
void tell(const std::wstring& line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (WriteConsoleW(error, line.c_str(), DWORD(line.size()), &written, nullptr))
        return;
    std::string bytes(
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), bytes.data(), int(bytes.size()), nullptr,
                        nullptr);
    WriteFile(error, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace

int main()
{
    const std::wstring companion = platform::ownProgram();
    const std::wstring program = companion.substr(0, companion.rfind(L'.')) + L".exe";
    if (const std::optional<DWORD> status =
            platform::relay(program, GetCommandLineW(), platform::ownStandardHandles()))
        return int(*status);
    tell(program + L" cannot be started\r\n");
    return 2;
}
