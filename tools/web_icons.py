"""The page's icons, drawn here: seven bubbles in a hexagon on the game's background, in the
colours of the first theme's balls. Sizes: 192 and 512 (any), 512 maskable (the bubbles inside
the central safe circle that every mask keeps) and 180 for the iOS home screen."""

import math
import struct
import zlib
from pathlib import Path

BALLS = ["#45A8FF", "#FF5C73", "#FFCC3D", "#54E09E", "#FF5C73", "#45A8FF", "#54E09E"]


def rgb(colour: str):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def png(width: int, height: int, rows) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(size: int, extent: float, background: str, accent: str) -> bytes:
    """`extent`: the cluster's outer radius as a share of the size."""
    radius = extent * size / 3.0
    centre = size / 2.0
    spots = [(centre, centre)] + [
        (centre + 2 * radius * math.cos(math.pi / 3 * k + math.pi / 6),
         centre + 2 * radius * math.sin(math.pi / 3 * k + math.pi / 6)) for k in range(6)]
    ring = rgb(accent)
    pixels = [list(rgb(background)) * size for _ in range(size)]
    for (cx, cy), colour in zip(spots, BALLS):
        fill = rgb(colour)
        inner = radius * 0.86
        top, bottom = max(0, int(cy - radius) - 1), min(size, int(cy + radius) + 2)
        left, right = max(0, int(cx - radius) - 1), min(size, int(cx + radius) + 2)
        for y in range(top, bottom):
            row = pixels[y]
            for x in range(left, right):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                outer_cover = min(1.0, max(0.0, radius - d + 0.5))
                if outer_cover <= 0.0:
                    continue
                # A ring in the buttons' colour round each bubble, as the field draws them.
                inner_cover = min(1.0, max(0.0, inner - d + 0.5))
                for c in range(3):
                    edge = ring[c] * (1 - inner_cover) + fill[c] * inner_cover
                    row[3 * x + c] = round(row[3 * x + c] * (1 - outer_cover) + edge * outer_cover)
    return png(size, size, pixels)


def write_icons(folder: Path, background: str, accent: str):
    """Writes the icons into `folder`; returns their manifest entries (the iOS one marked)."""
    icons = []
    for size, extent, purpose in ((192, 0.44, "any"), (512, 0.44, "any"),
                                  (512, 0.34, "maskable"), (180, 0.40, "apple")):
        name = f"icon-{size}{'-' + purpose if purpose != 'any' else ''}.png"
        (folder / name).write_bytes(draw(size, extent, background, accent))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": purpose})
    return icons
