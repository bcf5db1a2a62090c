#!/usr/bin/python3
"""Draws every puzzle picture and level preview as an emoji rebus.

Real film stills cannot ship, so each title is drawn as a few emoji that point at it (a ship,
an ice cube and a broken heart for TITANIC). tools/rebuses.txt lists them by level; this reads
it against content/levels.json and writes each picture where the level's "image" list names it,
and each level's preview (the first emoji of its first titles, four different ones) at "previewLevel". Everything is
checked before anything is written: a fault prints as FILE:LINE: "TITLE": what is wrong.

    tools/render_rebuses.py [--content DIR] [--rebuses FILE] [--font FILE]
"""

import argparse
import json
import sys
from pathlib import Path

import emoji
from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_FONT = Path("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
FONT_SIZE = 109  # the colour font's one bitmap size
PICTURE_SIZE = (480, 320)
PREVIEW_SIZE = (256, 256)
MIN_EMOJI, MAX_EMOJI, MAX_ROWS = 2, 5, 2
COLOURS = 128

# Largest emoji box in pixels, the margin around all emoji and the gap between two of them.
ONE_ROW_LAYOUT = (132, 24, 16)
TWO_ROW_LAYOUT = (104, 28, 20)
PREVIEW_LAYOUT = (96, 28, 16)

# (edge, panel) per level in order: soft mid tones, so dark and light emoji both read on them.
LEVEL_TINTS = [
    ("#8bbbcb", "#bad9e3"), ("#dba98a", "#efd0bb"), ("#91c4b3", "#bedfd4"),
    ("#d493a0", "#ecc3ca"), ("#d3bf80", "#ebdcb0"), ("#a7c194", "#ccddc0"),
    ("#9b93c3", "#c4bfde"), ("#b6a0b6", "#d6c7d6"), ("#c3ae93", "#ded1bf"),
    ("#b3aea3", "#d4d0c9"),
]

# Emoji that show letters, digits or words give the answer away as text, not as a picture.
TEXT_EMOJI = {
    "a letter": "\u24c2\u2139\u00a9\u00ae\U0001f524\U0001f520\U0001f521\U0001f6be",
    "a digit": "\U0001f522\U0001f4af\U0001f51f",
    "a word": "\u2122\u3297\u3299\U0001f519\U0001f51a\U0001f51b\U0001f51c\U0001f51d\U0001f3e7",
    "punctuation": "\u203c\u2049",
    "a sign with text": "\U0001f523\U0001f6c2\U0001f6c3\U0001f6c4\U0001f6c5",
}
REGIONAL_LETTERS = range(0x1F1E6, 0x1F200)
ENCLOSED_LETTERS = range(0x1F170, 0x1F18A)  # 🅰 to 🆉; the squared words follow up to 🉑
SQUARED_WORDS = range(0x1F18A, 0x1F252)
KEYCAP = "\u20e3"


class Faults(list):
    def add(self, file, line, subject, what):
        self.append(f'{file}:{line}: "{subject}": {what}')


def text_kind(token):
    """What kind of text a token shows, or None for a picture."""
    if sum(ord(char) in REGIONAL_LETTERS for char in token) > 1:
        return "a flag made of letters"
    if KEYCAP in token:
        return "a digit" if token[0].isdigit() else "a keycap sign"
    for char in token:
        if ord(char) in REGIONAL_LETTERS or ord(char) in ENCLOSED_LETTERS:
            return "a letter"
        if ord(char) in SQUARED_WORDS:
            return "a word"
        for kind, chars in TEXT_EMOJI.items():
            if char in chars:
                return kind
    return None


def why_not_a_picture(token):
    """Names the rule a token breaks, or returns None for one emoji picture."""
    kind = text_kind(token)
    if kind:
        return f"is {kind}, not a picture"
    found = emoji.emoji_list(token)
    if len(found) != 1 or found[0]["match_start"] != 0 or found[0]["match_end"] != len(token):
        return "is not one emoji" if found else "is not an emoji"
    return None


def split_rows(tokens):
    rows = [[]]
    for token in tokens:
        if token == "|":
            rows.append([])
        else:
            rows[-1].append(token)
    return rows


def check_rows(rows):
    count = sum(len(row) for row in rows)
    if not MIN_EMOJI <= count <= MAX_EMOJI:
        return f"{count} emoji, {MIN_EMOJI} to {MAX_EMOJI} are needed"
    if len(rows) > MAX_ROWS:
        return f"{len(rows)} rows, at most {MAX_ROWS}"
    if any(not row for row in rows):
        return "an empty row"
    return None


def read_rebuses(lines, shown, levels, faults):
    """Returns {level name: {"line": its header's number, "entries": {title: (number, rows)}}}."""
    titles = {level["name"]: set(level["words_List"]) for level in levels}
    sections, section = {}, None
    for number, text in enumerate(lines, 1):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        if text.startswith("[") and text.endswith("]"):
            section = text[1:-1]
            if section not in titles:
                faults.add(shown, number, text, "no level of that name in levels.json")
            sections.setdefault(section, {"line": number, "entries": {}})
            continue
        title, equals, pictures = text.partition(" = ")
        if not equals and text.endswith(" ="):  # the strip took the space after "="
            title, equals = text[:-2], " = "
        if not equals:
            faults.add(shown, number, text, 'neither a comment, a [LEVEL] section nor "TITLE = emoji"')
            continue
        title = title.strip()
        if section is None:
            faults.add(shown, number, title, "an entry before the first [LEVEL] section")
            continue
        entries = sections[section]["entries"]
        if section in titles and title not in titles[section]:
            faults.add(shown, number, title, f"level {section} has no such title")
        elif title in entries:
            faults.add(shown, number, title, f"given twice, first on line {entries[title][0]}")
        else:
            rows = split_rows(pictures.split())
            entries[title] = (number, rows)
            for token in (token for row in rows for token in row):
                reason = why_not_a_picture(token)
                if reason:
                    faults.add(shown, number, title, f"{token} {reason}")
            shape = check_rows(rows)
            if shape:
                faults.add(shown, number, title, shape)
    return sections


def check_every_title_drawn(levels, sections, shown, last_line, faults):
    for level in levels:
        name = level["name"]
        if name not in sections:
            faults.add(shown, last_line, f"[{name}]", f"missing; level {name} has "
                       f"{len(level['words_List'])} titles")
            continue
        for index, title in enumerate(level["words_List"]):
            if title not in sections[name]["entries"]:
                faults.add(shown, sections[name]["line"], title, f"no rebus in [{name}]")
            elif index >= len(level.get("image", [])):
                faults.add(shown, sections[name]["line"], title, "levels.json names no image for it")


class EmojiPainter:
    """Draws each emoji once, cropped to its pixels."""

    def __init__(self, font_path):
        self.font = ImageFont.truetype(str(font_path), size=FONT_SIZE)
        self.single_width = self.font.getlength("\U0001f642")
        self.cache = {}

    def glyph(self, token):
        if token not in self.cache:
            canvas = Image.new("RGBA", (FONT_SIZE * 3, FONT_SIZE * 2), (0, 0, 0, 0))
            ImageDraw.Draw(canvas).text((FONT_SIZE // 2, FONT_SIZE // 4), token, font=self.font,
                                        embedded_color=True)
            box = canvas.getchannel("A").getbbox()
            self.cache[token] = canvas.crop(box) if box else None
        return self.cache[token]

    def why_not_drawn(self, token):
        if self.glyph(token) is None:
            return "is not in the emoji font"
        if self.font.getlength(token) > 1.5 * self.single_width:
            return "is drawn by the emoji font as more than one picture"
        return None


def check_font_draws_all(sections, painter, shown, faults):
    for section in sections.values():
        for title, (number, rows) in section["entries"].items():
            for token in (token for row in rows for token in row):
                if why_not_a_picture(token):
                    continue  # already a fault, and the font may well draw it
                reason = painter.why_not_drawn(token)
                if reason:
                    faults.add(shown, number, title, f"{token} {reason}")


def background(size, tint):
    """A flat edge colour and a lighter rounded panel, drawn at 4x so its corners are smooth."""
    edge, panel = tint
    scale, inset, radius = 4, 10, 24
    width, height = size[0] * scale, size[1] * scale
    image = Image.new("RGB", (width, height), edge)
    ImageDraw.Draw(image).rounded_rectangle(
        (inset * scale, inset * scale, width - inset * scale - 1, height - inset * scale - 1),
        radius=radius * scale, fill=panel)
    return image.resize(size, Image.Resampling.LANCZOS).convert("RGBA")


def fitted(glyph, box):
    """Scales a glyph so its longer side fills a box-sized square."""
    scale = box / max(glyph.size)
    size = (max(1, round(glyph.width * scale)), max(1, round(glyph.height * scale)))
    return glyph.resize(size, Image.Resampling.LANCZOS)


def lay_out(image, rows, layout):
    """Places the rows centred, on evenly spaced square boxes that all have the same size."""
    largest, margin, gap = layout
    widest = max(len(row) for row in rows)
    box = min(largest,
              (image.width - 2 * margin - gap * (widest - 1)) // widest,
              (image.height - 2 * margin - gap * (len(rows) - 1)) // len(rows))
    top = (image.height - len(rows) * box - (len(rows) - 1) * gap) // 2
    for row_index, row in enumerate(rows):
        left = (image.width - len(row) * box - (len(row) - 1) * gap) // 2
        y = top + row_index * (box + gap)
        for column, glyph in enumerate(row):
            scaled = fitted(glyph, box)
            x = left + column * (box + gap)
            image.alpha_composite(scaled, (x + (box - scaled.width) // 2,
                                           y + (box - scaled.height) // 2))
    return image


def save_palette_png(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    palette = image.convert("RGB").quantize(colors=COLOURS, method=Image.Quantize.FASTOCTREE,
                                            dither=Image.Dither.NONE)
    palette.save(path, optimize=True)
    return path.stat().st_size


def preview_glyphs(titles, rebuses, painter):
    """The first emoji of the level's first titles, four different ones: two titles that open
    with the same emoji would show it twice on the level's tile."""
    chosen = []
    for title in titles:
        first = rebuses[title][1][0][0]
        if first not in chosen:
            chosen.append(first)
        if len(chosen) == 4:
            break
    return [painter.glyph(token) for token in chosen]


def render_level(level, tint, rebuses, painter, content):
    """Writes a level's pictures and preview; returns their paths and sizes in bytes."""
    written = []
    glyph_rows = {title: [[painter.glyph(token) for token in row] for row in rows]
                  for title, (_, rows) in rebuses.items()}
    for index, title in enumerate(level["words_List"]):
        rows = glyph_rows[title]
        layout = ONE_ROW_LAYOUT if len(rows) == 1 else TWO_ROW_LAYOUT
        picture = lay_out(background(PICTURE_SIZE, tint), rows, layout)
        path = content / level["image"][index]
        written.append((path, save_palette_png(picture, path)))
    firsts = preview_glyphs(level["words_List"], rebuses, painter)
    grid = [firsts[start:start + 2] for start in range(0, len(firsts), 2)]
    preview = lay_out(background(PREVIEW_SIZE, tint), grid, PREVIEW_LAYOUT)
    path = content / level["previewLevel"][0]
    written.append((path, save_palette_png(preview, path)))
    return written


def shown_path(path):
    try:
        return str(path.resolve().relative_to(Path.cwd()))
    except ValueError:
        return str(path)


def common_folder(paths):
    folders = [path.resolve().parent for path in paths]
    common = folders[0]
    while not all(folder.is_relative_to(common) for folder in folders):
        common = common.parent
    return common


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", type=Path, default=ROOT / "content")
    parser.add_argument("--rebuses", type=Path, default=ROOT / "tools" / "rebuses.txt")
    parser.add_argument("--font", type=Path, default=DEFAULT_FONT)
    args = parser.parse_args()
    levels_path = args.content / "levels.json"
    try:
        levels = json.loads(levels_path.read_text(encoding="utf-8"))["levels"]
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"{levels_path}: cannot read its levels: {error}")
    try:
        lines = args.rebuses.read_text(encoding="utf-8-sig").splitlines()
        painter = EmojiPainter(args.font)
    except (OSError, ValueError) as error:
        sys.exit(str(error))
    shown = shown_path(args.rebuses)
    faults = Faults()
    sections = read_rebuses(lines, shown, levels, faults)
    check_every_title_drawn(levels, sections, shown, len(lines), faults)
    check_font_draws_all(sections, painter, shown, faults)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    written = []
    for number, level in enumerate(levels):
        written += render_level(level, LEVEL_TINTS[number % len(LEVEL_TINTS)],
                                sections[level["name"]]["entries"], painter, args.content)
    total = sum(size for _, size in written)
    pictures = len(written) - len(levels)
    print(f"rendered {pictures} pictures and {len(levels)} previews into "
          f"{shown_path(common_folder([path for path, _ in written]))} ({total / 1e6:.2f} MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
