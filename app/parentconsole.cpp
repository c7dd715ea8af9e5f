// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: attaches to the parent's console for the text of --help, --version and mistakes.
#include "parentconsole.h"

// Only the Windows build compiles this file; the guard keeps the Linux lint, which reads every
// source, from looking for windows.h.
#ifdef _WIN32
#include <windows.h>

namespace {

// A handle that leads somewhere. A GUI program started from cmd holds none, or one of a console
// it is not attached to, which Windows does not know as a file.
bool leadsSomewhere(DWORD stream)
{
    HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

std::FILE *parentConsoleOr(std::FILE *stream)
{
    if (leadsSomewhere(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE))
        return stream;
    // Access is denied when the process is attached already, as Wine attaches a GUI program to
    // the console it was started from. Any other failure means the parent has none.
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0 && GetLastError() != ERROR_ACCESS_DENIED)
        return stream;
    // A stream of its own, not stdout reopened: the C runtime will not reopen a standard stream
    // that had no handle at start. exit() flushes and closes it.
    std::FILE *console = std::fopen("CONOUT$", "w");
    return console != nullptr ? console : stream;
}
#endif
