# SPDX-License-Identifier: GPL-3.0-or-later
# Writes each page with the digest of every other file it takes, so that the page itself says
# which build it is of, then the service worker with the site's version, each file's digest, and
# the list of the files it keeps offline (the first page as "./", the address it is opened at).
# A page names each file it takes with the file's digest. Run with -DSITE= -DPAGE=
# -DFILES=a|b|... [-DOTHER_PAGES=name=path|...] -DTEMPLATE= -DOUTPUT= -P; FILES names index.html
# first. PAGE, written to SITE/index.html, and each of OTHER_PAGES, written to SITE/name (the
# pages of the other languages), hold "<!-- build ... -->" once.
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
# `source` stamped and written to SITE/`name`.
function(stamp_page source name)
    file(READ ${source} page)
    string(REGEX MATCHALL "<!-- build [^ ]+ -->" stamps "${page}")
    list(LENGTH stamps stamp_count)
    if(NOT stamp_count EQUAL 1)
        message(FATAL_ERROR "stampworker.cmake: ${source} must hold \"<!-- build ... -->\" once, holds it ${stamp_count} times")
    endif()
    string(REGEX REPLACE "<!-- build [^ ]+ -->" "<!-- build ${SITE_BUILD} -->" page "${page}")
    # The page names each file it takes with its digest ("board.js?sha256=..."), so that every
    # request says which bytes it wants, whichever worker answers it. The manifest keeps its plain
    # address, which is the installed app's.
    foreach(file ${FILES})
        if(file STREQUAL "manifest.webmanifest")
            continue()
        endif()
        file(SHA256 ${SITE}/${file} digest)
        string(REPLACE "." "\\." pattern "${file}")
        string(REGEX REPLACE "=\"${pattern}(\\?sha256=[0-9a-f]+)?\"" "=\"${file}?sha256=${digest}\"" page "${page}")
    endforeach()
    file(WRITE ${SITE}/${name} "${page}")
endfunction()
stamp_page(${PAGE} index.html)
string(REPLACE "|" ";" OTHER_PAGES "${OTHER_PAGES}")
set(other_names)
foreach(other ${OTHER_PAGES})
    string(REGEX MATCH "^[^=]+" name "${other}")
    string(REGEX REPLACE "^[^=]+=" "" source "${other}")
    stamp_page(${source} ${name})
    list(APPEND other_names ${name})
endforeach()

file(SHA256 ${SITE}/index.html page_digest)
set(digests "index.html ${page_digest}\n${build_digests}")
set(SITE_FILES "\"./\"")
set(SITE_DIGESTS "\"./\": \"${page_digest}\"")
foreach(name ${other_names})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
endforeach()
foreach(file ${other_names} ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND SITE_FILES ", \"${file}\"")
    string(APPEND SITE_DIGESTS ", \"${file}\": \"${digest}\"")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
