#!/usr/bin/env python3
"""Serves the web build's site folder (build-web/site/) over HTTP for a browser, as a static host
should: the types a browser needs (.wasm, .webmanifest), the precompressed copy beside each file
(.br, else .gz) when the browser's Accept-Encoding takes it, with Content-Encoding and
Vary: Accept-Encoding, and "no-cache" so the browser checks for a new build while the game's
service worker keeps its own copy. With --port 0 it picks a free port; it prints the address it
listens on as its first line."""
import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
        ".ogg": "audio/ogg",
        ".png": "image/png",
        ".webp": "image/webp",
        ".json": "application/json",
        ".html": "text/html; charset=utf-8",
    }
    encodings = (("br", ".br"), ("gzip", ".gz"))

    def accepted(self):
        wanted = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, quality = part.strip().partition(";")
            if quality.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                continue
            wanted.add(name.strip().lower())
        return wanted

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path) and not path.endswith((".br", ".gz")):
            wanted = self.accepted()
            for encoding, suffix in self.encodings:
                if encoding in wanted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, plain, encoded, encoding):
        f = open(encoded, "rb")
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(plain))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return f

    def send_response(self, code, message=None):
        self.sent_code = code
        super().send_response(code, message)

    def copyfile(self, source, outputfile):
        # Counts the bytes of every answer's body (--log): the benchmark's bytes over the wire.
        before = source.tell()
        super().copyfile(source, outputfile)
        if self.server.log is not None:
            encoding = "identity"
            if source.name.endswith(".br"):
                encoding = "br"
            elif source.name.endswith(".gz"):
                encoding = "gzip"
            path = self.path.split("?")[0]
            with self.server.log_lock:
                self.server.log.write(f"{path} {self.sent_code} {source.tell() - before} "
                                      f"{encoding}\n")
                self.server.log.flush()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True, help="the folder to serve (build-web/site)")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--log", help="a file that gets a line per answer: path, status, bytes of "
                        "the body sent, encoding")
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.dir)
    server = http.server.ThreadingHTTPServer((options.host, options.port), handler)
    server.quiet = options.quiet
    server.log = open(options.log, "a", encoding="utf-8") if options.log else None
    server.log_lock = threading.Lock()
    host, port = server.server_address[:2]
    print(f"http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
