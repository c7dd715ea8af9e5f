# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time: installs the desktop entry with the installed binary's full path in Exec.
# Expects DESKTOP_ENTRY_TEMPLATE, DESKTOP_ENTRY_WORKDIR, DESKTOP_ENTRY_DESTINATION (under the
# prefix) and GAMESDIR.
set(BOOKORDER_EXEC "${CMAKE_INSTALL_PREFIX}/${GAMESDIR}/bookorder")
# A path with a space or another reserved character is quoted as the desktop entry format asks,
# and its backslashes escaped once more as in any string value of the file.
if(BOOKORDER_EXEC MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${BOOKORDER_EXEC}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(BOOKORDER_EXEC "\"${quoted}\"")
endif()
# One file per prefix, so that installs to two prefixes at once do not share it.
string(MD5 prefix_key "${CMAKE_INSTALL_PREFIX}")
get_filename_component(entry_name "${DESKTOP_ENTRY_TEMPLATE}" NAME_WLE)
set(entry "${DESKTOP_ENTRY_WORKDIR}/${prefix_key}/${entry_name}")
configure_file("${DESKTOP_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DESKTOP_ENTRY_DESTINATION}" TYPE FILE FILES "${entry}")
