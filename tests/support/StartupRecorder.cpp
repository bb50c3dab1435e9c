// A Windows program that stands in for one another program starts (the platform's web browser, say):
// it writes how it was started to the file that STARTUP_RECORD names, and ends. The record is two
// UTF-8 lines: the command line as GetCommandLineW gives it, then the show state its first window
// was asked for (GetStartupInfoW's wShowWindow), or "none" when the starter set none. It opens no
// window and no console, and uses the system's own DLLs alone, so it runs wherever it is copied.
#include <windows.h>

namespace {

constexpr const wchar_t* RecordVariable = L"STARTUP_RECORD";
// A command line holds at most 32767 UTF-16 units, each at most 3 bytes of UTF-8.
constexpr int LineBytes = 3 * 32767 + 1;

class File {
public:
    explicit File(const wchar_t* path)
        : m_handle(
              CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~File()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    bool writeLine(const wchar_t* text) const
    {
        static char bytes[LineBytes + 1];
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, LineBytes, nullptr, nullptr);
        if (size == 0)
            return false;
        bytes[size - 1] = '\n'; // in place of the terminating zero
        DWORD written = 0;
        return WriteFile(m_handle, bytes, static_cast<DWORD>(size), &written, nullptr) &&
               written == static_cast<DWORD>(size);
    }

private:
    HANDLE m_handle;
};

bool writeRecord(const wchar_t* path, const wchar_t* showState)
{
    const File file(path);
    return file.isOpen() && file.writeLine(GetCommandLineW()) && file.writeLine(showState);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(RecordVariable, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 5)
        return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    wchar_t showState[8] = L"none";
    if (startup.dwFlags & STARTF_USESHOWWINDOW)
        wsprintfW(showState, L"%u", static_cast<unsigned>(startup.wShowWindow));

    // Written aside, then renamed: whoever waits for the record never reads half of it.
    wchar_t partial[MAX_PATH];
    wsprintfW(partial, L"%s.part", path);
    if (!writeRecord(partial, showState))
        return 1;
    return MoveFileExW(partial, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
