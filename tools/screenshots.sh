#!/usr/bin/env bash
# Screenshots of the shipped content, drawn exactly as the window draws them, into
# docs/screenshots/ on a 1080×1920 (9:16) screen and docs/screenshots/tall/ on a 1080×2340
# (9:19.5) one: headless scripts walk from the consent popup to a solved picture and take
# a `shot` of each screen on the way. Builds the game as play.sh does, unless STILLFRAME names
# a program to use.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [[ -z "${STILLFRAME:-}" ]]; then
    source scripts/packages.sh
    scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" python3
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSTILLFRAME_TESTS=OFF -DSTILLFRAME_BENCH=OFF \
        >/dev/null
    cmake --build build -j"$(nproc)" >/dev/null
fi
game=${STILLFRAME:-$root/build/app/stillframe}
# One set per run; the 9:16 run makes the tall set after its own.
screen=${STILLFRAME_SCREEN:-1080x1920}
out=$root/docs/screenshots
[[ $screen == 1080x1920 ]] || out=$root/docs/screenshots/tall
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Plays a script from a fresh start, so every run sees the same first-time player.
play() {
    rm -rf "$work/data"
    if ! "$game" --screen "$screen" --headless --script "$1" --data-dir "$work/data" >"$work/log.txt" 2>&1; then
        cat "$work/log.txt" >&2
        exit 1
    fi
}

# From the first start to a puzzle: the consent popup, the menu, the levels, the pictures.
cat >"$work/to-puzzle.txt" <<SCRIPT
wait 2
shot $out/menu-consent.png
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept
wait 1.5
shot $out/main-menu.png
tapobj MainMenu/Canvas/SettingsButton
wait 1
shot $out/settings.png
key back
wait 1
tapobj MainMenu/Canvas/ShopButton
wait 1
shot $out/shop.png
tapobj MainMenu/Canvas/ShopPopup/Hint100Button
wait 1
shot $out/purchase-sheet.png
tapobj PurchaseSheet/Panel/CancelButton
wait 1
key back
wait 1
tapobj MainMenu/Canvas/PlayButton
wait 1.5
shot $out/level-select.png
tapobj LevelSelect/Canvas/ScrollRect/LevelsContainer/Level_1_
wait 1.5
shot $out/picture-select.png
tapobj PicsSelect/Canvas/ScrollRect/PicsContainer/0
wait 2
shot $out/puzzle.png
dump $work/puzzle.json
SCRIPT
play "$work/to-puzzle.txt"

# The level select in the two languages whose words run longest on its locked tiles.
for language in Russian Deutsch; do
    cat >"$work/levels-in.txt" <<SCRIPT
wait 2
tapobj MainMenu/Canvas/PopupGDPR/PanelGDPR/ButtonAccept
wait 1
tapobj MainMenu/Canvas/SettingsButton
wait 1
tapobj MainMenu/Canvas/SettingsPopup/LangPopup/${language}LangFrame
wait 1
key back
wait 1
tapobj MainMenu/Canvas/PlayButton
wait 1.5
shot $out/level-select-${language,,}.png
SCRIPT
    play "$work/levels-in.txt"
done

# Then every picture of the first level solved in turn, spelled tile by tile (the answer
# fields are named after their letters, and so are the tiles that carry them), on one saved
# progress: the puzzle after the first solve, and the win popup once the level is complete.
pictures=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["levels"][0]["image"]))' \
    content/levels.json 2>/dev/null || echo 15)
progress=$work/progress
for ((picture = 0; picture < pictures; picture++)); do
    printf 'select Level_1_ %d\nscreen 3\nwait 1\n' "$picture" >"$work/open.txt"
    { cat "$work/open.txt"; echo "dump $work/board.json"; } >"$work/look.txt"
    "$game" --screen "$screen" --headless --script "$work/look.txt" --data-dir "$progress" >"$work/log.txt" 2>&1 ||
        { cat "$work/log.txt" >&2; exit 1; }
    { cat "$work/open.txt"; python3 - "$work/board.json" <<'PYTHON'
import json, sys
objects = [o for o in json.load(open(sys.argv[1]))["objects"] if o["active"] and "screen" in o]
# In reading order: a long title takes two rows.
fields = sorted((o for o in objects if o["name"].endswith("_fieldAnswer")),
                key=lambda o: (round(o["screen"][1]), o["screen"][0]))
tiles = [o for o in objects if o["name"].endswith("_buttonLetter")]
for field in fields:
    letter = field["name"].split("_")[0]
    tile = next(t for t in tiles if t["name"].split("_")[0] == letter)
    tiles.remove(tile)
    print("tap %.1f %.1f" % tuple(tile["screen"]))
    print("wait 0.3")
PYTHON
      echo "wait 2"
      ((picture == 0)) && echo "shot $out/puzzle-solved.png"
      ((picture == pictures - 1)) && echo "shot $out/win-popup.png"
      true
    } >"$work/solve.txt"
    "$game" --screen "$screen" --headless --script "$work/solve.txt" --data-dir "$progress" >"$work/log.txt" 2>&1 ||
        { cat "$work/log.txt" >&2; exit 1; }
done

ls "$out"/*.png
if [[ -z ${STILLFRAME_SCREEN:-} ]]; then
    STILLFRAME=$game STILLFRAME_SCREEN=1080x2340 "$0"
fi
