# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the Windows release folder and lists its files for the installer and the uninstaller,
# so that the uninstaller removes exactly what was installed and nothing else; with ZIP and
# PORTABLE, zips the folder into PORTABLE too.
# Usage: cmake -DSTAGE=FOLDER -DFILES=LIST [-DSTRIP=STRIP] [-DZIP=ZIP -DPORTABLE=FILE] -P stage.cmake,
# where each line of the file LIST is SOURCE|PLACE, PLACE being the file's path in the release folder.
# The installer and the zip keep each file's time and the zip its permissions: the files get the
# same ones in every build, the time of SOURCE_DATE_EPOCH where it is set.
cmake_minimum_required(VERSION 3.25)
if(NOT STAGE OR NOT FILES)
    message(FATAL_ERROR "usage: cmake -DSTAGE=FOLDER -DFILES=LIST [-DSTRIP=STRIP] [-DZIP=ZIP -DPORTABLE=FILE] -P stage.cmake")
endif()
set(date "$ENV{SOURCE_DATE_EPOCH}")
if(NOT date MATCHES "^[0-9]+$")
    string(TIMESTAMP date "%s")
endif()
# As UTF-8: file(STRINGS) otherwise cuts a line at every byte that is not ASCII, as a folder's name
# may have.
file(STRINGS "${FILES}" entries ENCODING UTF-8)

file(REMOVE_RECURSE "${STAGE}")
set(places)
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 place)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing: it should ship as ${place}")
    endif()
    get_filename_component(folder "${STAGE}/${place}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${source}" "${STAGE}/${place}")
    # Symbols serve no one on a player's machine and double the download.
    if(STRIP AND place MATCHES "\\.(exe|dll)$")
        execute_process(COMMAND "${STRIP}" --strip-unneeded "${STAGE}/${place}" RESULT_VARIABLE stripped)
        if(NOT stripped EQUAL 0)
            message(FATAL_ERROR "${STRIP} failed on ${place}")
        endif()
    endif()
    file(CHMOD "${STAGE}/${place}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    execute_process(COMMAND touch -d "@${date}" "${STAGE}/${place}" RESULT_VARIABLE touched)
    if(NOT touched EQUAL 0)
        message(FATAL_ERROR "could not set the time of ${place}")
    endif()
    list(APPEND places "${place}")
endforeach()

# The installer's File lines, folder by folder, and the uninstaller's Delete lines, deepest
# folders last removed.
list(SORT places)
set(install_lines)
set(uninstall_lines)
set(folders)
set(current_folder "-")
foreach(place IN LISTS places)
    get_filename_component(folder "${place}" DIRECTORY)
    string(REPLACE "/" "\\" windows_place "${place}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder STREQUAL "")
            string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install_lines "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            list(APPEND folders "${windows_folder}")
        endif()
        set(current_folder "${folder}")
    endif()
    string(APPEND install_lines "File \"${STAGE}/${place}\"\n")
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${windows_place}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(APPEND uninstall_lines "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
get_filename_component(lists "${STAGE}" DIRECTORY)
file(WRITE "${lists}/install-files.nsh" "${install_lines}")
file(WRITE "${lists}/uninstall-files.nsh" "${uninstall_lines}")

# The zip: its members in sorted order, each with the file's time in UTC, as a DOS time is local,
# and nothing more (-X: no owner, no extra time fields).
if(ZIP AND PORTABLE)
    get_filename_component(top "${STAGE}" NAME)
    list(TRANSFORM places PREPEND "${top}/")
    list(JOIN places "\n" members)
    file(WRITE "${lists}/zip-members.txt" "${members}\n")
    file(REMOVE "${PORTABLE}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP}" -X -D -q -@ "${PORTABLE}"
        INPUT_FILE "${lists}/zip-members.txt" WORKING_DIRECTORY "${lists}" RESULT_VARIABLE zipped)
    if(NOT zipped EQUAL 0)
        message(FATAL_ERROR "${ZIP} could not make ${PORTABLE}")
    endif()
endif()
