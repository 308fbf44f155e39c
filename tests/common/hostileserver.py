#!/usr/bin/env python3
"""A module source on 127.0.0.1 that misbehaves on request.

Serves a folder as http.server does, except for the paths named in a rules
file (JSON: {"/path": "behaviour", ...}), which is read again on every request
so that one server plays every case of a test. Prints "port N" once listening.
Each path it stalls on is added as a line to "<rules file>.stalled" as the
stall begins, so a test can act during a stall without guessing when it starts.

Behaviours:
  stall-headers  read the request, answer nothing
  stall-body     send the headers of the real file, then nothing
  stall-mid      send the headers and half the real file, then nothing
  truncate       promise the real file's length, send half, close
  close          close the connection without an answer
  garbage        the real file's length of random bytes
  endless        an answer without length that never ends
  huge           promise 3 GB, then send bytes until the client leaves
  redirect-away  302 to another host
  redirect-page  302 to the server's own front page (an HTML listing)
  html           an HTML page instead of the file
  404            not found
  error-endless  a 500 whose page never ends
"""

import http.server
import json
import os
import socketserver
import sys
import time


def main():
    folder, rules_path = sys.argv[1], sys.argv[2]

    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def log_message(self, *args):
            pass

        def rule(self):
            try:
                with open(rules_path, encoding="utf-8") as rules:
                    return json.load(rules).get(self.path.split("?")[0])
            except (OSError, ValueError):
                return None

        def real_file(self):
            path = self.translate_path(self.path)
            try:
                with open(path, "rb") as data:
                    return data.read()
            except OSError:
                return b"x" * 4096

        def headers_for(self, length, content_type="application/octet-stream"):
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            if length is not None:
                self.send_header("Content-Length", str(length))
            else:
                self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.flush()

        def hang(self):
            with open(rules_path + ".stalled", "a", encoding="utf-8") as stalled:
                stalled.write(self.path + "\n")
            time.sleep(3600)

        def flood(self, chunk):
            """Sends the chunk again and again until the client leaves."""
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True

        def do_GET(self):
            behaviour = self.rule()
            if behaviour is None:
                return super().do_GET()
            body = self.real_file()
            if behaviour == "stall-headers":
                return self.hang()
            if behaviour == "stall-body":
                self.headers_for(len(body))
                return self.hang()
            if behaviour == "stall-mid":
                self.headers_for(len(body))
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                return self.hang()
            if behaviour == "truncate":
                self.headers_for(len(body))
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                return None
            if behaviour == "close":
                self.close_connection = True
                return None
            if behaviour == "garbage":
                junk = os.urandom(len(body))
                self.headers_for(len(junk))
                self.wfile.write(junk)
                return None
            if behaviour in ("endless", "huge"):
                self.headers_for(3 << 30 if behaviour == "huge" else None)
                return self.flood(os.urandom(1 << 16))
            if behaviour in ("redirect-away", "redirect-page"):
                self.send_response(302)
                port = self.server.server_address[1]
                target = "http://example.invalid/x" if behaviour == "redirect-away" else f"http://127.0.0.1:{port}/"
                self.send_header("Location", target)
                page = b"<html><body>Moved</body></html>"
                self.send_header("Content-Length", str(len(page)))
                self.end_headers()
                self.wfile.write(page)
                return None
            if behaviour == "html":
                page = b"<html><body><h1>Welcome</h1></body></html>"
                self.headers_for(len(page), "text/html")
                self.wfile.write(page)
                return None
            if behaviour == "404":
                return self.send_error(404)
            if behaviour == "error-endless":
                self.send_response(500)
                self.send_header("Connection", "close")
                self.end_headers()
                return self.flood(b"<p>error</p>" * 4096)
            return super().do_GET()

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    with Server(("127.0.0.1", 0), Handler) as server:
        print(f"port {server.server_address[1]}", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
