#!/usr/bin/env python3
"""A stand-in of the service on 127.0.0.1 for bench/measure_cli.sh and bench/measure_window_endless.sh.

Usage: stand_in_service.py MODE   MODE: slow (every reply after 50 ms) or endless (the pick code
"endless" gets a reply that never ends, any other the slow one). Prints its port, then serves until it
is ended. Each reply names one file by one address, /d/PICKCODE/f.zip, in the service's compact JSON.
"""
import socketserver
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def pick_code(path):
    return parse_qs(urlsplit(path).query).get("pickcode", [""])[0]


def reply(code):
    address = "http:\\/\\/dl1.norvo.example\\/d\\/%s\\/f.zip" % code
    return ('{"DownloadUrl":[{"Url":"%s"}],"UrlKey":"k","FileName":"f.zip"}' % address).encode()


class Slow(BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(0.05)
        body = reply(pick_code(self.path))
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Endless(Slow):
    def do_GET(self):
        if pick_code(self.path) != "endless":
            super().do_GET()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.end_headers()
        self.wfile.write(b'{"FileName":"f","DownloadUrl":["')
        chunk = b"x" * (1 << 20)
        try:
            while True:
                self.wfile.write(chunk)
        except OSError:
            pass


def main():
    handler = {"slow": Slow, "endless": Endless}[sys.argv[1]]
    socketserver.TCPServer.allow_reuse_address = True
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
