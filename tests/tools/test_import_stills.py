#!/usr/bin/python3
"""Imports the three-still fixture into a copy of the game's content, as a studio would, and
checks what it meets: fitted pictures, titles as the tiles show them, the game's own verdict,
and bad rows that leave the content folder as it was.

    STILLFRAME=build/app/stillframe /usr/bin/python3 tests/tools/test_import_stills.py
"""

import json
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from PIL import Image

REPO = Path(__file__).resolve().parents[2]
TOOL = REPO / "tools" / "import_stills.py"
STILLS = REPO / "tests" / "fixtures" / "stills-three"
# Everything of the real content but its pictures, which are many and replaced anyway.
CONTENT_PARTS = ["layouts", "templates", "clips", "images", "sounds", "settings.json",
                 "screens.json", "images.json", "levels.json"]
GREEN, MAGENTA = (30, 170, 60), (180, 40, 160)


def near(pixel, colour, tolerance=20):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class ImportStillsTest(unittest.TestCase):
    def setUp(self):
        self.temp = Path(tempfile.mkdtemp(prefix="import-stills-"))
        self.addCleanup(shutil.rmtree, self.temp)
        self.content = self.temp / "content"
        self.content.mkdir()
        for part in CONTENT_PARTS:
            source = REPO / "content" / part
            if source.is_dir():
                shutil.copytree(source, self.content / part)
            else:
                shutil.copy2(source, self.content / part)

    def run_import(self, csv_path, *options, folder=STILLS):
        return subprocess.run([str(TOOL), str(folder), str(csv_path), "--content",
                               str(self.content), *options], capture_output=True, text=True)

    def levels(self):
        return json.loads((self.content / "levels.json").read_text(encoding="utf-8"))["levels"]

    def picture(self, path):
        with Image.open(self.content / path) as image:
            image.load()
            return image

    def test_imported_stills_are_fitted_titled_and_pass_the_games_check(self):
        result = self.run_import(STILLS / "stills.csv")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout.splitlines()[-1],
                         r"^imported 3 stills into 1 level; .*1 level, 3 titles, .*no faults$")

        [level] = self.levels()
        self.assertEqual(level["name"], "Level_1_")
        self.assertEqual(level["words_List"],
                         ["OCEAN`S ELEVEN", "BACK TO/THE FUTURE", "SINGIN` IN/THE RAIN"])
        self.assertEqual(level["language1"],
                         ["ОДИННАДЦАТЬ/ДРУЗЕЙ", "НАЗАД В/БУДУЩЕЕ", "ПОЮЩИЕ ПОД/ДОЖДЁМ"])
        self.assertEqual(level["image"], [f"pictures/level01/0{n}.png" for n in (1, 2, 3)])

        pictures = [self.picture(path) for path in level["image"]]
        for picture in pictures:
            self.assertEqual((picture.format, picture.mode, picture.size), ("PNG", "RGB", (480, 320)))
        # The portrait is red above, green in the middle and blue below, and stored sideways
        # with an EXIF orientation: covering and cropping the centre keeps only the green, while
        # a stretch, a crop from the top or an ignored orientation would show red or blue.
        portrait = pictures[0]
        for point in [(240, 160), (240, 1), (240, 318), (1, 1), (478, 318)]:
            self.assertTrue(near(portrait.getpixel(point), GREEN), (point, portrait.getpixel(point)))
        # The wide still's magenta middle fills the picture from edge to edge.
        for point in [(1, 160), (240, 160), (478, 160)]:
            self.assertTrue(near(pictures[1].getpixel(point), MAGENTA), point)
        # A still of the picture's size keeps every pixel, only turned into RGB.
        with Image.open(STILLS / "exact.png") as exact:
            self.assertEqual(list(pictures[2].getdata()), list(exact.convert("RGB").getdata()))

        preview = self.picture(level["previewLevel"][0])
        self.assertEqual(preview.size, (256, 256))
        self.assertTrue(near(preview.getpixel((64, 64)), GREEN))
        self.assertTrue(near(preview.getpixel((192, 64)), MAGENTA))

    def test_rows_without_a_level_fill_levels_keeping_the_existing_numbers(self):
        # The studio tuned its first level; its second is new.
        existing = self.levels()[:1]
        existing[0]["startHints"] = 7
        (self.content / "levels.json").write_text(json.dumps({"levels": existing}),
                                                  encoding="utf-8")

        result = self.run_import(STILLS / "stills.csv", "--titles-per-level", "2")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        first, second = self.levels()
        self.assertEqual(first["words_List"], ["OCEAN`S ELEVEN", "BACK TO/THE FUTURE"])
        self.assertEqual(first["startHints"], 7)
        self.assertEqual(second["name"], "Level_2_")
        self.assertEqual(second["nameOfLevel"][1], "УРОВЕНЬ 2")
        self.assertEqual(second["words_List"], ["SINGIN` IN/THE RAIN"])
        self.assertEqual(second["image"], ["pictures/level02/01.png"])
        # Half the first level's titles open the second.
        self.assertEqual(second["howManyQuizSolvedNeedToUnlock"], 1)
        self.assertEqual(self.picture("pictures/level02/preview.png").size, (256, 256))

    def test_a_bad_row_is_one_line_naming_it_and_nothing_is_written(self):
        stills = self.temp / "stills"
        shutil.copytree(STILLS, stills)
        (stills / "notes.jpg").write_text("not a picture, only notes\n", encoding="utf-8")
        good_row = "portrait.jpg,Jaws,Челюсти"
        cases = [
            ("missing still", "gone.jpg,Alien,Чужой", '"gone.jpg" is missing'),
            ("unreadable still", "notes.jpg,Alien,Чужой", '"notes.jpg" cannot be read'),
            ("empty Russian title", "wide.png,Alien, ", "Russian title is empty"),
            ("25 characters", "wide.png,Pirates of the/Caribbeans,Пираты", "25 characters"),
            ("15 characters, no slash", "wide.png,The Dark Knights,Тёмный рыцарь",
             'put a "/" at a word break'),
            ("second line of 14", "wide.png,Alien/Resurrection 2,Чужой", "14 after"),
            ("two slashes", "wide.png,A/B/C,Чужой", 'more than one "/"'),
            ("no letters", "wide.png, / ` ,Чужой", "no letters"),
            ("two columns", "wide.png,Alien", "2 column"),
            ("level zero", "wide.png,Alien,Чужой,0", 'level "0" is not a level number'),
            ("a level gap", "wide.png,Alien,Чужой,3", "level 3 has no level 2"),
            ("duplicate still", "portrait.jpg,Alien,Чужой", "listed already on line 2"),
        ]
        before = self.snapshot()
        for case, bad_row, expected in cases:
            with self.subTest(case):
                csv_path = self.temp / "stills.csv"
                csv_path.write_text(f"file,title,russian title,level\n{good_row}\n{bad_row}\n",
                                    encoding="utf-8")
                result = self.run_import(csv_path, folder=stills)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                named = [line for line in result.stderr.splitlines()
                         if line.startswith(f"{csv_path}:")]
                self.assertEqual(len(named), 1, result.stderr)
                self.assertTrue(named[0].startswith(f"{csv_path}:3: "), named[0])
                self.assertIn(expected, named[0])
                self.assertEqual(self.snapshot(), before)

    def snapshot(self):
        files = sorted(str(path.relative_to(self.content)) for path in self.content.rglob("*"))
        return files, (self.content / "levels.json").read_bytes()


if __name__ == "__main__":
    unittest.main()
