// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: starts a program as a console or a desktop would, and says what it showed.
//
// Usage: consoleparent REPORT MODE PROGRAM [ARGUMENT...], MODE being
//   console       with a console of its own, and standard handles that lead nowhere: what a GUI
//                 program started from cmd or PowerShell holds on Windows, where Wine would
//                 otherwise pass it the console's handles;
//   file=PATH     with a console, and standard output and standard error going to the file PATH,
//                 as cmd starts a program whose output is redirected;
//   detached      with no console and no standard handles, as the Start menu starts it.
// It writes the program's exit status to the file REPORT, then each line the program left in the
// console: the console is the thing looked at, and AllocConsole takes over the standard handles.
// Only the Windows build compiles this file; the guard keeps the Linux lint, which reads every
// source, from looking for windows.h.
#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Windows takes a command line, not a list: each argument quoted as the C runtime unquotes it.
std::wstring quoted(const wchar_t *argument)
{
    std::wstring text = L"\"";
    int backslashes = 0;
    for (const wchar_t *c = argument; *c != L'\0'; ++c) {
        if (*c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(static_cast<size_t>(*c == L'"' ? 2 * backslashes + 1 : backslashes), L'\\');
        backslashes = 0;
        text += *c;
    }
    text.append(static_cast<size_t>(2 * backslashes), L'\\');
    return text + L"\"";
}

// The console's text, line by line, without the blanks that pad each line to the buffer's width.
void printConsole(std::FILE *out)
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(console, &info) == 0) {
        std::fputs("consoleparent: cannot read the console\n", out);
        return;
    }
    std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(
            console, line.data(), static_cast<DWORD>(line.size()), COORD { 0, row }, &read);
        std::wstring text = line.substr(0, read);
        text.erase(text.find_last_not_of(L' ') + 1);
        std::fprintf(out, "console: %ls\n", text.c_str());
    }
    CloseHandle(console);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 4) {
        std::fputs("usage: consoleparent REPORT console|file=PATH|detached PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::FILE *out = _wfopen(argv[1], L"w");
    if (out == nullptr)
        return 3;
    const std::wstring mode = argv[2];

    FreeConsole();
    if (mode == L"detached") {
        for (DWORD stream : { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE })
            SetStdHandle(stream, nullptr);
    } else if (AllocConsole() == 0) {
        std::fputs("consoleparent: no console\n", out);
        return 3;
    }
    std::wstring commandLine = quoted(argv[3]);
    for (int index = 4; index < argc; ++index)
        commandLine += L" " + quoted(argv[index]);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    BOOL inherit = FALSE;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (mode.rfind(L"file=", 0) == 0) {
        SECURITY_ATTRIBUTES inheritable { sizeof inheritable, nullptr, TRUE };
        file = CreateFileW(mode.substr(5).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fputs("consoleparent: cannot write the file\n", out);
            return 3;
        }
        startup.hStdOutput = file;
        startup.hStdError = file;
        inherit = TRUE;
    }
    PROCESS_INFORMATION process {};
    if (CreateProcessW(
            nullptr, commandLine.data(), nullptr, nullptr, inherit, 0, nullptr, nullptr, &startup, &process)
        == 0) {
        std::fprintf(out, "consoleparent: cannot start the program (error %lu)\n", GetLastError());
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::fprintf(out, "exit status: %lu\n", status);
    if (mode != L"detached")
        printConsole(out);
    std::fclose(out);
    return 0;
}
#endif
