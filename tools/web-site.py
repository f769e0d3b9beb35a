#!/usr/bin/env python3
"""Turns emscripten's page (index.html, index.js, index.wasm, index.data) into the site a host
serves: every file but the page itself renamed after its content (index.<hash>.wasm), so a host
can let browsers keep them for a year; the page told the new names; the web app manifest, its
icons and the service worker that keeps the game playable offline; and a brotli and a gzip copy
of every file that shrinks, for hosts that serve them as they are (tools/web-serve.py does).

Usage: tools/web-site.py BUILD_DIR SITE_DIR SOURCE_DIR
  BUILD_DIR  the folder with emscripten's output; SITE_DIR  written afresh;
  SOURCE_DIR app/web (the service worker and manifest templates)."""

import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import web_icons  # noqa: E402  (beside this script)

# The theme the game starts in: its background and its buttons.
BACKGROUND = "#0E1026"
ACCENT = "#4453E0"
COMPRESSED_TYPES = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg"}


def content_name(path: Path) -> str:
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:12]
    return f"{path.stem}.{digest}{path.suffix}"


def compress(path: Path) -> None:
    """Writes path.br and path.gz when they are smaller than the file."""
    data = path.read_bytes()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data):
        path.with_name(path.name + ".gz").write_bytes(packed)
    brotli = shutil.which("brotli")
    if not brotli:
        raise SystemExit("web-site: brotli not found; run tools/setup.sh as root to install it")
    out = path.with_name(path.name + ".br")
    subprocess.run([brotli, "-f", "-q", "11", "-o", str(out), str(path)], check=True)
    if out.stat().st_size >= len(data):
        out.unlink()


def main() -> None:
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    build, site, source = (Path(a) for a in sys.argv[1:])
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)

    # What the page loads, by its built name: the name it has on the site and its size.
    files = {}
    for name in ("index.js", "index.wasm", "index.data"):
        built = build / name
        hashed = content_name(built)
        shutil.copyfile(built, site / hashed)
        files[name] = {"url": hashed, "size": built.stat().st_size}

    icons = web_icons.write_icons(site, BACKGROUND, ACCENT)
    manifest = json.loads((source / "manifest.webmanifest").read_text())
    manifest["background_color"] = BACKGROUND
    manifest["theme_color"] = BACKGROUND
    manifest["icons"] = [icon for icon in icons if icon.get("purpose") != "apple"]
    manifest_path = site / "manifest.webmanifest"
    manifest_path.write_text(json.dumps(manifest, indent=1) + "\n")
    apple = next(icon["src"] for icon in icons if icon.get("purpose") == "apple")

    version = hashlib.sha256(
        "".join(f["url"] for f in files.values()).encode() + manifest_path.read_bytes()
    ).hexdigest()[:12]
    page = (build / "index.html").read_text()
    site_info = {"version": version, "files": files}
    for marker, value in (
        ("/*HEXFALL_SITE*/null", json.dumps(site_info)),
        ("%HEXFALL_BACKGROUND%", BACKGROUND),
        ("%HEXFALL_APPLE_ICON%", apple),
    ):
        if marker not in page:
            raise SystemExit(f"web-site: the page has no {marker}")
        page = page.replace(marker, value)
    (site / "index.html").write_text(page)

    # The service worker keeps every file of this version; the page is asked for afresh first.
    precache = ["./", "manifest.webmanifest"] + [f["url"] for f in files.values()]
    precache += [icon["src"] for icon in icons]
    worker = (source / "service-worker.js").read_text()
    worker = worker.replace("/*HEXFALL_VERSION*/null", json.dumps(version))
    worker = worker.replace("/*HEXFALL_PRECACHE*/[]", json.dumps(precache))
    (site / "service-worker.js").write_text(worker)

    for path in sorted(site.iterdir()):
        if path.suffix in COMPRESSED_TYPES:
            compress(path)
    total = sum(
        (p.with_name(p.name + ".br") if p.with_name(p.name + ".br").exists() else p).stat().st_size
        for p in site.iterdir()
        if p.suffix in {".html", ".js", ".wasm", ".data"} and p.name != "service-worker.js"
    )
    print(f"web-site: {site} version {version}, the page's files {total} bytes with brotli")


if __name__ == "__main__":
    main()
