# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/common.sh and the tests' tests/support/testlib.sh: the one way every script
# and test stops on a fault. Sourced, not run.

# Says what went wrong, as "$fail_as" says who speaks (by default bookorder), and stops.
fail() {
    printf '%s: %s\n' "${fail_as:-bookorder}" "$*" >&2
    exit 1
}
