#!/usr/bin/python3
"""Imports a studio's own film stills and titles into the content folder.

The demo pictures are emoji rebuses; a studio with licensed stills lists them in a CSV and runs
this once, instead of editing levels.json by hand and fitting every picture itself. Every row is
checked first and nothing is written unless all are good, so a typo never leaves a half-imported
game. It ends with the game's own `validate`, which has the last word.

    tools/import_stills.py FOLDER CSV [--content DIR] [--stillframe PROGRAM] [--titles-per-level N]

CSV rows are `file,title,russian title[,level]` (an optional first row starting with "file" is
a header). A row without a level goes to the level of the row before (the first to level 1),
or to the next level once that one holds N titles (15 unless told).
"""

import argparse
import csv
import json
import math
import os
import subprocess
import sys
import unicodedata
from pathlib import Path

from PIL import Image, ImageOps

REPO = Path(__file__).resolve().parent.parent
PICTURE_SIZE = (480, 320)  # what the puzzle screen shows
PREVIEW_SIZE = (256, 256)
MAX_TITLE = 24
MAX_FIRST_LINE = 14  # answer fields on the first row
MAX_SECOND_LINE = 13
LANGUAGES = ["English", "Русский", "Deutsch", "Français", "Italiano", "Español", "Português",
             "Nederlands", "Türkçe"]
LEVEL_WORDS = ["LEVEL", "УРОВЕНЬ", "LEVEL", "NIVEAU", "LIVELLO", "NIVEL", "NÍVEL", "NIVEAU",
               "SEVİYE"]
NUMBER_KEYS = ["howManyQuizSolvedNeedToUnlock", "startHints", "rewardHints", "hintAddOneLetter",
               "hintSolvePics"]
NEW_LEVEL_NUMBERS = {"startHints": 10, "rewardHints": 1, "hintAddOneLetter": 2, "hintSolvePics": 4}


class Fault(Exception):
    """A fault in one row; the message is what the studio reads after "stills.csv:4: "."""


def game_title(text, language):
    """The title as the tiles show it: upper case, apostrophes as the game's backtick, no
    spaces around the line break. Raises Fault when the answer fields could not hold it."""
    text = unicodedata.normalize("NFC", text).strip().upper().replace("'", "`").replace("’", "`")
    parts = [part.strip() for part in text.split("/")]
    title = "/".join(parts)
    if not title:
        raise Fault(f"the {language} title is empty")
    if any(unicodedata.category(character)[0] == "C" for character in title):
        raise Fault(f"the {language} title {title!r} has a line break or another control character")
    if not title.strip(" /`"):
        raise Fault(f'the {language} title "{title}" has no letters')
    if len(title) > MAX_TITLE:
        raise Fault(f'the {language} title "{title}" has {len(title)} characters, '
                    f"at most {MAX_TITLE} fit")
    if len(parts) > 2:
        raise Fault(f'the {language} title "{title}" has more than one "/"')
    if len(parts) == 1 and len(title) > MAX_FIRST_LINE:
        raise Fault(f'the {language} title "{title}" has {len(title)} characters on one line, '
                    f'at most {MAX_FIRST_LINE} fit: put a "/" at a word break')
    if len(parts) == 2 and (len(parts[0]) > MAX_FIRST_LINE or len(parts[1]) > MAX_SECOND_LINE):
        raise Fault(f'the {language} title "{title}" has {len(parts[0])} characters before the '
                    f'"/" and {len(parts[1])} after it, at most {MAX_FIRST_LINE} and '
                    f"{MAX_SECOND_LINE} fit")
    if "" in parts:
        raise Fault(f'the {language} title "{title}" has nothing on one side of the "/"')
    return title


def check_still(path, name):
    """Opens and decodes the still, since a truncated file only fails when its pixels are read."""
    if not path.is_file():
        raise Fault(f'"{name}" is missing')
    try:
        with Image.open(path) as image:
            image.load()
            if image.format not in ("JPEG", "PNG"):
                raise Fault(f'"{name}" is a {image.format} image; save it as JPEG or PNG')
    except (OSError, SyntaxError, ValueError, Image.DecompressionBombError) as error:
        raise Fault(f'"{name}" cannot be read as an image ({error})') from None


def read_rows(csv_path):
    """Yields (line number, cells) for each row with content; a header row is left out."""
    with open(csv_path, encoding="utf-8-sig", newline="") as source:
        reader = csv.reader(source)
        start, first = 1, True
        for cells in reader:
            line, start = start, reader.line_num + 1  # a quoted cell may span lines
            if not any(cell.strip() for cell in cells):
                continue
            if not (first and cells[0].strip().lower() == "file"):
                yield line, cells
            first = False


def checked(faults, check, *args):
    """Runs one check and keeps its fault, so that a row tells all of its faults at once."""
    try:
        return check(*args)
    except Fault as fault:
        faults.append(str(fault))
        return None


def read_row(cells, folder):
    """The still and titles of one row, and the faults found in it."""
    shape = "a row is file,title,russian title[,level]"
    if len(cells) < 3:
        return None, [f"{len(cells)} column(s); {shape}"]
    if len(cells) > 4:
        return None, [f'{len(cells)} columns; {shape} (quote a title with a comma: "Good, Bad")']
    name = cells[0].strip()
    if not name:
        return None, ["no file name"]
    faults = []
    checked(faults, check_still, folder / name, name)
    still = {"name": name, "path": folder / name,
             "title": checked(faults, game_title, cells[1], "English"),
             "russian": checked(faults, game_title, cells[2], "Russian")}
    return still, faults


def written_level(cells):
    """The row's level number, or None when the row leaves it to the rows before."""
    text = cells[3].strip() if len(cells) > 3 else ""
    if not text:
        return None
    if not (text.isascii() and text.isdigit()) or int(text) < 1:
        raise Fault(f'level "{text}" is not a level number (1, 2, …)')
    return int(text)


def read_csv(csv_path, folder, titles_per_level):
    """Checks every row; returns the stills by level number and the fault lines."""
    levels, all_faults, first_line_of = {}, [], {}
    level = 1
    for line, cells in read_rows(csv_path):
        still, faults = read_row(cells, folder)
        if still:
            if still["name"] in first_line_of:
                faults.append(f'"{still["name"]}" is listed already on line '
                              f'{first_line_of[still["name"]]}')
            first_line_of.setdefault(still["name"], line)
            number = checked(faults, written_level, cells)
            if number:
                level = number
            elif len(levels.get(level, [])) >= titles_per_level:
                level += 1
        if faults:
            all_faults += [f"{csv_path}:{line}: {fault}" for fault in faults]
        else:
            levels.setdefault(level, []).append({**still, "line": line})
    for number in sorted(levels):
        if number > 1 and number - 1 not in levels:
            all_faults.append(f"{csv_path}:{levels[number][0]['line']}: level {number} has no "
                              f"level {number - 1} before it; number the levels without gaps")
    if not levels and not all_faults:
        all_faults.append(f"{csv_path}: lists no stills")
    return levels, all_faults


def existing_numbers(content):
    """The numbers of each level already in levels.json, by level name, so that an import
    keeps a studio's tuned unlock thresholds and hint prices."""
    path = content / "levels.json"
    if not path.exists():
        return {}
    try:
        levels = json.loads(path.read_text(encoding="utf-8"))["levels"]
        return {level["name"]: {key: level[key] for key in NUMBER_KEYS
                                if type(level.get(key)) is int} for level in levels}
    except (ValueError, KeyError, TypeError) as error:
        raise SystemExit(f"{path}: cannot read the levels' numbers to keep them ({error}); "
                         "fix the file or remove it") from None


def level_numbers(name, earlier, kept):
    """Kept numbers win. A new first level opens at once; a later one opens one step after the
    previous level, the step being the previous level's (half the first level's titles, rounded
    up, after the first), but never after more titles than come before it. New levels start a
    player with 10 hints, as the demo's do (only the first level to load gives them)."""
    numbers = dict(NEW_LEVEL_NUMBERS)
    if not earlier:
        numbers["howManyQuizSolvedNeedToUnlock"] = 0
    else:
        thresholds = [level["howManyQuizSolvedNeedToUnlock"] for level in earlier]
        step = (thresholds[-1] - thresholds[-2] if len(thresholds) > 1
                else math.ceil(len(earlier[0]["words_List"]) / 2))
        titles_before = sum(len(level["words_List"]) for level in earlier)
        numbers["howManyQuizSolvedNeedToUnlock"] = min(thresholds[-1] + max(step, 0),
                                                       titles_before)
    numbers.update(kept.get(name, {}))
    return numbers


def build_levels(stills_by_level, kept):
    levels = []
    for number in sorted(stills_by_level):
        stills = stills_by_level[number]
        folder = f"pictures/level{number:02d}"
        name = f"Level_{number}_"
        numbers = level_numbers(name, levels, kept)
        levels.append({
            "name": name,
            "nameOfLevel": [f"{word} {number}" for word in LEVEL_WORDS],
            "languagesName": LANGUAGES,
            "previewLevel": [f"{folder}/preview.png"],
            **{key: numbers[key] for key in NUMBER_KEYS},
            "words_List": [still["title"] for still in stills],
            "language1": [still["russian"] for still in stills],
            "image": [f"{folder}/{index:02d}.png" for index in range(1, len(stills) + 1)],
        })
    return levels


def unreachable_levels(levels):
    """Kept thresholds were tuned for the old titles; fewer titles now may lock a level for good."""
    notes, titles_before = [], 0
    for level in levels:
        threshold = level["howManyQuizSolvedNeedToUnlock"]
        if threshold > titles_before:
            notes.append(f'note: level "{level["name"]}" opens after {threshold} solved titles, '
                         f"but only {titles_before} come before it")
        titles_before += len(level["words_List"])
    return notes


def fitted_still(path):
    """Covers the picture and crops the centre: a still is never stretched."""
    with Image.open(path) as image:
        upright = ImageOps.exif_transpose(image)
        return ImageOps.fit(upright.convert("RGB"), PICTURE_SIZE, Image.Resampling.LANCZOS)


def preview(pictures):
    """A 2×2 mosaic of the centres of the level's first four pictures, repeated when fewer."""
    mosaic = Image.new("RGB", PREVIEW_SIZE)
    tile = (PREVIEW_SIZE[0] // 2, PREVIEW_SIZE[1] // 2)
    for index in range(4):
        piece = ImageOps.fit(pictures[index % len(pictures)], tile, Image.Resampling.LANCZOS)
        mosaic.paste(piece, ((index % 2) * tile[0], (index // 2) * tile[1]))
    return mosaic


def write_pictures(content, stills_by_level, levels):
    for level, number in zip(levels, sorted(stills_by_level)):
        first_four = []
        for still, picture_path in zip(stills_by_level[number], level["image"]):
            picture = fitted_still(still["path"])
            save_png(picture, content / picture_path)
            if len(first_four) < 4:
                first_four.append(picture)
        save_png(preview(first_four), content / level["previewLevel"][0])


def save_png(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, "PNG", optimize=True)


def levels_json(levels):
    """One key a line and each list on one line, as content/levels.json is laid out by hand."""
    def dumps(value):
        return json.dumps(value, ensure_ascii=False)

    blocks = ["  {\n" + ",\n".join(f"    {dumps(key)}: {dumps(value)}"
                                   for key, value in level.items()) + "\n  }"
              for level in levels]
    return '{"levels": [\n' + ",\n".join(blocks) + "\n]}\n"


def write_levels(content, levels):
    path = content / "levels.json"
    partial = path.with_name("levels.json.partial")
    partial.write_text(levels_json(levels), encoding="utf-8")
    os.replace(partial, path)  # the game never reads a half-written file


def stillframe_program(named):
    """The game program: named by --stillframe, else by STILLFRAME, else the repository's build."""
    return Path(named or os.environ.get("STILLFRAME") or REPO / "build/app/stillframe")


def validate(program, content, summary):
    """Prints the game's verdict on the written folder and returns its exit status."""
    result = subprocess.run([str(program), "validate", "--content", str(content)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = result.stdout.splitlines()
    if result.returncode == 0 and lines:
        lines[-1] = f"{summary}; {lines[-1]}"
    else:
        lines.append(f"{summary}; the game's check found the faults above")
    print("\n".join(lines))
    return result.returncode


def plural(count, word):
    return f"{count} {word}" + ("" if count == 1 else "s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="folder holding the JPEG or PNG stills")
    parser.add_argument("csv", type=Path, help="file,title,russian title[,level] per still")
    parser.add_argument("--content", type=Path, default=REPO / "content",
                        help="content folder to import into (default: %(default)s)")
    parser.add_argument("--stillframe", help="the game program that validates the content "
                        "(default: $STILLFRAME, else build/app/stillframe)")
    parser.add_argument("--titles-per-level", type=int, default=15, metavar="N",
                        help="titles a level holds before rows without a level move on "
                             "(default: %(default)s)")
    args = parser.parse_args()
    if args.titles_per_level < 1:
        parser.error("--titles-per-level must be 1 or more")
    if not args.content.is_dir():
        sys.exit(f"{args.content}: no such content folder")

    try:
        stills_by_level, faults = read_csv(args.csv, args.folder, args.titles_per_level)
    except UnicodeDecodeError as error:
        sys.exit(f"{args.csv}: is not UTF-8 text ({error}); save it as UTF-8 CSV")
    except OSError as error:
        sys.exit(f"{args.csv}: cannot be read ({error.strerror})")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        sys.exit(f"{plural(len(faults), 'fault')}; nothing was written")

    levels = build_levels(stills_by_level, existing_numbers(args.content))
    write_pictures(args.content, stills_by_level, levels)
    write_levels(args.content, levels)
    for note in unreachable_levels(levels):
        print(note, file=sys.stderr)

    stills = sum(len(level["words_List"]) for level in levels)
    summary = f"imported {plural(stills, 'still')} into {plural(len(levels), 'level')}"
    program = stillframe_program(args.stillframe)
    if not program.is_file():
        sys.exit(f"{summary}; {program} is missing, so the content is not checked: "
                 "./play.sh --help builds build/app/stillframe, or name the program with "
                 "--stillframe or STILLFRAME")
    sys.exit(validate(program, args.content, summary))


if __name__ == "__main__":
    main()
