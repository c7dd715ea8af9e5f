#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the built page on this machine only, as any static web server would, and prints its
# address once it listens.
#
# Usage: serve.py --root DIR [--port N] [--folder-page FILE]
# Port 0, the default, takes any free port. --folder-page answers the site's own address with FILE
# (index.es.html), as a host that chooses the page by the browser's Accept-Language does for that
# browser (docs/hosting.md), with its Vary header.

import argparse
import functools
import http.server
import sys
import urllib.parse


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Types a static host gives these files; Python's own table lacks some on Debian 12.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".svg": "image/svg+xml",
    }

    folder_page = None
    # Whether this request's answer is the folder page, which differs by Accept-Language.
    chosen = False

    def log_message(self, format, *args):
        # Quiet: a test's output is its own.
        pass

    def send_head(self):
        self.chosen = False
        address = urllib.parse.urlsplit(self.path)
        if self.folder_page and address.path == "/":
            self.chosen = True
            self.path = urllib.parse.urlunsplit(("", "", f"/{self.folder_page}", address.query, ""))
        return super().send_head()

    def end_headers(self):
        if self.chosen:
            self.send_header("Vary", "Accept-Language")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serve the built page on 127.0.0.1.")
    parser.add_argument("--root", required=True, help="the built site, with index.html at its top")
    parser.add_argument("--port", type=int, default=0, help="the port; 0 takes any free one")
    parser.add_argument("--folder-page", help="the page to answer the site's own address with, as a host "
                        "that chose it by the browser's Accept-Language does")
    options = parser.parse_args()
    if options.folder_page and not (options.folder_page.startswith("index.") and options.folder_page.endswith(".html")
                                    and "/" not in options.folder_page):
        parser.error(f"--folder-page wants one of the site's pages (index.es.html), not {options.folder_page}")
    handler = functools.partial(PageHandler, directory=options.root)
    PageHandler.folder_page = options.folder_page
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
