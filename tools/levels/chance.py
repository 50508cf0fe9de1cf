#!/usr/bin/env python3
"""How often random input wins each level: the chance-win measure.

Every seed plays one random script on a fresh level through the real game binary
(`quibble --headless --replay N --wrong`): ten actions between uniformly random points of the
whole screen, in the replay script language: a tap (35%), a drag (20%), a stroke through four
points (10%), and the other ways to handle a phone (35% together): a long press, a double tap,
rapid taps, a two-finger tap, a pinch or spread, a two-finger drag, a shake, a tilt, and turning
the phone over and back. Prints each level's chance-win rate and the catalogue's mean; exits 1
when a level wins more often than --max-rate.

    scripts/python tools/levels/chance.py [--binary build/bin/quibble] [--seeds 100] [--jobs 4]
                                   [--area screen|scene] [--max-rate 0.25] [--markdown]
                                   [level ...]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from level_kit import fmt, stroke

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Where the random points fall, in world units: the whole portrait screen (1080x1920 pixels,
# 100 pixels a unit, centred), or only the level's panel (no question card, hint button or
# banner), the stricter measure since no popup opens to swallow the touches.
AREAS = {"screen": ((-5.4, 5.4), (-9.6, 9.6)), "scene": ((-5.0, 5.0), (-5.6, 4.7))}


def random_script(rng, actions=10, area="screen"):
    (x0, x1), (y0, y1) = AREAS[area]

    def point():
        return (round(rng.uniform(x0, x1), 2), round(rng.uniform(y0, y1), 2))

    def xy():
        return "%s %s" % tuple(fmt(v) for v in point())

    out, t = [], 0.5
    for _ in range(actions):
        roll = rng.random()
        if roll < 0.65:
            count = 1 if roll < 0.35 else 2 if roll < 0.55 else 4
            lines, t = stroke([point() for _ in range(count)], t)
        else:
            lines, took = other_way(rng, t, xy)
            t += took
        out += lines
        t += 0.3
    return out


def other_way(rng, t, xy):
    """One of the ways beyond one finger, from time t: its script lines and how long it takes."""
    at = fmt(t)
    kind = rng.choice(["hold", "doubletap", "taps", "tap2", "pinch", "drag2", "shake", "tilt",
                       "flip"])
    if kind == "hold":
        seconds = round(rng.uniform(0.3, 2), 2)
        return [f"{at} hold {xy()} {fmt(seconds)}"], seconds
    if kind == "doubletap":
        return [f"{at} doubletap {xy()}"], 0.2
    if kind == "taps":
        count = rng.randint(3, 8)
        return [f"{at} taps {xy()} {count}"], 0.15 * count
    if kind == "tap2":
        return [f"{at} tap2 {xy()}"], 0.1
    if kind == "pinch":
        spacings = (round(rng.uniform(0.2, 4), 2) for _ in range(2))
        return [f"{at} pinch {xy()} {' '.join(map(fmt, spacings))} 0.4"], 0.45
    if kind == "drag2":
        return [f"{at} drag2 {xy()} {xy()} 0.5"], 0.55
    if kind == "shake":
        return [f"{at} shake"], 0.1
    # Tilted or turned over for a moment, then upright again.
    pose = f"tilt {rng.choice([-1, 1]) * rng.randint(15, 90)}" if kind == "tilt" else "flip"
    return [f"{at} {pose}", f"{fmt(t + 0.8)} upright"], 0.8


def level_numbers(assets):
    return sorted(int(m.group(1)) for name in os.listdir(os.path.join(assets, "levels"))
                  if (m := re.fullmatch(r"level_(\d+)\.json", name)))


def scratch_assets(assets, numbers, seeds, actions, area):
    """A copy of assets/ (links) whose levels carry the random scripts as their wrong moves."""
    root = tempfile.mkdtemp(prefix="quibble-chance-")
    for entry in os.listdir(assets):
        if entry != "levels":
            os.symlink(os.path.abspath(os.path.join(assets, entry)), os.path.join(root, entry))
    levels = os.path.join(root, "levels")
    os.mkdir(levels)
    for name in os.listdir(os.path.join(assets, "levels")):
        if name.endswith(".json") or name.endswith(".solution"):
            os.symlink(os.path.abspath(os.path.join(assets, "levels", name)),
                       os.path.join(levels, name))
    for n in numbers:
        for seed in range(seeds):
            rng = random.Random(n * 100003 + seed)
            with open(os.path.join(levels, f"level_{n:02d}.wrong{seed:03d}"), "w",
                      encoding="utf-8") as f:
                lines = random_script(rng, actions, area)
                f.write(f"# random input, seed {seed}\n" + "\n".join(lines) + "\n")
    return root


def replay_positions(binary, numbers):
    """The --replay arguments of all levels: their numbers where --replay 0 is a usage error,
    else the older places along the play order from 0. Which level each plays is read from its
    output."""
    probe = subprocess.run([binary, "--headless", "--replay", "0", "--wrong"],
                           capture_output=True, text=True, timeout=120)
    return list(numbers) if probe.returncode == 2 else list(range(len(numbers)))


def level_positions(binary, assets, jobs=6):
    """{level number: its --replay argument}, found by playing one empty script on each."""
    numbers = level_numbers(assets)
    scratch = scratch_assets(assets, [], 0, 0, "screen")
    try:
        for n in numbers:
            with open(os.path.join(scratch, "levels", f"level_{n:02d}.wrong"), "w",
                      encoding="utf-8") as f:
                f.write("0.5 release\n")
        positions = replay_positions(binary, numbers)
        with ThreadPoolExecutor(jobs) as pool:
            found = pool.map(lambda p: (p, play(binary, scratch, p)), positions)
            return {n: p for p, result in found for n in result}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def play(binary, assets, position):
    """Plays the wrong-move scripts of one --replay position: {level: (won, played)}."""
    data = tempfile.mkdtemp(prefix="quibble-chance-data-")
    try:
        run = subprocess.run([binary, "--headless", "--replay", str(position), "--wrong",
                              "--data-dir", data],
                             capture_output=True, text=True,
                             env=dict(os.environ, QUIBBLE_ASSETS=assets), timeout=3600)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    # One line per script: "levels/level_01.wrong007: won" or "...: not won".
    out = {}
    for line in run.stdout.splitlines():
        m = re.search(r"level_(\d+)\.wrong\d*: (won|not won)$", line)
        if m:
            won, played = out.get(int(m.group(1)), (0, 0))
            out[int(m.group(1))] = (won + (m.group(2) == "won"), played + 1)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("levels", nargs="*", type=int)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "quibble"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--actions", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=max(1, min(6, os.cpu_count() or 1)))
    parser.add_argument("--area", choices=sorted(AREAS), default="screen")
    parser.add_argument("--max-rate", type=float, default=0.25)
    parser.add_argument("--markdown", action="store_true", help="print a table for docs/levels.md")
    args = parser.parse_args()
    numbers = args.levels or level_numbers(args.assets)
    assets = scratch_assets(args.assets, numbers, args.seeds, args.actions, args.area)
    try:
        positions = replay_positions(args.binary, level_numbers(args.assets))
        counts = {}
        with ThreadPoolExecutor(args.jobs) as pool:
            for result in pool.map(lambda p: play(args.binary, assets, p), positions):
                counts.update(result)
    finally:
        shutil.rmtree(assets, ignore_errors=True)
    rates, failed = {}, []
    for n in numbers:
        won, played = counts.get(n, (0, 0))
        if played != args.seeds:
            failed.append(f"level {n}: played {played} of {args.seeds} scripts")
        rates[n] = won / max(1, played)
    if args.markdown:
        print("| Level | Chance win |\n|---|---|")
    for n, rate in rates.items():
        print(f"| {n} | {rate:.0%} |" if args.markdown else f"level {n:2d}  {rate:6.1%}")
    mean = sum(rates.values()) / max(1, len(rates))
    print(f"| mean | {mean:.1%} |" if args.markdown else f"mean      {mean:6.1%}")
    over = [n for n, r in rates.items() if r > args.max_rate]
    for line in failed:
        print("chance: " + line, file=sys.stderr)
    if over:
        print(f"chance: levels above {args.max_rate:.0%}: {', '.join(map(str, over))}",
              file=sys.stderr)
    return 1 if over or failed else 0


if __name__ == "__main__":
    sys.exit(main())
