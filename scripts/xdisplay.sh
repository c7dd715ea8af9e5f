# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts, the tests and the benchmarks that need an X display of their own, or one
# that nobody serves. Sourced, not run.
#
# An X server listens on a socket file, /tmp/.X11-unix/X<n>, and on Linux on an abstract socket,
# @/tmp/.X11-unix/X<n>, which clients try first. The abstract one lives in the network namespace,
# not the file system: a server in another chroot or container on the same machine is invisible
# in /tmp and still answers. So a display is taken as Xvfb hands out a free one (-displayfd: it
# skips every number whose sockets are held, abstract ones included), and a display "nobody
# serves" is one that no socket of either kind, lock file or TCP port answers on.

# Whether an X server holds display number "$1": its socket file or lock file in this root, its
# abstract socket anywhere on the machine (/proc/net/unix), or its TCP port.
x_display_is_served() {
    local number=$1 port
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && return 0
    awk -v name="@/tmp/.X11-unix/X$number" '$NF == name { found = 1 } END { exit !found }' \
        /proc/net/unix 2>/dev/null && return 0
    port=$(printf ':%04X' $((6000 + number)))
    # Listening (state 0A) on the port, any address.
    awk -v port="$port" 'substr($2, length($2) - 4) == port && $4 == "0A" { found = 1 } END { exit !found }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Prints a display number, "$1" or the first above it, that no X server answers on.
unserved_x_display() {
    local number=${1:-200}
    while x_display_is_served "$number"; do number=$((number + 1)); done
    echo "$number"
}

# Starts Xvfb on a display it picks itself, with the options "$@" after -displayfd, its output in
# "$XVFB_LOG" (default: none); sets xvfb_pid and xvfb_display (":N") once it answers, or returns 1.
# -noreset: by default the server resets as its last client leaves, and a program that connects
# meanwhile, the game started again after one that ended, is refused as if no display answered.
start_xvfb() {
    local number_file _
    number_file=$(mktemp)
    Xvfb -displayfd 3 -noreset "$@" 3>"$number_file" >"${XVFB_LOG:-/dev/null}" 2>&1 &
    xvfb_pid=$!
    xvfb_display=
    for _ in $(seq 100); do
        if [ -s "$number_file" ]; then
            xvfb_display=:$(head -n 1 "$number_file")
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    [ -n "$xvfb_display" ]
}
