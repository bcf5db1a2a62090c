#!/usr/bin/python3
"""Makes the browser's font, web/DejaVuSans-subset.ttf, from Debian's DejaVu Sans.

The full font is 760 KB, most of it scripts the game never writes. The subset keeps the
letters of the nine languages (Latin with its accents for the seven Latin-script ones and
Turkish, basic Cyrillic for Russian), common punctuation, and every other character that the
game's texts and content hold (the interface's symbols), read from the sources themselves.
Hinting stays, and so do both kinds of kerning: the browser's SDL_ttf, built without
HarfBuzz, reads the legacy 'kern' table, and the native one shapes with HarfBuzz from the
OpenType tables, with which `stillframe validate` fits the texts to their boxes.

tests/web/WebFontTest.cpp checks the committed subset against every text the game shows.

    tools/subset_font.py [OUTPUT]   (default web/DejaVuSans-subset.ttf)
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FONT = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
DEFAULT_OUTPUT = ROOT / "web" / "DejaVuSans-subset.ttf"

# The scripts of the nine languages, and the punctuation and signs any of them may write.
SCRIPT_RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1 Supplement: the accents of French, German, Spanish ...
    (0x0100, 0x017F),  # Latin Extended-A: Turkish ğ ı İ ş
    (0x0400, 0x045F),  # Cyrillic: Russian, Ё included
    (0x2010, 0x2027),  # dashes, quotation marks, ellipsis
    (0x2030, 0x203A),  # per mille, single guillemets
    (0x20AC, 0x20AC),  # euro
    (0x20BD, 0x20BD),  # rouble
    (0x2116, 0x2116),  # numero
    (0x2122, 0x2122),  # trade mark
    (0xFFFD, 0xFFFD),  # replacement character
]

# Where the texts the game shows come from: its content, the text table and the screens.
TEXT_SOURCES = [("content", "*.json"), ("data", "*.cpp"), ("data", "*.h"),
                ("screens", "*.cpp"), ("screens", "*.h"), ("lang", "*.cpp"),
                ("game", "*.cpp")]


def characters_in_sources():
    found = set()
    for folder, pattern in TEXT_SOURCES:
        for path in sorted((ROOT / folder).rglob(pattern)):
            found.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return found


def wanted_code_points():
    wanted = set()
    for first, last in SCRIPT_RANGES:
        wanted.update(range(first, last + 1))
    return wanted | characters_in_sources()


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    # The same sources make the same file: no new timestamp in its header.
    font = TTFont(SOURCE_FONT, recalcTimestamp=False)
    provided = set(font.getBestCmap())
    wanted = wanted_code_points()
    # A character of the sources that DejaVu Sans lacks is drawn as a box natively too; the
    # subset cannot do better, but says so.
    missing = sorted(c for c in characters_in_sources() if c not in provided)
    for code_point in missing:
        print(f"subset_font: DejaVu Sans has no U+{code_point:04X} ({chr(code_point)})",
              file=sys.stderr)
    options = subset.Options()
    options.legacy_kern = True
    options.hinting = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted & provided))
    subsetter.subset(font)
    font.save(output)
    print(f"{output}: {output.stat().st_size} bytes, {len(wanted & provided)} characters")


if __name__ == "__main__":
    main()
