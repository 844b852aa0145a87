#!/usr/bin/env python3
"""Serves a folder of static files on loopback, as any static web host would: the browser build's
page (web.sh) and its test. Prints the address it serves on, one line, once it listens. With --lan
it serves every network this machine is on, for a phone on the same Wi-Fi, and prints the address
the phone opens."""
import argparse
import functools
import http.server
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt page is always the one loaded.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def lan_address():
    """This machine's address on the network its default route leaves by (a UDP socket's connect
    picks the route and sends nothing); None without one."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))  # an address kept for documentation: never answered
        return probe.getsockname()[0]
    except OSError:
        return None
    finally:
        probe.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8080, help="0 takes a free one")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--lan", action="store_true", help="serve the local network, not only this machine")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("0.0.0.0" if args.lan else "127.0.0.1", args.port), handler)
    server.quiet = args.quiet
    host = "127.0.0.1"
    if args.lan:
        host = lan_address()
        if host is None:
            print("serve.py: this machine is on no network; serving it on every address anyway", file=sys.stderr)
            host = "127.0.0.1"
    print(f"http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
