#!/usr/bin/env python3
"""Screenshots of levels as a player sees them, in the real window under Xvfb: the question, the
hint and the win, per language.

    scripts/python tools/levels/shoot.py OUT_DIR LANGUAGE LEVEL [LEVEL ...]

LANGUAGE is the index of the language popup (0 English, 1 Vietnamese, 4 Russian, 7 Japanese,
the column order of assets/text/levels.csv). Needs xvfb-run and a built build/bin/quibble."""
import os
import subprocess
import sys
import tempfile

from chance import ROOT, replay_positions, scratch_assets
from numbering import PLAY

XVFB = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"]


def run(binary, args, assets=None):
    env = dict(os.environ, QUIBBLE_ADS_AUTOCLOSE="1")
    if assets:
        env["QUIBBLE_ASSETS"] = assets
    subprocess.run(XVFB + [binary] + args, env=env, capture_output=True, timeout=300)


def main():
    out, language, levels = sys.argv[1], int(sys.argv[2]), [int(a) for a in sys.argv[3:]]
    binary = os.path.join(ROOT, "build", "bin", "quibble")
    os.makedirs(out, exist_ok=True)
    data = tempfile.mkdtemp(prefix="quibble-shoot-")
    with open(os.path.join(data, "language.txt"), "w", encoding="utf-8") as f:
        f.write("6 click BtnSetting\n7 click BtnLanguage\n"
                f"8 click Lang{language}\n9 click BtnClose\n10 click BtnClose\n11 quit\n")
    run(binary, ["--script", os.path.join(data, "language.txt"), "--data-dir", data])
    # In the window the remote settings' play order applies (numbering.PLAY), unless --replay
    # takes level numbers.
    one_based = replay_positions(binary, [1]) == [1]
    positions = {n: n if one_based else PLAY.index(n) for n in levels}
    assets = scratch_assets(os.path.join(ROOT, "assets"), [], 0, 0, "screen")
    for n in levels:
        stem = os.path.join(out, f"level_{n:02d}_{language}")
        base = os.path.join(assets, "levels", f"level_{n:02d}")
        os.remove(base + ".solution")
        with open(os.path.join(ROOT, "assets", "levels", f"level_{n:02d}.solution"),
                  encoding="utf-8") as f:
            solution = [line for line in f.read().splitlines() if line and line[0] != "#"]
        end = max(float(line.split()[0]) for line in solution)
        with open(base + ".solution", "w", encoding="utf-8") as f:
            f.write("\n".join(solution + [f"{end + 0.9:.2f} screenshot {stem}_win.png"]) + "\n")
        with open(base + ".wrong", "w", encoding="utf-8") as f:
            f.write(f"1.0 screenshot {stem}_question.png\n1.2 click BtnHintFree\n"
                    f"1.25 click BtnHintAds\n3.5 screenshot {stem}_hint.png\n"
                    # A paid hint first plays its rewarded ad.
                    f"17 click AdCloseButton\n18.5 screenshot {stem}_hint_after_ad.png\n")
        run(binary, ["--replay", str(positions[n]), "--wrong", "--data-dir", data], assets)
        run(binary, ["--replay", str(positions[n]), "--data-dir", data], assets)
        os.remove(base + ".wrong")
    print("\n".join(sorted(os.listdir(out))))


if __name__ == "__main__":
    main()
