#!/usr/bin/env python3
"""`make web-serve`: serves the browser build on 127.0.0.1 only and prints the address.

usage: web/serve.py SITE_DIR [PORT]   (PORT 0 or none: the first free one from 8600)
"""
import functools
import http.server
import socket
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        # A fresh build is always what the page loads.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py SITE_DIR [PORT]")
    site = sys.argv[1]
    ports = [int(sys.argv[2])] if len(sys.argv) > 2 and sys.argv[2] != "0" else range(8600, 8700)
    handler = functools.partial(SiteHandler, directory=site)
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    else:
        sys.exit("web-serve: no free port on 127.0.0.1 in %s" % (list(ports),))
    print("Marblefall is served at http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
