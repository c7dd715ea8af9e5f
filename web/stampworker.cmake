# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page with the digest of every other file it takes, so that the page itself says which
# build it is of, then the service worker with the site's version, each file's digest, and the
# list of the files it keeps offline (the page as "./", the address it is opened at). The page names
# each file it takes with the file's digest. Run with
# -DSITE= -DPAGE= -DFILES=a|b|... -DTEMPLATE= -DOUTPUT= -P; FILES names index.html first. PAGE,
# written to SITE/index.html, holds "<!-- build ... -->" once.
string(REPLACE "|" ";" FILES "${FILES}")
list(POP_FRONT FILES page_file)
if(NOT page_file STREQUAL "index.html")
    message(FATAL_ERROR "stampworker.cmake: FILES must name index.html first, not ${page_file}")
endif()
set(build_digests "")
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND build_digests "${file} ${digest}\n")
endforeach()
string(SHA256 SITE_BUILD "${build_digests}")
file(READ ${PAGE} page)
string(REGEX MATCHALL "<!-- build [^ ]+ -->" stamps "${page}")
list(LENGTH stamps stamp_count)
if(NOT stamp_count EQUAL 1)
    message(FATAL_ERROR "stampworker.cmake: ${PAGE} must hold \"<!-- build ... -->\" once, holds it ${stamp_count} times")
endif()
string(REGEX REPLACE "<!-- build [^ ]+ -->" "<!-- build ${SITE_BUILD} -->" page "${page}")
# The page names each file it takes with its digest ("board.js?sha256=..."), so that every request
# says which bytes it wants, whichever worker answers it. The manifest keeps its plain address,
# which is the installed app's.
foreach(file ${FILES})
    if(file STREQUAL "manifest.webmanifest")
        continue()
    endif()
    file(SHA256 ${SITE}/${file} digest)
    string(REPLACE "." "\\." pattern "${file}")
    string(REGEX REPLACE "=\"${pattern}(\\?sha256=[0-9a-f]+)?\"" "=\"${file}?sha256=${digest}\"" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html "${page}")

file(SHA256 ${SITE}/index.html page_digest)
set(digests "index.html ${page_digest}\n${build_digests}")
set(SITE_FILES "\"./\"")
set(SITE_DIGESTS "\"./\": \"${page_digest}\"")
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND SITE_FILES ", \"${file}\"")
    string(APPEND SITE_DIGESTS ", \"${file}\": \"${digest}\"")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
