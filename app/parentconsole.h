// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the console the program was typed in, for the text that answers its command line.
#pragma once

#include <cstdio>

// `stream` (stdout or stderr) where it leads somewhere: a console, a file or a pipe. A GUI
// program's streams lead nowhere when it is started from cmd or PowerShell; it then writes to the
// console of the process that started it, if that has one. No console is ever made: started from
// the Start menu, nothing shows and no window opens.
std::FILE *parentConsoleOr(std::FILE *stream);
