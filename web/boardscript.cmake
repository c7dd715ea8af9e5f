# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page's script: the arrow keys' walk that WRITER (run by NODE) prints from the rules,
# then SCRIPT as it stands, into OUTPUT, as the browser takes it (shippedscript.cmake).
execute_process(COMMAND ${NODE} ${WRITER} OUTPUT_VARIABLE moves RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR moves STREQUAL "")
    message(FATAL_ERROR "${WRITER} did not write the arrow keys' walk (${status})")
endif()
file(READ ${SCRIPT} script)
include(${CMAKE_CURRENT_LIST_DIR}/shippedscript.cmake)
shipped_script(shipped "${moves}${script}")
file(WRITE ${OUTPUT} "${shipped}")
