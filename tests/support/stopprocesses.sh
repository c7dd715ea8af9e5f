# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the compositor checks. Sourced, not run.

# Stops the processes "$@", the last started first, each waited for, and then the children they
# leave behind (a compositor's shell, Xwayland, portals started over D-Bus), which outlive them by
# a moment.
stop_processes() {
    local index pid children=() _
    for ((index = $#; index >= 1; index--)); do
        pid=${!index}
        children+=($(cat /proc/"$pid"/task/*/children 2>/dev/null || true))
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}
