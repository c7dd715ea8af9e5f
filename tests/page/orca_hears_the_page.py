#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a short keyboard game on the web page in Chromium under the real Orca screen reader and
# checks what it says after each press, from the speech Orca records in its debug log.
#
# Usage: orca_hears_the_page.py SITE   (SITE: the folder scripts/web.sh --build-only makes)

import os
import re
import stat
import subprocess
import sys
import tempfile

# Both Orca tests play through the harness in tests/support.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import orcaharness  # noqa: E402
from orcaharness import Press  # noqa: E402

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def chromium_flags():
    """The flags every Chromium of the page's tests and benchmarks starts with."""
    with open(os.path.join(PROJECT, "tests", "support", "chromium-flags.txt"), encoding="utf-8") as flags:
        return [line.strip() for line in flags if line.strip() and not line.startswith("#")]


# Chromium logs every console message of a page at one level, whatever its kind, so any of them
# counts: the page has nothing to say on its console in play. Older releases write the line
# number as CONSOLE(5), Chromium 156 as CONSOLE:5.
CONSOLE = re.compile(r"^\[[^]]*:CONSOLE(?:\(\d+\)|:\d+)\] .*$", re.M)


def sandbox_can_run():
    """Whether Chromium's sandbox can start here: it refuses root, and needs either user
    namespaces, which a chroot and some containers refuse, or its setuid helper
    (chromium-sandbox)."""
    if os.getuid() == 0:
        return False
    helper = "/usr/lib/chromium/chrome-sandbox"
    if os.path.exists(helper) and os.stat(helper).st_mode & stat.S_ISUID:
        return True
    return subprocess.run(["unshare", "--user", "true"], capture_output=True, check=False).returncode == 0


class Page(orcaharness.Target):
    name = "page"
    tools = ["chromium"]
    # A player who presses Tab as the page loads, with Orca's default settings (its reading of a
    # page as it loads on): before Orca would start reading, while it would be reading, and later.
    after_loading = [0.5, 2, 5]

    def words(self, major):
        return orcaharness.OrcaWords(major, letters=True)

    def game(self, words):
        """After each key Orca must say its echo, then the focus reading, or what it says of the
        focused button's change, then the game's answer, and nothing else. The page opens with
        the focus on the board's toolbar, so Orca is in its focus mode from the start and does
        not read the page; Tab goes on to 1 Chronicles, slot 1, and the focus stays there."""
        return [
            Press("Tab", [words.button("1Ch"), "1 Chronicles, slot 1."],
                  "Tab from the board to its first button, in Orca's focus mode since the page loaded",
                  context=True),
            Press("space", [], "an inert press: the game does nothing, so nothing more is said"),
            Press("Down Down Down Down Right Right Right Right Right", [words.button("Gen"), "Genesis, slot 30."],
                  "the arrows walk to Genesis", ends=True),
            Press("space", self.renamed(words, "1Ch", "1 Chronicles, slot 30.") + ["Genesis, slot 1. Score 10."],
                  "a correct move: 1 Chronicles comes to the focused button"),
            Press("space", ["Wrong, score 5."], "a wrong press: 1 Chronicles is not due"),
            Press("h", ["Hint: E."], "H, a hint"),
            Press("h", ["Hint: E."], "H again: the same words, said again"),
            Press("s", ["Score 5. 1 of 66 placed."], "S, the score on demand: the hints' cost is not shown yet"),
            Press("s", ["Score 5. 1 of 66 placed."], "S again: the same words, said again"),
            Press("ctrl+r", self.renamed(words, "Gen", "Genesis, slot 30.") + ["New game. Score 0."],
                  "Ctrl+R, a reset: Genesis comes back to the focused button"),
            Press("s", ["Score 0. 0 of 66 placed."], "S after the reset"),
        ]

    @staticmethod
    def renamed(words, name, description):
        # A button whose book changes under the focus is a new button in its place, and the
        # focus moves to it: Orca reads it as it reads any focus move, once.
        return [words.button(name), description]

    def browser_environment(self, scratch):
        """The browser's environment: the session's own here."""
        return dict(os.environ)

    def browser_flags(self):
        """Flags for the browser beyond every test's."""
        return []

    def server_command(self):
        return [sys.executable, os.path.join(PROJECT, "web", "serve.py"), "--root", self.argument, "--port", "0"]

    def launch(self, scratch):
        server = subprocess.Popen(self.server_command(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = server.stdout.readline().strip()
        if not address.startswith("http://127.0.0.1:"):
            orcaharness.stop(server)
            raise OSError(f"the page's server did not say where it listens: {address!r}")
        # A profile of its own each launch: each is a first visit.
        profile = tempfile.mkdtemp(dir=scratch, prefix="chromium-")
        command = ["chromium", f"--user-data-dir={profile}", *chromium_flags(), "--no-default-browser-check",
                   "--password-store=basic",
                   # Without it Chromium builds its accessibility tree late, and Orca meets a
                   # page that is still loading.
                   "--force-renderer-accessibility",
                   # Console messages as CONSOLE(...) lines on stderr.
                   "--enable-logging=stderr", "--v=0",
                   *self.browser_flags(), f"--app={address}"]
        if not sandbox_can_run():
            command.insert(1, "--no-sandbox")
        with open(f"{scratch}/chromium.err", "a") as errors:
            browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors,
                                       env=self.browser_environment(scratch))
        return [browser, server]

    def check(self, scratch, words, before):
        failures = []
        with open(f"{scratch}/chromium.err", errors="replace") as errors:
            console = CONSOLE.findall(errors.read())
        if console:
            failures.append("the page wrote on its console:\n" + "\n".join(console))
        return failures + [f"Chromium: {failure}" for failure in orcaharness.closed_cleanly(scratch)]


if __name__ == "__main__":
    if len(sys.argv) == 2 and not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        orcaharness.fail(f"no page in {sys.argv[1]}: build it first with scripts/web.sh --build-only")
    orcaharness.main(Page, "orca_hears_the_page.py SITE")
