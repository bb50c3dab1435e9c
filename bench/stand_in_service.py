#!/usr/bin/env python3
"""A stand-in of the service on 127.0.0.1 for bench/measure_cli.sh.

Usage: stand_in_service.py MODE   MODE: slow (every reply after 50 ms) or endless (a reply that
never ends). Prints its port, then serves until it is ended. Each reply names one file by one address,
in the service's compact JSON.
"""
import socketserver
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

REPLY = b'{"DownloadUrl":[{"Url":"http:\\/\\/dl1.norvo.example\\/d\\/f.zip"}],"UrlKey":"k","FileName":"f.zip"}'


class Slow(BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(0.05)
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(REPLY)))
        self.end_headers()
        self.wfile.write(REPLY)

    def log_message(self, *args):
        pass


class Endless(Slow):
    def do_GET(self):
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
