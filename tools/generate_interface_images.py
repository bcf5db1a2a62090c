#!/usr/bin/env python3
"""Draws the interface images into content/images/ and lists them in content/images.json: the
letter tile and the answer field (rounded cards in their own colours, which the game tints:
white for a tile handed back, blue for a field a hint revealed), and white marks that their
images colour: the solved mark (a tick in a ring), the hint balance's bulb, the level star, the
locked level's padlock and the stroke that crosses out the sound button's note while sound is
off.

Edges are anti-aliased from the exact coverage of a 4 x 4 grid of samples per pixel, so a rerun
writes byte-identical files.

    python3 tools/generate_interface_images.py [--content DIR]
"""

import argparse
import json
import math
import struct
import zlib
from pathlib import Path

SAMPLES = 4  # per side of a pixel

# name: (width, height, corner radius, colour); pixels at 200 per world unit, the tiles' size.
CARDS = {
    "tile": (144, 140, 20, (0x2F, 0x66, 0x90)),
    "field": (60, 56, 10, (0xF1, 0xF3, 0xF5)),
}
SOLVED_SIZE = 150
ICON_SIZE = 128  # the bulb and the star
LOCK_SIZE = (180, 220)  # twice the locked tile's 90 x 110
SLASH_SIZE = 120  # the sound button's note, drawn at 1:1


def inside_rounded_rect(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_solved_mark(x, y, size):
    centre = size / 2
    ring = abs(math.hypot(x - centre, y - centre) - size * 0.42)
    if ring <= size * 0.05:
        return True
    # The tick, in image rows from the top.
    points = [(0.28, 0.52), (0.44, 0.68), (0.73, 0.36)]
    (ax, ay), (bx, by), (cx, cy) = [(px * size, py * size) for px, py in points]
    width = size * 0.065
    return (distance_to_segment(x, y, ax, ay, bx, by) <= width or
            distance_to_segment(x, y, bx, by, cx, cy) <= width)


def inside_bulb(x, y, size):
    """A light bulb: a round glass over a narrower neck and a ribbed base, rows from the top."""
    glass_x, glass_y, glass_r = size * 0.5, size * 0.38, size * 0.3
    if (x - glass_x) ** 2 + (y - glass_y) ** 2 <= glass_r ** 2:
        return True
    if size * 0.36 <= x <= size * 0.64 and size * 0.6 <= y <= size * 0.72:
        return True  # the neck
    for top in (0.75, 0.84):  # two bands of the base, a gap between them
        if size * 0.38 <= x <= size * 0.62 and size * top <= y <= size * (top + 0.06):
            return True
    return False


def inside_lock(x, y, width, height):
    """A padlock: a rounded body with a keyhole, and the shackle's arch standing on it."""
    body_left, body_top = width * 0.05, height * 0.45
    body_width, body_height = width * 0.9, height * 0.53
    if body_left <= x <= body_left + body_width and body_top <= y <= body_top + body_height:
        if not inside_rounded_rect(x - body_left, y - body_top, body_width, body_height,
                                   width * 0.1):
            return False
        keyhole = (math.hypot(x - width / 2, y - height * 0.66) <= width * 0.09 or
                   (abs(x - width / 2) <= width * 0.04 and height * 0.66 <= y <= height * 0.82))
        return not keyhole
    # The shackle: a half ring above the body, its legs reaching down to it.
    cx, cy, radius, thickness = width / 2, height * 0.3, width * 0.27, width * 0.07
    if y <= cy:
        return abs(math.hypot(x - cx, y - cy) - radius) <= thickness
    return y <= body_top and abs(abs(x - cx) - radius) <= thickness


def inside_star(x, y, size):
    """A five-pointed star, one point up: inside when an odd number of its edges lie to the
    right of the point."""
    centre, outer, inner = size / 2, size * 0.48, size * 0.2
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = outer if i % 2 == 0 else inner
        points.append((centre + radius * math.cos(angle), centre * 1.06 + radius * math.sin(angle)))
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def inside_slash(x, y, size):
    """A stroke with round ends from upper left to lower right, across a note's stem rather than
    along it, thick enough to read as crossing out what lies under it."""
    ax, ay, bx, by = size * 0.16, size * 0.16, size * 0.84, size * 0.84
    return distance_to_segment(x, y, ax, ay, bx, by) <= size * 0.055


def rgba_rows(width, height, inside, colour):
    rows = []
    step = 1.0 / SAMPLES
    for y in range(height):
        row = bytearray()
        for x in range(width):
            covered = sum(inside(x + (i + 0.5) * step, y + (j + 0.5) * step)
                          for i in range(SAMPLES) for j in range(SAMPLES))
            alpha = round(255 * covered / (SAMPLES * SAMPLES))
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))


def png_bytes(width, height, rows):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    plain = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(plain, 9)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path, default=Path(__file__).parent.parent / "content")
    content = parser.parse_args().content
    images = content / "images"
    images.mkdir(parents=True, exist_ok=True)

    textures = []
    for name, (width, height, radius, colour) in CARDS.items():
        rows = rgba_rows(width, height,
                         lambda x, y: inside_rounded_rect(x, y, width, height, radius), colour)
        (images / f"{name}.png").write_bytes(png_bytes(width, height, rows))
        textures.append({"name": name, "file": f"images/{name}.png"})
    rows = rgba_rows(SOLVED_SIZE, SOLVED_SIZE, lambda x, y: inside_solved_mark(x, y, SOLVED_SIZE),
                     (255, 255, 255))
    (images / "solved.png").write_bytes(png_bytes(SOLVED_SIZE, SOLVED_SIZE, rows))
    textures.append({"name": "solved", "file": "images/solved.png"})
    for name, inside in (("hint", inside_bulb), ("star", inside_star)):
        rows = rgba_rows(ICON_SIZE, ICON_SIZE, lambda x, y: inside(x, y, ICON_SIZE),
                         (255, 255, 255))
        (images / f"{name}.png").write_bytes(png_bytes(ICON_SIZE, ICON_SIZE, rows))
        textures.append({"name": name, "file": f"images/{name}.png"})
    width, height = LOCK_SIZE
    rows = rgba_rows(width, height, lambda x, y: inside_lock(x, y, width, height), (255, 255, 255))
    (images / "lock.png").write_bytes(png_bytes(width, height, rows))
    textures.append({"name": "lock", "file": "images/lock.png"})
    rows = rgba_rows(SLASH_SIZE, SLASH_SIZE, lambda x, y: inside_slash(x, y, SLASH_SIZE),
                     (255, 255, 255))
    (images / "soundOff.png").write_bytes(png_bytes(SLASH_SIZE, SLASH_SIZE, rows))
    textures.append({"name": "soundOff", "file": "images/soundOff.png"})

    # Other tools list their images here too (the language badges): keep their entries.
    listing_path = content / "images.json"
    drawn = {texture["name"] for texture in textures}
    kept = []
    if listing_path.exists():
        kept = [entry for entry in json.loads(listing_path.read_text())["textures"]
                if entry["name"] not in drawn]
    listing = {"textures": textures + kept}
    listing_path.write_text(json.dumps(listing, indent=2) + "\n")
    print(f"wrote {len(textures)} images to {images}")


if __name__ == "__main__":
    main()
