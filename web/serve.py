#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the built page on this machine only, as any static web server would, and prints its
# address once it listens.
#
# Usage: serve.py --root DIR [--port N]   (port 0, the default, takes any free port)

import argparse
import functools
import http.server
import sys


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

    def log_message(self, format, *args):
        # Quiet: a test's output is its own.
        pass


def main():
    parser = argparse.ArgumentParser(description="Serve the built page on 127.0.0.1.")
    parser.add_argument("--root", required=True, help="the built site, with index.html at its top")
    parser.add_argument("--port", type=int, default=0, help="the port; 0 takes any free one")
    options = parser.parse_args()
    handler = functools.partial(PageHandler, directory=options.root)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
