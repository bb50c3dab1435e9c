#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include <windows.h>

namespace support {

// Starts `program` as the desktop, or a console's shell that does not redirect a window program,
// starts it: with no standard handles. Its exit status once it ends within `waitMs`; nothing when it
// cannot start or does not end in time.
inline std::optional<int> runWithoutHandles(const QString& program, const QStringList& arguments,
                                            DWORD waitMs)
{
    std::wstring line =
        (QStringLiteral("\"%1\" ").arg(QDir::toNativeSeparators(program)) + arguments.join(u' '))
            .toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return std::nullopt;
    const bool ended = WaitForSingleObject(started.hProcess, waitMs) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    if (!ended)
        return std::nullopt;
    return int(code);
}

} // namespace support
