#!/usr/bin/env python3
"""Serves the browser build's folder on this machine only, .wasm as application/wasm (browsers
compile it while it arrives only then), and prints the address.
   web-serve.py FOLDER [PORT]    PORT 0 picks a free one (the browser test does)"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # a rebuilt game is fetched anew, never mixed with an old program from the cache
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.quiet:
            return
        super().log_message(format, *args)


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    Handler.quiet = "--quiet" in sys.argv
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"GLUMP 4 is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
