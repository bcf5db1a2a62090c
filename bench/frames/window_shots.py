#!/usr/bin/python3
"""The animated frames as a real window shows them, drawn in parts, against the same frames
drawn whole: mid-solve and twice mid-fireworks, on both renderers, under a virtual display of
its own (Xvfb). Any pixel that differs is a stale one (a spark left behind, a tile's old fade).

    bench/frames/window_shots.py BINARY OUT_DIR

BINARY is a build's bench/frames/stillframe_animated_frames; the screens go to OUT_DIR as
<renderer>-<moment>-changes.png and -whole.png, with -difference.png where they differ.
Prints one line a moment and exits non-zero if any differs.
"""
import os
import subprocess
import sys

from PIL import ImageChops, ImageGrab

RENDERERS = {
    "software": {"STILLFRAME_RENDERER": "software", "SDL_RENDER_DRIVER": "software",
                 "SDL_FRAMEBUFFER_ACCELERATION": "0"},
    "gl": {"STILLFRAME_RENDERER": "gl", "SDL_RENDER_DRIVER": "opengl"},
}


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()
    return xvfb, ":" + number


def shoot(binary, out, renderer, display):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **RENDERERS[renderer])
    game = subprocess.Popen([binary, "--after", "0.5", "--shots", "1"], env=env,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    screens = {}
    for line in game.stdout:
        words = line.split()
        if words[:1] != ["shot"]:
            continue
        moment, how = words[1], words[2]
        screens[(moment, how)] = ImageGrab.grab(xdisplay=display)
        screens[(moment, how)].save(os.path.join(out, f"{renderer}-{moment}-{how}.png"))
        game.stdin.write("\n")
        game.stdin.flush()
    game.wait()
    same = True
    for moment in sorted({moment for moment, _ in screens}):
        changes, whole = screens[(moment, "changes")], screens[(moment, "whole")]
        box = ImageChops.difference(changes, whole).getbbox()
        if box:
            same = False
            ImageChops.difference(changes, whole).save(
                os.path.join(out, f"{renderer}-{moment}-difference.png"))
        print(f"{renderer} {moment}: " + ("identical" if not box else f"differs in {box}"))
    if game.returncode != 0 or not screens:
        print(f"{renderer}: the run failed ({game.returncode})")
        return False
    return same


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    binary, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    xvfb, display = start_display()
    try:
        results = [shoot(binary, out, renderer, display) for renderer in RENDERERS]
    finally:
        xvfb.kill()
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
