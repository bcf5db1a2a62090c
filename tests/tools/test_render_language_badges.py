#!/usr/bin/python3
"""Draws the language badges into a temporary content folder and checks what the game and its
authors meet: nine small palette PNGs listed in images.json under the names the language switch
asks for, beside the entries already there; letters that read against the badge; a rerun that
writes the same bytes; and a broken listing that is named and leaves the folder untouched.

    /usr/bin/python3 tests/tools/test_render_language_badges.py
"""

import json
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

REPO = Path(__file__).resolve().parents[2]
TOOL = REPO / "tools" / "render_language_badges.py"
NAMES = ["enLang", "ruLang", "deLang", "frLang", "itLang", "esLang", "ptLang", "nlLang",
         "trLang"]
EARLIER = [{"name": "tile", "file": "images/tile.png"},
           {"name": "trLang", "file": "images/old-turkish.png"},
           {"name": "lock", "file": "images/lock.png"}]


def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.03928 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(c) for c in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class RenderLanguageBadgesTest(unittest.TestCase):
    def setUp(self):
        self.content = Path(tempfile.mkdtemp(prefix="language-badges-"))
        self.addCleanup(shutil.rmtree, self.content)
        (self.content / "images.json").write_text(json.dumps({"textures": EARLIER}))

    def render(self):
        return subprocess.run([sys.executable, str(TOOL), "--content", str(self.content)],
                              capture_output=True, text=True)

    def badge(self, name):
        with Image.open(self.content / "images" / f"{name}.png") as image:
            image.load()
            return image

    def test_nine_palette_badges_listed_after_the_entries_already_there(self):
        result = self.render()
        self.assertEqual(result.returncode, 0, result.stderr)
        listing = json.loads((self.content / "images.json").read_text())["textures"]
        # The earlier trLang is replaced, not listed twice; the rest keep their order.
        self.assertEqual(listing, [EARLIER[0], EARLIER[2]] +
                         [{"name": name, "file": f"images/{name}.png"} for name in NAMES])
        for name in NAMES:
            with self.subTest(name=name):
                image = self.badge(name)
                self.assertEqual((image.mode, image.size), ("P", (256, 256)))
                self.assertLessEqual(len(image.getcolors()), 64)
                self.assertLess((self.content / "images" / f"{name}.png").stat().st_size, 8000)

    def test_letters_read_on_a_rounded_badge_and_differ_between_languages(self):
        self.assertEqual(self.render().returncode, 0)
        seen = set()
        for name in NAMES:
            with self.subTest(name=name):
                image = self.badge(name).convert("RGBA")
                self.assertEqual(image.getpixel((0, 0))[3], 0, "corners are rounded off")
                self.assertEqual(image.getpixel((128, 0))[3], 255, "edges are solid")
                # The badge's fill just inside its rim, and the letters' colour: the commonest
                # opaque colour in the middle band that is not the fill.
                fill = image.getpixel((40, 128))[:3]
                band = [pixel[:3] for pixel in image.crop((20, 90, 236, 166)).getdata()]
                letters = max((pixel for pixel in set(band) if pixel != fill), key=band.count)
                self.assertGreaterEqual(contrast(fill, letters), 4.5)
                inked = sum(pixel == letters for pixel in band) / len(band)
                self.assertGreater(inked, 0.12)
                seen.add(image.tobytes())
        self.assertEqual(len(seen), len(NAMES))

    def test_a_second_run_writes_the_same_bytes(self):
        self.assertEqual(self.render().returncode, 0)
        files = [self.content / "images.json"] + [self.content / "images" / f"{name}.png"
                                                  for name in NAMES]
        first = [path.read_bytes() for path in files]
        self.assertEqual(self.render().returncode, 0)
        self.assertEqual([path.read_bytes() for path in files], first)

    def test_a_broken_listing_is_named_and_nothing_is_written(self):
        for case, text in [("not JSON", '{"textures": ['), ("no list", '{"textures": 3}')]:
            with self.subTest(case=case):
                (self.content / "images.json").write_text(text)
                result = self.render()
                self.assertEqual(result.returncode, 1)
                self.assertTrue(result.stderr.startswith(f"{self.content / 'images.json'}: "),
                                result.stderr)
                self.assertEqual((self.content / "images.json").read_text(), text)
                self.assertFalse((self.content / "images").exists())


if __name__ == "__main__":
    unittest.main()
