#!/usr/bin/python3
"""Renders the two-title rebus fixture into a temporary content folder and checks what the game
and its authors meet: pictures and the preview where levels.json names them, emoji drawn on a
plain background, a rerun that writes the same bytes, and bad rebus files that name their line
and leave the folder untouched.

    /usr/bin/python3 tests/tools/test_render_rebuses.py
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

REPO = Path(__file__).resolve().parents[2]
TOOL = REPO / "tools" / "render_rebuses.py"
FIXTURE = REPO / "tests" / "fixtures" / "rebus-two-titles"
PICTURES = {"pictures/level01/01.png": (480, 320), "pictures/level01/02.png": (480, 320),
            "pictures/level01/preview.png": (256, 256)}
GOOD = (FIXTURE / "rebuses.txt").read_text(encoding="utf-8")
TITANIC = "TITANIC = 🚢 🧊 💔"  # line 3 of the fixture

# (case, the fixture's rebuses with one change, the line and title named, what the fault says)
BAD_REBUSES = [
    ("one emoji", GOOD.replace(TITANIC, "TITANIC = 🚢"), 3, "TITANIC", "1 emoji"),
    ("six emoji", GOOD.replace(TITANIC, "TITANIC = 🚢 🧊 💔 🚢 🧊 💔"), 3, "TITANIC", "6 emoji"),
    ("a keycap digit", GOOD.replace(TITANIC, "TITANIC = 🚢 1️⃣"), 3, "TITANIC", "1️⃣ is a digit"),
    ("a regional letter", GOOD.replace(TITANIC, "TITANIC = 🇹 🚢"), 3, "TITANIC", "🇹 is a letter"),
    ("a squared word", GOOD.replace(TITANIC, "TITANIC = 🚢 🆗"), 3, "TITANIC", "🆗 is a word"),
    ("an empty row", GOOD.replace(TITANIC, "TITANIC = 🚢 🧊 |"), 3, "TITANIC", "an empty row"),
    ("a title missing", GOOD.replace(TITANIC + "\n", ""), 2, "TITANIC", "no rebus"),
    ("an unknown title", GOOD + "AVATAR = 🔵 👽\n", 5, "AVATAR", "no such title"),
    ("a title twice", GOOD + TITANIC + "\n", 5, "TITANIC", "given twice"),
    ("an unknown level", GOOD + "[Level_9_]\n", 5, "[Level_9_]", "no level of that name"),
]


def pixels_in(image, box):
    return list(image.crop(box).getdata())


class RenderRebusesTest(unittest.TestCase):
    def setUp(self):
        self.temp = Path(tempfile.mkdtemp(prefix="render-rebuses-"))
        self.addCleanup(shutil.rmtree, self.temp)
        (self.temp / "content").mkdir()
        shutil.copy2(FIXTURE / "levels.json", self.temp / "content" / "levels.json")
        shutil.copy2(FIXTURE / "rebuses.txt", self.temp / "rebuses.txt")

    def render(self):
        # From the temp folder, so faults name the file as the author typed it.
        return subprocess.run([sys.executable, str(TOOL), "--content", "content", "--rebuses",
                               "rebuses.txt"], cwd=self.temp, capture_output=True, text=True)

    def picture(self, path):
        with Image.open(self.temp / "content" / path) as image:
            image.load()
            return image

    def test_pictures_and_preview_are_palette_pngs_where_levels_json_names_them(self):
        result = self.render()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"^rendered 2 pictures and 1 previews into "
                         r"content/pictures/level01 \(0\.\d\d MB\)\n$")
        for path, size in PICTURES.items():
            with self.subTest(path=path):
                image = self.picture(path)
                self.assertEqual(image.size, size)
                self.assertEqual(image.mode, "P")
                self.assertLessEqual(len(image.getcolors()), 128)

    def test_emoji_fill_the_middle_of_a_plain_background(self):
        self.assertEqual(self.render().returncode, 0)
        titanic = self.picture("pictures/level01/01.png").convert("RGB")
        corners = [pixels_in(titanic, (x, y, x + 6, y + 6)) for x, y in
                   [(0, 0), (474, 0), (0, 314), (474, 314)]]
        background = corners[0][0]
        self.assertTrue(all(pixel == background for corner in corners for pixel in corner))
        # The ice cube sits in the middle; the panel around the emoji is one plain colour.
        panel = titanic.getpixel((240, 40))
        middle = pixels_in(titanic, (200, 130, 280, 190))
        drawn = sum(pixel != panel for pixel in middle) / len(middle)
        self.assertGreater(drawn, 0.8)
        self.assertNotEqual(panel, background)

    def test_a_second_run_writes_the_same_bytes(self):
        self.assertEqual(self.render().returncode, 0)
        first = {path: (self.temp / "content" / path).read_bytes() for path in PICTURES}
        self.assertEqual(self.render().returncode, 0)
        for path, data in first.items():
            self.assertEqual((self.temp / "content" / path).read_bytes(), data, path)

    def test_a_bad_rebus_file_names_its_line_and_writes_nothing(self):
        for case, text, line, title, fault in BAD_REBUSES:
            with self.subTest(case=case):
                shutil.rmtree(self.temp / "content" / "pictures", ignore_errors=True)
                (self.temp / "rebuses.txt").write_text(text, encoding="utf-8")
                result = self.render()
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                faults = result.stderr.splitlines()
                self.assertEqual(len(faults), 1, result.stderr)
                self.assertTrue(faults[0].startswith(f'rebuses.txt:{line}: "{title}": '),
                                faults[0])
                self.assertIn(fault, faults[0])
                self.assertFalse((self.temp / "content" / "pictures").exists())


if __name__ == "__main__":
    unittest.main()
