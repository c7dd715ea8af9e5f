#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints a deb-src list for a Debian release's own archive as apt itself reads the machine's
# sources: one line for each archive and suite, with every component apt fetches there.
# Usage: windows/debian-source-list.sh CODENAME [APT_OPTION...], the options being apt-get's
# (-o NAME=VALUE) to read a configuration other than the machine's.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 CODENAME [APT_OPTION...]" >&2; exit 2; }
codename=$1
shift
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# apt has parsed every one-line and deb822 file by then, and it knows each archive by the Release
# file it fetched: its Origin says Debian's own, whatever the mirror, and its Codename the release,
# whatever suite name the sources use. A third-party archive is left out even where it names the
# same suite. Signed-By is left out as well: the same archive may be listed with and without it,
# and the keys apt trusts by default (debian-archive-keyring's, in /etc/apt/trusted.gpg.d on
# Debian 12 and 13) are the ones that sign it.
tab=$'\t'
if ! targets=$(apt-get "$@" indextargets \
    --format "\$(TARGET_OF)$tab\$(ORIGIN)$tab\$(CODENAME)$tab\$(REPO_URI)$tab\$(RELEASE)$tab\$(COMPONENT)" 2>"$errors"); then
    cat "$errors" >&2
    echo "bookorder: apt could not read the machine's sources (see above)" >&2
    exit 1
fi
# The warnings apt gives on the machine's own sources, such as an archive listed twice, are the
# machine's business: every apt-get prints them there.
list=$(awk -F "$tab" -v codename="$codename" '
    ($1 == "deb" || $1 == "deb-src") && $2 == "Debian" &&
        ($3 == codename || $3 == codename "-updates" || $3 == codename "-security") {
        archive = $4 " " $5
        if (!(archive in components)) {
            order[++archives] = archive
            components[archive] = ""
        }
        if (index(" " components[archive] " ", " " $6 " ") == 0)
            components[archive] = components[archive] (components[archive] == "" ? "" : " ") $6
    }
    END { for (i = 1; i <= archives; i++) print "deb-src " order[i] " " components[order[i]] }' <<<"$targets")
if [ -z "$list" ]; then
    echo "bookorder: apt knows no Debian archive for $codename among the sources it has fetched; run apt-get update and try again" >&2
    exit 1
fi
printf '%s\n' "$list"
