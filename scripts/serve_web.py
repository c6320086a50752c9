"""Serves the browser build's folder on 127.0.0.1 only. Usage: serve_web.py FOLDER PORT

- the WebAssembly MIME type, which browsers insist on for compiling while downloading;
- the gzip and brotli copies that scripts/web writes beside each file (`x.br`, `x.gz`),
  sent with their Content-Encoding to a browser that accepts them;
- a year's cache for the files under a version folder (their names change with every
  build) and a check with the server for everything else (the page, the service worker, the
  manifest), so that a new build is seen on the next visit and never mixes with an old one;
- a bounded pool of threads: idle connections are dropped after a while and wait their turn
  instead of each holding a thread of its own;
- one line, never a traceback, for a request it cannot serve (a NUL in the path, a client
  gone mid-answer).
"""
import concurrent.futures
import functools
import http.server
import os
import re
import socket
import sys
import urllib.parse

WORKERS = 32
IDLE_SECONDS = 10
VERSIONED = re.compile(r"^/[0-9a-f]{12}/")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings a request accepts, without those it refuses with q=0."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        refused = any(f.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for f in fields[1:])
        if not refused:
            accepted.add(name)
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = IDLE_SECONDS
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
        ".txt": "text/plain; charset=utf-8",
    }

    def send_head(self):
        raw = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        if "\x00" in raw or "\\" in raw:
            self.send_error(400, "a path with a NUL or a backslash")
            return None
        self.encoding = None
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                return self.send_file(path + suffix, self.guess_type(path), name)
        return self.send_file(path, self.guess_type(path), None)

    def send_file(self, path, content_type, encoding):
        try:
            stream = open(path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            size = os.fstat(stream.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.encoding = encoding
            self.end_headers()
            return stream
        except Exception:
            stream.close()
            raise

    def end_headers(self):
        if VERSIONED.match(self.path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            # A rebuilt game must not meet a stale half of the old one in the browser's cache.
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        pass


class PooledServer(http.server.HTTPServer):
    """Each connection is served by one of a few threads rather than a thread of its own."""

    daemon_threads = True

    def __init__(self, address, handler):
        super().__init__(address, handler)
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS)

    def process_request(self, request, client_address):
        self.pool.submit(self.serve_one, request, client_address)

    def serve_one(self, request, client_address):
        try:
            self.finish_request(request, client_address)
        except Exception as error:
            self.handle_error(request, client_address, error)
        finally:
            self.shutdown_request(request)

    def handle_error(self, request, client_address, error=None):
        if isinstance(error, (ConnectionError, socket.timeout, TimeoutError)):
            return
        print(f"serve_web: a request from {client_address[0]} failed: {error!r}", file=sys.stderr)

    def server_close(self):
        super().server_close()
        self.pool.shutdown(wait=False, cancel_futures=True)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with PooledServer(("127.0.0.1", port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
