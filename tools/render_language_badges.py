#!/usr/bin/python3
"""Draws the nine language pictures into content/images/ and lists them in content/images.json:
one lettered badge per language, not a flag, a rounded square in the game's blue with a yellow
rim and the language's two-letter code in white, named enLang, ruLang, ... trLang as the main
menu's language switch names them.

Each badge is drawn at four times its size, scaled down by averaging and kept as a palette PNG
of the 49 shades its edges need; nothing in it varies, so a rerun writes byte-identical files.
Other entries of images.json stay as they are.

    /usr/bin/python3 tools/render_language_badges.py [--content DIR] [--font FILE]
"""

import argparse
import io
import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

# In the order of the language index (the text table's columns).
LANGUAGES = [("enLang", "EN"), ("ruLang", "RU"), ("deLang", "DE"), ("frLang", "FR"),
             ("itLang", "IT"), ("esLang", "ES"), ("ptLang", "PT"), ("nlLang", "NL"),
             ("trLang", "TR")]
SIZE = 256  # drawn at most 1.6 times smaller on the reference screen, so sharp on large phones
SAMPLES = 4  # per side of a pixel
CORNER = 0.22  # of the size
RIM = 0.07  # of the size
LETTERS_WIDTH = 0.62  # of the size, for the widest code; all codes share one font size
FILL = (0x3D, 0x5A, 0x80)  # the menu's blue buttons
RIM_COLOUR = (0xF2, 0xB1, 0x34)  # the menu's yellow, which stands out on the dark panels
LETTERS = (0xFF, 0xFF, 0xFF)
EDGE_STEPS = 16  # shades of an anti-aliased edge; the palette holds 3 * 16 + 1 colours
DEFAULT_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")


def font_for(codes, font_path):
    """The largest size at which the widest code fills LETTERS_WIDTH of the big badge."""
    target = SIZE * SAMPLES * LETTERS_WIDTH
    probe = ImageFont.truetype(str(font_path), 100)
    widest = max(probe.getbbox(code)[2] - probe.getbbox(code)[0] for code in codes)
    return ImageFont.truetype(str(font_path), int(100 * target / widest))


def draw_badge(code, font):
    big = SIZE * SAMPLES
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, big - 1, big - 1), radius=round(big * CORNER),
                           fill=RIM_COLOUR + (255,))
    inset = round(big * RIM)
    draw.rounded_rectangle((inset, inset, big - 1 - inset, big - 1 - inset),
                           radius=round(big * (CORNER - RIM)), fill=FILL + (255,))
    # Centred on the letters' own ink, not on the font's line box.
    left, top, right, bottom = draw.textbbox((0, 0), code, font=font)
    draw.text(((big - (right - left)) / 2 - left, (big - (bottom - top)) / 2 - top), code,
              font=font, fill=LETTERS + (255,))
    return to_palette(image.resize((SIZE, SIZE), Image.Resampling.BOX))


def blend(first, second, amount):
    return tuple(round(a + (b - a) * amount) for a, b in zip(first, second))


# Every pixel lies on one of three edges: the rim against the clear corners, the rim against
# the fill and the fill against the letters. Their steps make the whole palette, so solid
# colours stay exact and edges keep EDGE_STEPS shades.
PALETTE = ([(0, 0, 0, 0)] +
           [RIM_COLOUR + (round(255 * step / EDGE_STEPS),) for step in range(1, EDGE_STEPS + 1)] +
           [blend(RIM_COLOUR, FILL, step / EDGE_STEPS) + (255,) for step in range(1, EDGE_STEPS)] +
           [blend(FILL, LETTERS, step / EDGE_STEPS) + (255,) for step in range(EDGE_STEPS + 1)])


def premultiplied(rgba):
    return tuple(channel * rgba[3] / 255 for channel in rgba[:3]) + (rgba[3],)


def to_palette(image):
    """The nearest palette entry for each pixel, by its colour weighed by its opacity."""
    entries = [premultiplied(entry) for entry in PALETTE]
    nearest = {}
    for _, colour in image.getcolors(image.width * image.height):
        point = premultiplied(colour)
        nearest[colour] = min(range(len(entries)), key=lambda index: sum(
            (a - b) ** 2 for a, b in zip(point, entries[index])))
    indexed = Image.new("P", image.size)
    indexed.putdata([nearest[pixel] for pixel in image.getdata()])
    indexed.putpalette([channel for entry in PALETTE for channel in entry[:3]])
    indexed.info["transparency"] = bytes(entry[3] for entry in PALETTE)
    return indexed


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True, transparency=image.info["transparency"])
    return out.getvalue()


def read_listing(listing_path):
    """images.json as it is, or a fault naming the file; none yet is an empty listing."""
    if not listing_path.exists():
        return {"textures": []}, None
    try:
        listing = json.loads(listing_path.read_text(encoding="utf-8"))
    except (ValueError, UnicodeDecodeError) as error:
        return None, f"{listing_path}: not a JSON file ({error})"
    if not isinstance(listing, dict) or not isinstance(listing.get("textures", []), list):
        return None, f'{listing_path}: "textures" should be a list'
    return listing, None


def list_badges(listing_path, listing):
    """The badges' entries in place of any earlier ones, every other entry kept in its place."""
    names = {name for name, _ in LANGUAGES}
    textures = [entry for entry in listing.get("textures", [])
                if not (isinstance(entry, dict) and entry.get("name") in names)]
    textures += [{"name": name, "file": f"images/{name}.png"} for name, _ in LANGUAGES]
    listing["textures"] = textures
    listing_path.write_text(json.dumps(listing, indent=2, ensure_ascii=False) + "\n",
                            encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path, default=Path(__file__).parent.parent / "content")
    parser.add_argument("--font", type=Path, default=DEFAULT_FONT)
    args = parser.parse_args()
    if not args.font.is_file():
        print(f"{args.font}: no such font (apt-get install fonts-dejavu-core)", file=sys.stderr)
        return 1
    # Read before anything is written, so a broken listing leaves the folder as it was.
    listing_path = args.content / "images.json"
    listing, fault = read_listing(listing_path)
    if fault:
        print(fault, file=sys.stderr)
        return 1
    images = args.content / "images"
    images.mkdir(parents=True, exist_ok=True)
    font = font_for([code for _, code in LANGUAGES], args.font)
    for name, code in LANGUAGES:
        (images / f"{name}.png").write_bytes(png_bytes(draw_badge(code, font)))
    list_badges(listing_path, listing)
    print(f"wrote {len(LANGUAGES)} language badges to {images}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
