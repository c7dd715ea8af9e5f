# SPDX-License-Identifier: GPL-3.0-or-later
# Writes what WRITER (run by NODE) prints from the rules into OUTPUT.
execute_process(COMMAND ${NODE} ${WRITER} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR table STREQUAL "")
    message(FATAL_ERROR "${WRITER} wrote nothing (${status})")
endif()
file(WRITE ${OUTPUT} "${table}")
