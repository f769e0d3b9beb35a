#!/usr/bin/env python3
"""Serves the site that tools/web-site.py writes, with the headers any host should send (README,
"Hosting the page"): the brotli or gzip copy when the browser takes it (Content-Encoding, and
Vary: Accept-Encoding), the files named after their content kept for a year (immutable), the
page, the manifest and the service worker checked at every visit (no-cache), and the right types
(application/wasm lets the browser compile while it downloads).

Usage: tools/web-serve.py SITE_DIR [--port N] [--bind ADDRESS]
With --port 0 a free port is taken; the first line printed is "serving http://ADDRESS:PORT/"."""

import argparse
import re
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class SiteHandler(SimpleHTTPRequestHandler):
    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        root = Path(self.directory).resolve()
        if not path.resolve().is_relative_to(root) or not path.is_file():
            self.send_error(404)
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        body, encoding = path, None
        for suffix, name in ((".br", "br"), (".gz", "gzip")):
            packed = path.with_name(path.name + suffix)
            if re.search(rf"\b{name}\b", accepted) and packed.is_file():
                body, encoding = packed, name
                break
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(body.stat().st_size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if HASHED.search(path.name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        return open(body, "rb")

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8016)
    parser.add_argument("--bind", default="127.0.0.1")
    o = parser.parse_args()
    handler = partial(SiteHandler, directory=str(Path(o.site).resolve()))
    server = ThreadingHTTPServer((o.bind, o.port), handler)
    print(f"serving http://{o.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
