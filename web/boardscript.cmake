# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's script: the arrow keys' walk that WRITER (run by NODE) prints from the rules,
# then SCRIPT as it stands, into OUTPUT.
execute_process(COMMAND ${NODE} ${WRITER} OUTPUT_VARIABLE moves RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR moves STREQUAL "")
    message(FATAL_ERROR "${WRITER} did not write the arrow keys' walk (${status})")
endif()
file(READ ${SCRIPT} script)
file(WRITE ${OUTPUT} "${moves}${script}")
