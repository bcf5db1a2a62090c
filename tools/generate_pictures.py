#!/usr/bin/env python3
"""Draws the placeholder puzzle pictures and level previews named in content/levels.json.

Every picture is abstract (gradients, circles, bands, triangles, stripes) so that it can never
give a title away. Its layout comes from a generator seeded by the level and picture numbers,
so a rerun writes byte-identical files; each level draws from its own palette family.

    python3 tools/generate_pictures.py [--content DIR]
"""

import argparse
import colorsys
import json
import math
import random
import struct
import sys
import zlib
from pathlib import Path

PICTURE_SIZE = (480, 320)  # landscape, like a film frame
PREVIEW_SIZE = (256, 256)

# (hue, saturation range, value range) per level; the last levels hold older films, so they
# get quieter, faded colours.
LEVEL_STYLES = [
    (0.58, (0.45, 0.85), (0.35, 0.95)),  # sea blue
    (0.07, (0.55, 0.90), (0.45, 1.00)),  # orange
    (0.36, (0.40, 0.80), (0.30, 0.90)),  # green
    (0.86, (0.40, 0.80), (0.35, 0.95)),  # magenta
    (0.13, (0.50, 0.90), (0.45, 1.00)),  # gold
    (0.49, (0.40, 0.80), (0.30, 0.90)),  # teal
    (0.99, (0.50, 0.85), (0.35, 0.95)),  # red
    (0.74, (0.35, 0.75), (0.25, 0.90)),  # violet
    (0.22, (0.30, 0.65), (0.30, 0.90)),  # olive
    (0.09, (0.15, 0.40), (0.25, 0.90)),  # sepia
]


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [bytearray(bytes(colour) * width) for _ in range(height)]

    def fill_row(self, y, colour):
        self.rows[y][:] = bytes(colour) * self.width

    def span(self, y, left, right, colour):
        """Fills row y between two fractional x positions; the edge pixels are blended by how
        much of them is covered, which keeps slanted edges smooth without supersampling."""
        if y < 0 or y >= self.height:
            return
        left = max(left, 0.0)
        right = min(right, float(self.width))
        if right <= left:
            return
        row = self.rows[y]
        first = math.ceil(left)
        last = math.floor(right)  # pixels first..last-1 are fully covered
        if first > last:  # both edges inside one pixel
            self._blend(row, last, right - left, colour)
            return
        if last > first:
            row[first * 3:last * 3] = bytes(colour) * (last - first)
        if first - left > 0:
            self._blend(row, first - 1, first - left, colour)
        if right - last > 0 and last < self.width:
            self._blend(row, last, right - last, colour)

    @staticmethod
    def _blend(row, x, cover, colour):
        i = x * 3
        for c in range(3):
            row[i + c] = int(round(row[i + c] * (1.0 - cover) + colour[c] * cover))

    def circle(self, cx, cy, radius, colour):
        for y in range(max(0, int(cy - radius)), min(self.height, int(cy + radius) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) >= radius:
                continue
            half = math.sqrt(radius * radius - dy * dy)
            self.span(y, cx - half, cx + half, colour)

    def polygon(self, points, colour):
        """Fills a convex polygon, one scanline at a time."""
        top = max(0, int(min(p[1] for p in points)))
        bottom = min(self.height - 1, int(max(p[1] for p in points)) + 1)
        edges = list(zip(points, points[1:] + points[:1]))
        for y in range(top, bottom + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in edges:
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            if len(xs) >= 2:
                self.span(y, min(xs), max(xs), colour)

    def band(self, cx, cy, angle, length, thickness, colour):
        """A long rectangle through (cx, cy), turned by angle."""
        dx, dy = math.cos(angle), math.sin(angle)
        nx, ny = -dy, dx
        hl, ht = length / 2.0, thickness / 2.0
        self.polygon([(cx - dx * hl - nx * ht, cy - dy * hl - ny * ht),
                      (cx + dx * hl - nx * ht, cy + dy * hl - ny * ht),
                      (cx + dx * hl + nx * ht, cy + dy * hl + ny * ht),
                      (cx - dx * hl + nx * ht, cy - dy * hl + ny * ht)], colour)


# --- colour ---

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, min(max(s, 0.0), 1.0), min(max(v, 0.0), 1.0))
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)))


class Palette:
    """A level's colour family: its own hue with near neighbours and, now and then, the
    opposite hue as an accent."""

    def __init__(self, level_number):
        self.hue, self.sat, self.val = LEVEL_STYLES[(level_number - 1) % len(LEVEL_STYLES)]

    def colour(self, rng, value=None, accent=False):
        hue = self.hue + rng.uniform(-0.06, 0.06) + (0.5 if accent else 0.0)
        sat = rng.uniform(*self.sat)
        if value is None:
            value = rng.uniform(*self.val)
        return hsv(hue, sat, value)

    def dark(self, rng):
        return self.colour(rng, rng.uniform(self.val[0] * 0.5, self.val[0] + 0.1))

    def light(self, rng):
        return self.colour(rng, rng.uniform(self.val[1] - 0.15, self.val[1]))

    def any(self, rng):
        return self.colour(rng, accent=rng.random() < 0.12)


# --- backgrounds ---

def vertical_gradient(canvas, top, bottom, start=0, end=None):
    end = canvas.height if end is None else end
    for y in range(start, end):
        canvas.fill_row(y, mix(top, bottom, (y - start) / max(1, end - start - 1)))


def horizontal_gradient(canvas, left, right):
    row = bytearray()
    for x in range(canvas.width):
        row += bytes(mix(left, right, x / (canvas.width - 1)))
    for y in range(canvas.height):
        canvas.rows[y][:] = row


# --- compositions: each one a different kind of scene ---

def horizon(canvas, rng, pal):
    w, h = canvas.width, canvas.height
    line = int(h * rng.uniform(0.45, 0.72))
    vertical_gradient(canvas, pal.dark(rng), pal.light(rng), 0, line)
    sun = pal.colour(rng, accent=rng.random() < 0.5, value=pal.val[1])
    canvas.circle(rng.uniform(0.15, 0.85) * w, line - rng.uniform(10, line * 0.7),
                  rng.uniform(18, 60), sun)
    ground = pal.dark(rng)
    for y in range(line, h):
        canvas.fill_row(y, ground)
    for _ in range(rng.randint(1, 4)):
        peak = rng.uniform(-0.1, 1.1) * w
        half = rng.uniform(50, 170)
        canvas.polygon([(peak - half, line + 1), (peak, line - rng.uniform(25, line * 0.8)),
                        (peak + half, line + 1)], pal.colour(rng, value=rng.uniform(0.2, 0.6)))
    if rng.random() < 0.6:
        canvas.band(w / 2, rng.uniform(line + 15, h - 10), 0.0, w * 1.2, rng.uniform(3, 12),
                    pal.colour(rng, value=pal.val[1] * 0.8))


def orbs(canvas, rng, pal):
    w, h = canvas.width, canvas.height
    if rng.random() < 0.5:
        vertical_gradient(canvas, pal.any(rng), pal.dark(rng))
    else:
        horizontal_gradient(canvas, pal.dark(rng), pal.any(rng))
    for _ in range(rng.randint(3, 7)):
        r = rng.uniform(14, 110)
        canvas.circle(rng.uniform(0, w), rng.uniform(0, h), r, pal.any(rng))
    if rng.random() < 0.5:
        canvas.circle(rng.uniform(0.2, 0.8) * w, rng.uniform(0.2, 0.8) * h, rng.uniform(8, 20),
                      pal.light(rng))


def stripes(canvas, rng, pal):
    w, h = canvas.width, canvas.height
    base = pal.dark(rng)
    for y in range(h):
        canvas.fill_row(y, base)
    angle = rng.choice([-1, 1]) * rng.uniform(0.3, 1.2)
    gap = rng.uniform(26, 60)
    thickness = gap * rng.uniform(0.25, 0.6)
    a, b = pal.any(rng), pal.any(rng)
    count = int((w + h) / gap) + 2
    for i in range(count):
        offset = (i - count / 2) * gap
        cx = w / 2 + offset * -math.sin(angle)
        cy = h / 2 + offset * math.cos(angle)
        canvas.band(cx, cy, angle, (w + h) * 1.5, thickness, a if i % 2 else b)
    canvas.circle(rng.uniform(0.2, 0.8) * w, rng.uniform(0.25, 0.75) * h, rng.uniform(35, 95),
                  pal.light(rng) if rng.random() < 0.5 else pal.colour(rng, accent=True))


def layers(canvas, rng, pal):
    w, h = canvas.width, canvas.height
    y = 0
    top = pal.light(rng)
    while y < h:
        step = int(rng.uniform(18, 80))
        vertical_gradient(canvas, top, mix(top, pal.dark(rng), 0.35), y, min(h, y + step))
        y += step
        top = pal.any(rng)
    for _ in range(rng.randint(1, 3)):
        x = rng.uniform(0, w)
        base = rng.uniform(0.5, 1.0) * h
        size = rng.uniform(40, 140)
        canvas.polygon([(x - size, base), (x + size * rng.uniform(-0.4, 0.4), base - size * 1.3),
                        (x + size, base)], pal.any(rng))


def shards(canvas, rng, pal):
    w, h = canvas.width, canvas.height
    vertical_gradient(canvas, pal.dark(rng), pal.any(rng))
    for _ in range(rng.randint(4, 9)):
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        size = rng.uniform(30, 150)
        turn = rng.uniform(0, math.tau)
        corners = [(cx + size * math.cos(turn + k * math.tau / 3 + rng.uniform(-0.3, 0.3)),
                    cy + size * math.sin(turn + k * math.tau / 3 + rng.uniform(-0.3, 0.3)))
                   for k in range(3)]
        canvas.polygon(corners, pal.any(rng))
    if rng.random() < 0.4:
        canvas.band(w / 2, rng.uniform(0, h), rng.uniform(-0.4, 0.4), w * 1.5, rng.uniform(6, 30),
                    pal.light(rng))


COMPOSITIONS = [horizon, orbs, stripes, layers, shards]


def draw_picture(level_number, picture_number):
    rng = random.Random(level_number * 1000 + picture_number)
    canvas = Canvas(*PICTURE_SIZE)
    pal = Palette(level_number)
    # Walk through the kinds in turn (from a per-level start) so neighbours look different.
    kind = COMPOSITIONS[(picture_number + level_number * 2) % len(COMPOSITIONS)]
    kind(canvas, rng, pal)
    if rng.random() < 0.25:  # letterbox bars now and then, for the look of a film frame
        bar = pal.dark(random.Random(level_number))
        bar = mix(bar, (0, 0, 0), 0.7)
        for y in list(range(0, 22)) + list(range(canvas.height - 22, canvas.height)):
            canvas.fill_row(y, bar)
    return canvas


def draw_preview(level_number):
    """A mosaic of the level's palette: tiles, some split along a diagonal, some with a dot."""
    rng = random.Random(level_number * 1000)
    pal = Palette(level_number)
    width, height = PREVIEW_SIZE
    grout = mix(pal.dark(rng), (0, 0, 0), 0.6)
    canvas = Canvas(width, height, grout)
    tiles, gap = 4, 4
    size = (width - gap * (tiles + 1)) / tiles
    for row in range(tiles):
        for col in range(tiles):
            x0 = gap + col * (size + gap)
            y0 = gap + row * (size + gap)
            x1, y1 = x0 + size, y0 + size
            canvas.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], pal.any(rng))
            shape = rng.random()
            if shape < 0.4:
                if rng.random() < 0.5:
                    corners = [(x0, y0), (x1, y0), (x0, y1)]
                else:
                    corners = [(x1, y0), (x1, y1), (x0, y1)]
                canvas.polygon(corners, pal.any(rng))
            elif shape < 0.65:
                canvas.circle((x0 + x1) / 2, (y0 + y1) / 2, size * rng.uniform(0.18, 0.38),
                              pal.light(rng))
    return canvas


# --- PNG ---

def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))


def _filtered(rows, width):
    """Picks a filter per row (none, sub or up) by the usual smallest-sum-of-bytes rule."""
    stride = width * 3
    previous = bytes(stride)
    out = bytearray()
    for row in rows:
        row = bytes(row)
        sub = bytes(row[:3]) + bytes((row[i] - row[i - 3]) & 255 for i in range(3, stride))
        up = bytes((row[i] - previous[i]) & 255 for i in range(stride))
        best = min(((0, row), (1, sub), (2, up)),
                   key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        out.append(best[0])
        out += best[1]
        previous = row
    return bytes(out)


def png_bytes(canvas):
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2, 0, 0, 0)  # 8-bit RGB
    plain = b"".join(b"\x00" + bytes(row) for row in canvas.rows)
    # Flat shapes sometimes pack better unfiltered; keep whichever stream is smaller.
    data = min((zlib.compress(plain, 9), zlib.compress(_filtered(canvas.rows, canvas.width), 9)),
               key=len)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")


def write(path, canvas):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_bytes(canvas))


def main():
    repo = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path, default=repo / "content",
                        help="content folder holding levels.json (default: %(default)s)")
    args = parser.parse_args()

    levels = json.loads((args.content / "levels.json").read_text(encoding="utf-8"))["levels"]
    written = 0
    total = 0
    for level_number, level in enumerate(levels, 1):
        for picture_number, name in enumerate(level.get("image", []), 1):
            path = args.content / name
            write(path, draw_picture(level_number, picture_number))
            total += path.stat().st_size
            written += 1
        for name in level.get("previewLevel", []):
            path = args.content / name
            write(path, draw_preview(level_number))
            total += path.stat().st_size
            written += 1
        print(f"level {level_number}: {len(level.get('image', []))} pictures", file=sys.stderr)
    print(f"wrote {written} pictures, {total / 1024:.0f} KB in all")


if __name__ == "__main__":
    main()
