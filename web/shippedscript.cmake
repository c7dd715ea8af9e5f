# SPDX-License-Identifier: GPL-3.0-or-later
# A script as the browser takes it: its licence line first, then the code without its whole-line
# comments, blank lines and indentation, which a first visit would otherwise pay for (a third of
# the page's scripts, gzipped, and a twentieth more). The sources keep them; a comment after code
# on its line stays. No script of the page's breaks a string or a template across lines.
function(shipped_script result text)
    string(REGEX REPLACE "^[ \t]*//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
    string(REGEX REPLACE "\n([ \t]*\n)+" "\n" text "${text}")
    string(REGEX REPLACE "^\n+" "" text "${text}")
    set(${result} "// SPDX-License-Identifier: GPL-3.0-or-later\n${text}" PARENT_SCOPE)
endfunction()

# Run on its own (cmake -DSCRIPT=IN -DOUTPUT=OUT -P shippedscript.cmake), it writes SCRIPT as the
# browser takes it.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    file(READ ${SCRIPT} script)
    shipped_script(shipped "${script}")
    file(WRITE ${OUTPUT} "${shipped}")
endif()
