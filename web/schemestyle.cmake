# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's style sheet and page with the styles' colours from the rules, which WRITER (run
# by NODE) prints: its custom properties before STYLE into STYLE_OUTPUT, and its theme colours in
# place of PAGE's theme-color placeholder into PAGE_OUTPUT.
foreach(part style meta)
    execute_process(COMMAND ${NODE} ${WRITER} ${part} OUTPUT_VARIABLE ${part} RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR "${${part}}" STREQUAL "")
        message(FATAL_ERROR "${WRITER} did not write the styles' ${part} (${status})")
    endif()
endforeach()
# The meta lines go inside a line of the page, which has its own end.
string(STRIP "${meta}" meta)
file(READ ${STYLE} sheet)
file(WRITE ${STYLE_OUTPUT} "${style}${sheet}")
set(placeholder "<meta name=\"theme-color\" content=\"@THEME_COLORS@\">")
file(READ ${PAGE} page)
string(FIND "${page}" "${placeholder}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${placeholder}")
endif()
string(REPLACE "${placeholder}" "${meta}" page "${page}")
file(WRITE ${PAGE_OUTPUT} "${page}")
