# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the service worker with the site's version, a digest of every file it keeps offline,
# and the list of those files. Run with -DSITE= -DFILES=a|b|... -DTEMPLATE= -DOUTPUT= -P.
string(REPLACE "|" ";" FILES "${FILES}")
set(digests "")
set(SITE_FILES "\"./\"")
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND SITE_FILES ", \"${file}\"")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
