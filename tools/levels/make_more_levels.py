#!/usr/bin/env python3
"""Writes the level templates and replay scripts of the designs below (assets/levels/, numbered
by numbering.py), with the pieces of level_kit.py. Run from the repo root after changing a
layout: scripts/python tools/levels/make_more_levels.py [--assets DIR] [design ...]
Every design returns its template, a solution script (must win) and wrong scripts (must not).
"""
import math

from level_kit import (Registry, anim, arrow, bob, box, burst, card, choose, circle, draggable,
                       draw_level, emoji, erase_level, face_anim, grid, grip_glow, hint_ring,
                       kinhlup, kinhlup_many, level, magnifier, move_level, nudge_zone, number, obj,
                       outside_lens, panel, pointer_hand, pop, power_level, pulse, shape, stroke,
                       strokes, tap, tap_time, under_lens)
from numbering import PLAY, number_of

designs = Registry("make_more_levels.py")
Q4 = [(-2.4, -1.6), (2.4, -1.6), (-2.4, -4.3), (2.4, -4.3)]

# ---- 9 to 18: tap the right answer ----------------------------------------------------------------
@designs.define("all_but_nine")
def design_all_but_nine():
    sheep = [obj(f"Sheep{i}", p, emoji("🐑"), scale=0.8, order=3 + i)
             for i, p in enumerate([(-3.4, 3.0), (-2.2, 3.6), (-1.0, 2.9), (0.6, 3.5)])]
    runners = [obj(f"Runner{i}", p, emoji("🐑"), scale=0.8, order=3,
                   comps=[anim("run", ("run", [{"type": "move", "offset": [0.4, 0.1, 0],
                                                "duration": 0.5, "loop": True}]))])
               for i, p in enumerate([(2.4, 3.0), (3.6, 3.7)])]
    for r in runners:
        r["components"][0]["flipX"] = True
    kids = [obj("Grass", (0, 2.6), shape("roundrect", w=960, h=330, r=50, color="#bde59a",
                                        color2="#8fcf6b"), order=0),
            obj("Fence", (0, 1.75), shape("roundrect", w=900, h=26, r=13, color="#b07d4f"), order=1),
            *sheep, *runners,
            obj("Dust", (4.4, 3.3), emoji("💨"), scale=0.7, order=2),
            *grid(Q4, [("a8", "#8"), ("a9", "#9"), ("a17", "#17"), ("a26", "#26")])]
    tpl = choose("all_but_nine", "a9", [("a8", Q4[0]), ("a17", Q4[2]), ("a26", Q4[3])], kids,
                 success_at=(2.4, -1.6))
    return tpl, tap(*Q4[1]), [("17 - 9 = 8 is the trap", tap(*Q4[0])),
                              ("the number of sheep at the start", tap(*Q4[2]))]


@designs.define("apples")
def design_apples():
    row = [(-3.45, -3.2), (-1.15, -3.2), (1.15, -3.2), (3.45, -3.2)]
    kids = [obj("Table", (0, 1.2), shape("roundrect", w=760, h=60, r=30, color="#c98b55",
                                         color2="#a86b3c"), order=1),
            obj("Plate", (0, 1.75), shape("circle", w=560, h=110, color="#ffffff", border=5,
                                          borderColor="#dcdcdc"), order=2),
            *[obj(f"Apple{i}", (x, 2.4), emoji("🍎"), scale=1.1, order=3)
              for i, x in enumerate([-1.3, 0.0, 1.3])],
            *grid(row, [("a0", "#0"), ("a1", "#1"), ("a2", "#2"), ("a3", "#3")], w=1.8,
                  h=1.8)]
    tpl = choose("apples", "a2", [("a0", row[0]), ("a1", row[1]), ("a3", row[3])], kids,
                 success_at=(0, -0.6), success_chars=("🍎", "🎉", "✨", "🎉", "🍎"))
    return tpl, tap(*row[2]), [("3 - 2 = 1 is the trap", tap(*row[1]))]


@designs.define("months")
def design_months():
    # The riddle everyone knows ("all twelve"), asked of this calendar: its pages 1 to 9 lie torn
    # off on the floor, so only three of its months are left.
    row = [(-3.0, -3.6), (0.0, -3.6), (3.0, -3.6)]
    torn = [(-3.7, -0.6, -18), (-2.7, -1.75, 12), (-1.8, -0.55, -6), (-0.9, -1.8, 20),
            (0.0, -0.6, -14), (0.9, -1.75, 8), (1.8, -0.55, -22), (2.7, -1.8, 16), (3.7, -0.6, -9)]
    kids = [obj("Pad2", (0.08, 1.72), shape("roundrect", w=430, h=430, r=30, color="#dee2e6"),
                order=0),
            obj("Pad1", (0.04, 1.86), shape("roundrect", w=430, h=430, r=30, color="#f1f3f5"),
                order=1),
            obj("Page", (0, 2.0), shape("roundrect", w=430, h=430, r=30, color="#ffffff"),
                order=2, children=[
                    obj("Header", (0, 1.6), shape("roundrect", w=430, h=110, r=30,
                                                  color="#ff6b6b"), order=3),
                    *[obj(f"Ring{i}", (x, 2.1), shape("circle", d=44, color="#495057"), order=4)
                      for i, x in enumerate([-1.3, 1.3])],
                    number("Month", "10", (0, 0.35), h=1.3, color="#343a40", order=4),
                    *[obj(f"Day{r}{c}", (round(-1.5 + c * 0.5, 2), -1.05 - r * 0.4),
                          shape("roundrect", w=30, h=24, r=6, color="#ced4da"), order=3)
                      for r in range(2) for c in range(7)]]),
            obj("Days", (2.7, 3.7), shape("circle", d=150, color="#ff6b6b"), order=6,
                children=[number("N", "28", (0, 0), h=0.7, color="#ffffff", order=7)]),
            *[obj(f"Torn{n}", (x, y), shape("roundrect", w=150, h=150, r=14, color="#f8f9fa"),
                  rot=r, order=3 + n % 2, children=[
                      obj("Strip", (0, 0.55), shape("roundrect", w=150, h=40, r=12,
                                                    color="#ffa8a8"), order=5),
                      number("N", str(n), (0, -0.1), h=0.6, color="#868e96", order=6)])
              for n, (x, y, r) in enumerate(torn, start=1)],
            *grid(row, [("a1", "#1"), ("a3", "#3"), ("a12", "#12")], w=2.1, h=2.1)]
    tpl = choose("months", "a3", [("a1", row[0]), ("a12", row[2])], kids, success_at=(0, 2.2),
                 success_chars=("🗓️", "🎉", "✨", "🎉", "🗓️"))
    return tpl, tap(*row[1]), [
        ("the riddle's answer, but nine pages are torn off", tap(*row[2])),
        ("only February", tap(*row[0]))]


@designs.define("rooster")
def design_rooster():
    row = [(-3.0, -3.4), (0.0, -3.4), (3.0, -3.4)]
    kids = [obj("House", (0, 1.4), emoji("🏠"), scale=3.0, order=2),
            obj("Rooster", (0, 3.55), emoji("🐓"), scale=1.5, order=3),
            obj("Egg", (1.0, 3.1), emoji("🥚"), scale=0.55, order=4),
            obj("Wonder", (-1.4, 3.9), emoji("❓"), scale=0.7, order=4),
            *grid(row, [("left", "⬅️"), ("none", "🚫"), ("right", "➡️")], w=2.1, h=1.9)]
    tpl = choose("rooster", "none", [("left", row[0]), ("right", row[2])], kids, success_at=row[1], success_chars=("🐓", "🎉", "✨", "🎉", "🐔"))
    return tpl, tap(*row[1]), [("an egg that does not exist", tap(*row[2]))]


@designs.define("bird")
def design_bird():
    pos = [(-3.0, 1.8), (0.0, 1.8), (3.0, 1.8), (-1.5, -1.6), (1.5, -1.6)]
    items = [("penguin", "🐧"), ("eagle", "🦅"), ("parrot", "🦜"), ("bat", "🦇"), ("owl", "🦉")]
    kids = grid(pos, items, w=1.8, h=1.9, scale=1.1)
    wrongs = [(oid, p) for (oid, _), p in zip(items, pos) if oid != "bat"]
    tpl = choose("bird", "bat", wrongs, kids, success_at=pos[3],
                 success_chars=("🦇", "🎉", "✨", "🎉", "🦇"))
    return tpl, tap(*pos[3]), [("the penguin is a bird that cannot fly", tap(*pos[0])),
                               ("the owl flies at night too", tap(*pos[4]))]


@designs.define("empty_stomach")
def design_empty_stomach():
    kids = [obj("Basket", (-1.2, 2.4), emoji("🧺"), scale=2.0, order=2),
            *[obj(f"Egg{i}", p, emoji("🥚"), scale=0.7, order=3 + i)
              for i, p in enumerate([(-1.8, 3.3), (-1.1, 3.5), (-0.5, 3.2)])],
            obj("Pan", (2.2, 2.2), emoji("🍳"), scale=1.8, order=2),
            *grid(Q4, [("a0", "#0"), ("a1", "#1"), ("a2", "#2"), ("a6", "#6")])]
    tpl = choose("empty_stomach", "a1", [("a0", Q4[0]), ("a2", Q4[2]), ("a6", Q4[3])], kids,
                 success_at=(2.2, 2.2), success_chars=("🥚", "🎉", "✨", "🎉", "🍳"))
    return tpl, tap(*Q4[1]), [("as many as you like", tap(*Q4[3])),
                              ("none at all", tap(*Q4[0]))]


@designs.define("circles")
def design_circles():
    left, right = (-2.55, 1.6), (2.55, 1.6)
    big = [obj(f"Big{i}", (round(left[0] + 1.45 * math.cos(a), 2), round(left[1] + 1.45 * math.sin(a), 2)),
               shape("circle", d=130, color="#adb5bd"), order=2)
           for i, a in enumerate([k * math.pi / 3 for k in range(6)])]
    small = [obj(f"Small{i}", (round(right[0] + 0.8 * math.cos(a), 2), round(right[1] + 0.8 * math.sin(a), 2)),
                 shape("circle", d=36, color="#adb5bd"), order=2)
             for i, a in enumerate([k * math.pi / 4 for k in range(8)])]
    dot = shape("circle", d=100, color="#ff922b", border=4, borderColor="#e8590c")
    kids = [*big, *small,
            obj("LeftOrange", left, dot, order=3, oid="leftDot", comps=[circle(0.55)]),
            obj("RightOrange", right, dot, order=3, oid="rightDot", comps=[circle(0.55)]),
            # Three answers alike: the left one, the same, the right one.
            card("Left", (-3.0, -3.3), "leftCard", w=2.4, h=1.8,
                 children=[obj("Arrow", (0, 0), emoji("⬅️"), scale=1.1, order=20)]),
            card("Same", (0, -3.3), "same", w=2.4, h=1.8,
                 children=[number("Eq", "=", (0, 0), h=1.6, color="#3d3d3d")]),
            card("Right", (3.0, -3.3), "rightCard", w=2.4, h=1.8,
                 children=[obj("Arrow", (0, 0), emoji("➡️"), scale=1.1, order=20)])]
    tpl = choose("circles", "same", [("leftDot", left), ("rightDot", right),
                                     ("leftCard", (-3.0, -3.3)), ("rightCard", (3.0, -3.3))],
                 kids, success_at=(0, 1.6),
                 success_chars=("✅", "🎉", "✨", "🎉", "✅"))
    return tpl, tap(0, -3.3), [("the orange among small circles looks bigger", tap(3.0, -3.3)),
                               ("the orange among big circles", tap(*left))]


@designs.define("candles")
def design_candles():
    heights = [1.6, 3.6, 2.5, 1.05]
    colors = ["#ffd6e0", "#d0ebff", "#fff3bf", "#d3f9d8"]
    base = -3.2
    kids = [obj("Shelf", (0, base - 0.15), shape("roundrect", w=940, h=40, r=20, color="#a86b3c"),
                order=1)]
    for i, (x, hgt, col) in enumerate(zip([-3.3, -1.1, 1.1, 3.3], heights, colors)):
        cy = base + hgt / 2
        kids.append(obj(f"Candle{i}", (x, cy), None, oid=f"c{i}",
                        comps=[box(1.2, hgt + 0.5, 0, 0.25)], children=[
                            obj("Wax", (0, 0), shape("roundrect", w=110, h=int(hgt * 100), r=18,
                                                     color=col, border=4, borderColor="#c9b79c"),
                                order=3),
                            obj("Wick", (0, hgt / 2 + 0.1), shape("roundrect", w=8, h=24, r=4,
                                                                   color="#343a40"), order=4),
                            obj("Smoke", (0.1, hgt / 2 + 0.6), emoji("💨"), scale=0.5, order=4,
                                rot=80, comps=[anim("rise", ("rise", [
                                    {"type": "move", "offset": [0, 0.25, 0], "duration": 1.4,
                                     "loop": True}]))])]))
    wrongs = [(f"c{i}", (x, base + 0.9)) for i, x in enumerate([-3.3, -1.1, 1.1, 3.3]) if i != 1]
    tpl = choose("candles", "c1", wrongs, kids, success_at=(-1.1, 1.6),
                 success_chars=("🕯️", "🎉", "✨", "🎉", "🕯️"))
    return tpl, tap(-1.1, base + 1.8), [("the shortest burned the longest", tap(3.3, base + 0.4))]


@designs.define("age")
def design_age():
    kids = [obj("Sky", (0, 3.2), shape("roundrect", w=960, h=300, r=50, color="#d0ebff",
                                       color2="#ffffff"), order=0),
            obj("Cloud", (-2.8, 3.6), emoji("☁️"), scale=1.2, order=1),
            obj("Up", (0, 3.2), emoji("⬆️"), scale=1.3, order=2,
                comps=[anim("bob", ("bob", [bob(0.3, 0.9)]))]),
            obj("Cloud2", (2.9, 2.9), emoji("☁️"), scale=0.9, order=1),
            *grid(Q4, [("balloon", "🎈"), ("kite", "🪁"), ("plane", "✈️"), ("cake", "🎂")])]
    tpl = choose("age", "cake", [("balloon", Q4[0]), ("kite", Q4[1]), ("plane", Q4[2])], kids,
                 success_at=(2.4, -4.3), success_chars=("🎂", "🎉", "🕯️", "🎉", "🎂"))
    return tpl, tap(*Q4[3]), [("a balloon comes down when it pops", tap(*Q4[0])),
                              ("a plane lands", tap(*Q4[2]))]


@designs.define("breakfast_egg")
def design_breakfast_egg():
    kids = [obj("Hammer", (0, 3.0), emoji("🔨"), scale=1.8, order=2, rot=-20,
                comps=[anim("tap", ("tap", [{"type": "shake", "amount": 0.08, "duration": 1.2,
                                            "loop": True}]))]),
            obj("Crack", (1.3, 2.5), emoji("💥"), scale=0.8, order=1),
            *grid(Q4, [("phone", "📱"), ("ball", "⚽"), ("egg", "🥚"), ("umbrella", "☂️")])]
    tpl = choose("breakfast_egg", "egg", [("phone", Q4[0]), ("ball", Q4[1]), ("umbrella", Q4[3])], kids,
                 success_at=(-2.4, -4.3), success_chars=("🍳", "🎉", "✨", "🎉", "🍳"))
    return tpl, tap(*Q4[2]), [("a broken phone is no use", tap(*Q4[0]))]


# ---- 19 to 23: drag onto the target ---------------------------------------------------------------
def blocks(columns):
    out = []
    for i, (x, h, label, col) in enumerate(columns):
        base = -1.8
        out.append(obj(f"Step{label}", (x, base + h / 2), shape(
            "roundrect", w=230, h=int(h * 100), r=18, color=col, border=6, borderColor="#ffffff"),
            order=2, children=[number("N", label, (0, h / 2 - 0.55), h=0.8, color="#ffffff",
                                      order=3)]))
    return out


@designs.define("race")
def design_race():
    you, target = (-3.2, -4.7), (-2.4, 0.25)
    kids = [*blocks([(-2.4, 1.6, "2", "#74c0fc"), (0.0, 2.2, "1", "#ffd43b"),
                     (2.4, 1.1, "3", "#ffa94d")]),
            obj("Floor", (0, -1.95), shape("roundrect", w=940, h=30, r=15, color="#868e96"), order=1),
            obj("Flag", (3.6, 3.4), emoji("🏁"), scale=1.2, order=2),
            obj("Medal", (0, 1.4), emoji("🥇"), scale=0.9, order=3),
            obj("Other", (2.6, -4.6), emoji("🏃"), scale=1.1, order=3, color=[1, 1, 1, 0.55]),
            draggable("You", you, "🏃", scale=1.3, oid="you", tag="Answer_0", glow=0.8),
            obj("Target", target, None, oid="target")]
    tpl = move_level("race", "Gameplay_Move", "target", kids,
                     [hint_ring("Ring", (-2.4, -0.2), d=280), pointer_hand((-2.4, 1.6)),
                      arrow((-3.4, -2.8), "⬆️", 0, 0.3)],
                     (-2.4, 0.6), burst((0, 0), ("🥈", "🎉", "⭐", "🎉", "🥈")))
    return tpl, stroke([you, target])[0], [
        ("first place is still ahead of you", stroke([you, (0.0, 0.6)])[0]),
        ("third place", stroke([you, (2.4, -0.4)])[0])]


@designs.define("monkey")
def design_monkey():
    banana, monkey = (2.3, 2.5), (-2.8, -3.4)
    kids = [obj("Ground", (0, -4.9), shape("roundrect", w=960, h=220, r=50, color="#b2f2bb",
                                          color2="#8ce99a"), order=0),
            obj("Palm", (1.7, 0.6), emoji("🌴"), scale=4.2, order=-3),
            draggable("Banana", banana, "🍌", scale=1.0, oid="banana", tag="Answer_0", glow=0.65,
                      order=5),
            draggable("Monkey", monkey, "🐒", scale=1.6, glow=0.9, col=1.6),
            draggable("Ladder", (-0.4, -4.4), "🪜", scale=1.3, glow=0.75, col=1.3),
            obj("Rumble", (-1.9, -2.2), emoji("💭"), scale=0.9, order=6, children=[
                obj("Dream", (0.02, 0.08), emoji("🍌"), scale=0.4, order=7)]),
            obj("Target", monkey, None, oid="target")]
    tpl = move_level("monkey", "Gameplay_Move", "target", kids,
                     [hint_ring("Ring", banana, d=200), pointer_hand((banana[0], banana[1] + 1.2)),
                      arrow((-0.4, 0.4), "↙️", -0.3, -0.3)],
                     monkey, burst((0, 0), ("🍌", "😋", "🎉", "⭐", "🍌"), radius=1.7),
                     direct=True)
    return tpl, stroke([banana, monkey])[0], [
        ("the monkey cannot be dragged up the tree", stroke([monkey, banana])[0]),
        ("the ladder does not help", stroke([(-0.4, -4.4), (1.7, 0.0)])[0])]


@designs.define("caterpillar")
def design_caterpillar():
    baby = (0.0, -4.6)
    spots = {"snake": (-3.0, 2.9), "butterfly": (2.8, 2.5), "worm": (-2.8, -1.2),
             "ant": (3.0, -1.0)}
    chars = {"snake": "🐍", "butterfly": "🦋", "worm": "🪱", "ant": "🐜"}
    kids = [obj("Meadow", (0, -0.6), shape("roundrect", w=960, h=1150, r=60, color="#ebfbee",
                                          color2="#d3f9d8"), order=-10),
            *[obj(f"Flower{i}", p, emoji(ch), scale=0.7, order=1) for i, (p, ch) in enumerate(
                [((-0.6, 1.0), "🌸"), ((0.9, -2.6), "🌼"), ((-4.2, 4.2), "🌷"), ((4.2, -3.6), "🌸")])],
            *[obj(k.capitalize(), p, emoji(chars[k]), scale=1.4, order=3) for k, p in spots.items()],
            draggable("Baby", baby, "🐛", scale=1.2, oid="baby", tag="Answer_0"),
            obj("Target", spots["butterfly"], None, oid="target")]
    tpl = move_level("caterpillar", "Gameplay_Move", "target", kids,
                     [hint_ring("Ring", spots["butterfly"], d=260),
                      pointer_hand((2.8, 3.8))],
                     spots["butterfly"], burst((0, 0), ("💕", "🦋", "🎉", "🦋", "💕"), radius=1.6))
    return tpl, stroke([baby, spots["butterfly"]])[0], [
        ("the worm only looks like it", stroke([baby, spots["worm"]])[0]),
        ("the snake is long and thin too", stroke([baby, spots["snake"]])[0])]


@designs.define("sunset")
def design_sunset():
    sun, moon, target = (2.6, 3.3), (-3.0, 3.4), (0.0, -4.8)
    kids = [obj("House", (-2.4, -1.7), emoji("🏠"), scale=2.0, order=3),
            obj("Bed", (-1.7, -0.5), emoji("😴"), scale=0.55, order=4),
            obj("Hills", (0, -4.8), shape("roundrect", w=1000, h=380, r=150, color="#69db7c",
                                         color2="#40c057"), order=8),
            obj("Tree", (2.8, -2.7), emoji("🌳"), scale=1.5, order=9),
            draggable("Sun", sun, "☀️", scale=1.5, oid="sun", tag="Answer_0", glow=0.9, order=5),
            draggable("Moon", moon, "🌙", scale=1.1, glow=0.7, order=5),
            obj("Target", target, None, oid="target")]
    night = obj("Night", (0, 0), None, children=[
        obj("Dark", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#1b2a4ecc"),
            order=50, comps=[anim("in", ("in", [{"type": "fade", "amount": 1, "duration": 0.1,
                                                "loop": False}]))]),
        *[obj(f"Star{i}", p, emoji("✨"), scale=0.5, order=51,
              comps=[anim("tw", ("tw", [pop(0.1 * i), pulse(0.15, 1.2, 0.5)]))])
          for i, p in enumerate([(-3.6, 2.2), (-1.0, 4.6), (1.2, 2.8), (3.8, 1.4), (0.2, 0.6)])],
        obj("NightMoon", moon, emoji("🌙"), scale=1.3, order=52),
        obj("Zzz", (-1.6, -1.4), emoji("💤"), scale=0.9, order=52,
            comps=[anim("in", ("in", [pop(0.3), bob(0.2, 1.2)]))])])
    tpl = move_level("sunset", "Gameplay_Move", "target", kids,
                     [hint_ring("Ring", sun, d=280), arrow((1.4, 0.4), "⬇️", 0, -0.4, 1.0),
                      obj("Spot", target, shape("ring", d=300, t=10, color="#ffffffcc"), order=41)],
                     (0, 0), [night], snap=2.4,
                     bg=panel("#a5d8ff", "#fff3bf", "#74c0fc"),
                     # The sun sets behind the hills anywhere along them.
                     extra={"dropArea": [10.0, 3.4]})
    return tpl, stroke([sun, (sun[0], -4.0)])[0], [
        ("the sun only down to the roofs", stroke([sun, (sun[0], -1.6)])[0]),
        ("the moon alone does not make it night", stroke([moon, (0.0, 2.0)])[0]),
        ("moving the sun sideways keeps it up", stroke([sun, (-2.8, 2.0)])[0])]


@designs.define("tv_plug")
def design_tv_plug():
    plug, socket = (1.8, -4.3), (-3.3, -1.6)
    kids = [obj("Wall", (0, 0.6), shape("roundrect", w=960, h=820, r=50, color="#fff4e6",
                                        color2="#ffe8cc"), order=-5),
            obj("Floor", (0, -4.9), shape("roundrect", w=960, h=260, r=50, color="#e9b98f",
                                          color2="#d9955f"), order=-4),
            obj("Table", (0.6, -1.1), shape("roundrect", w=420, h=50, r=20, color="#a86b3c"),
                order=1),
            obj("TV", (0.6, 0.9), emoji("📺"), scale=2.6, order=2),
            # Unplugged, the cable hangs from the TV to the floor; plugged in, it fades and the
            # win shows it running from the TV to the socket instead.
            obj("Cable", (1.9, -2.425), shape("roundrect", w=12, h=235, r=6, color="#343a40"),
                order=1, oid="cable", comps=[{"type": "Animator", "enabled": False, "states": [
                    {"name": "plugged", "motions": [{"type": "fade", "amount": 0,
                                                     "duration": 0.2, "loop": False}]}]}]),
            obj("Socket", socket, shape("roundrect", w=160, h=160, r=30, color="#ffffff",
                                        border=6, borderColor="#adb5bd", shadow=6), order=1,
                children=[
                    obj("Face", (0, 0), shape("circle", d=110, color="#f1f3f5", border=4,
                                              borderColor="#ced4da"), order=2),
                    obj("Hole0", (-0.22, 0), shape("roundrect", w=16, h=44, r=8, color="#495057"),
                        order=3),
                    obj("Hole1", (0.22, 0), shape("roundrect", w=16, h=44, r=8, color="#495057"),
                        order=3),
                    obj("Bolt", (0, 1.05), emoji("⚡"), scale=0.5, order=3)]),
            draggable("Plug", plug, "🔌", scale=1.1, oid="plug", tag="Answer_0"),
            draggable("Battery", (-2.6, -4.5), "🔋", scale=1.0, glow=0.65),
            obj("Target", socket, None, oid="target")]
    # The cable disappears behind the floor and the plug carries its own end of it, so nothing
    # is left dangling once the plug is in the socket.
    next(k for k in kids if k["name"] == "Plug")["children"].append(
        obj("Cord", (0.09, 0.45), shape("roundrect", w=12, h=50, r=6, color="#343a40"), order=19))
    show = [obj("Wire", (-1.75, -0.55), shape("roundrect", w=300, h=12, r=6, color="#343a40"),
                rot=-17, order=1, comps=[anim("in", ("in", [pop()]))]),
            obj("Screen", (0.36, 0.45), shape("roundrect", w=196, h=146, r=26, color="#74c0fc",
                                             color2="#d0bfff"), order=5,
                children=[obj("Rainbow", (0, 0), emoji("🌈"), scale=0.8, order=6,
                              comps=[anim("in", ("in", [pop(), pulse(0.1, 1.0, 0.5)]))])])]
    tpl = move_level("tv_plug", "Gameplay_Move", "target", kids,
                     [hint_ring("Ring", plug, d=220), pointer_hand((plug[0], plug[1] + 1.2)),
                      hint_ring("Ring2", socket, d=220, color="#51cf66")],
                     (0, 0), show + burst((0.6, 1.0), ("⚡", "🎉", "✨", "🎉", "⚡"), radius=2.0),
                     extra={"animator": "@cable"})
    return tpl, stroke([plug, socket])[0], [
        ("a battery does not power a TV", stroke([(-2.6, -4.5), socket])[0]),
        ("the plug dropped on the floor", stroke([plug, (0.0, -4.0)])[0])]


# ---- 24 to 27: drag away from the target ----------------------------------------------------------
@designs.define("hen")
def design_hen():
    hen = (0.0, -0.9)
    kids = [obj("Barn", (0, 1.8), shape("roundrect", w=900, h=420, r=40, color="#e8b27a",
                                        color2="#c98b55", border=8, borderColor="#a86b3c"),
                order=-5),
            *[obj(f"Plank{i}", (x, 1.8), shape("roundrect", w=8, h=400, r=4, color="#a86b3c88"),
                  order=-4) for i, x in enumerate([-3.0, -1.5, 0.0, 1.5, 3.0])],
            obj("Straw", (0, -4.2), shape("roundrect", w=960, h=300, r=50, color="#ffe066",
                                          color2="#fcc419"), order=-4),
            obj("Nest", (0, -1.8), shape("circle", w=340, h=120, color="#c98b55", border=6,
                                         borderColor="#a86b3c"), order=1),
            obj("Egg", (0, -1.5), emoji("🥚"), scale=0.9, order=2),
            draggable("Hen", hen, "🐔", scale=2.2, oid="hen", tag="Answer_0", glow=1.0, col=1.6,
                      order=5),
            draggable("Basket", (-3.0, -4.6), "🧺", scale=1.2, glow=0.7),
            draggable("Hay", (3.1, -4.6), "🌾", scale=1.2, glow=0.7),
            obj("Spot", hen, None, oid="spot")]
    tpl = move_level("hen", "Gameplay_Moveout", "spot", kids,
                     [hint_ring("Ring", hen, d=330), arrow((2.4, 0.4), "➡️", 0.4, 0, 1.0)],
                     (0, -1.5), [obj("Proud", (3.2, -1.0), emoji("🐔"), scale=1.6, order=60,
                                     comps=[anim("in", ("in", [pop()]))])]
                     + burst((0, 0), ("✨", "🥚", "🎉"), radius=1.5), snap=2.4, direct=True)
    return tpl, stroke([hen, (3.2, -1.0)])[0], [
        ("the basket is empty", stroke([(-3.0, -4.6), (-1.0, -2.0)])[0]),
        ("the hen barely moved", stroke([hen, (0.6, -0.6)])[0])]


MATCH_L = 1.1


def match(name, pos, vertical, oid=None, tag=None, head_up=True):
    w, h = (18, int(MATCH_L * 100)) if vertical else (int(MATCH_L * 100), 18)
    head = (0, MATCH_L / 2 - 0.05) if vertical else (MATCH_L / 2 - 0.05, 0)
    if not head_up:
        head = (-head[0], -head[1])
    return obj(name, pos, shape("roundrect", w=w, h=h, r=8, color="#f6d39b", border=2,
                                borderColor="#c99a5b"), order=4, oid=oid, tag=tag,
               comps=[box(0.5, 1.0) if vertical else box(1.0, 0.5)], children=[
                   obj("Head", head, shape("circle", w=30, h=30, color="#e03131"), order=5)])


SEGMENTS = {"a": (0, 1, False), "b": (0.5, 0.5, True), "c": (0.5, -0.5, True),
            "d": (0, -1, False), "e": (-0.5, -0.5, True), "f": (-0.5, 0.5, True),
            "g": (0, 0, False)}
DIGITS = {"8": "abcdefg", "3": "abcdg"}


@designs.define("matches")
def design_matches():
    y = 1.2
    kids = [obj("Board", (0, y), shape("roundrect", w=960, h=380, r=40, color="#2b3a55",
                                       border=6, borderColor="#1c2638"), order=0)]
    answer = None
    for di, (ch, cx) in enumerate([("8", -3.4), ("3", 0.0), ("3", 3.4)]):
        for s in DIGITS[ch]:
            sx, sy, vert = SEGMENTS[s]
            p = (round(cx + sx * MATCH_L, 3), round(y + sy * MATCH_L, 3))
            if di == 0 and s == "g":
                answer = p
                kids.append(match("Middle", p, vert, oid="middle", tag="Answer_0"))
            else:
                kids.append(match(f"D{di}{s}", p, vert))
    kids += [match("PlusH", (-1.7, y), False), match("PlusV", (-1.7, y), True),
             match("EqTop", (1.7, y + 0.25), False), match("EqBottom", (1.7, y - 0.25), False),
             obj("Spot", answer, None, oid="spot"),
             obj("Box", (0, -3.6), emoji("🗑️"), scale=1.4, order=2)]
    tpl = move_level("matches", "Gameplay_Moveout", "spot", kids,
                     [hint_ring("Ring", answer, d=160), pointer_hand((answer[0], answer[1] + 2.1))],
                     (0, y), burst((0, 0), ("✅", "🎉", "🔥", "🎉", "✅"), radius=2.6), snap=1.0)
    return tpl, stroke([answer, (0, -3.6)])[0], [
        ("a match of the plus", stroke([(-1.7, y + 0.3), (-1.7, -3.6)])[0]),
        ("a match of the first 3", stroke([(0.0, y + MATCH_L), (0.0, -3.6)])[0])]


@designs.define("bulb")
def design_bulb():
    bulb = (0.6, 1.9)
    kids = [obj("Wall", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#fff9db",
                                         color2="#ffec99", border=6, borderColor="#f0d9b5"),
                order=-20),
            obj("Wire", (0.6, 4.1), shape("roundrect", w=10, h=300, r=5, color="#495057"), order=1),
            draggable("Bulb", bulb, "💡", scale=1.5, oid="bulb", tag="Answer_0", glow=0.0,
                      col=1.4, order=5),
            obj("Switch", (-3.4, -0.4), shape("roundrect", w=120, h=180, r=20, color="#ffffff",
                                              border=5, borderColor="#adb5bd"), order=2,
                comps=[box(1.2, 1.8)], children=[
                    obj("Toggle", (0, 0.25), shape("roundrect", w=50, h=70, r=12,
                                                   color="#dee2e6"), order=3),
                    obj("Broken", (0.35, -0.5), emoji("💢"), scale=0.5, order=4)]),
            obj("Sofa", (1.2, -3.9), emoji("🛋️"), scale=2.4, order=2),
            obj("Picture", (-2.6, 3.0), emoji("🖼️"), scale=1.2, order=1),
            obj("Cat", (1.7, -3.4), emoji("😾"), scale=0.9, order=3),
            obj("Spot", bulb, None, oid="spot")]
    # Made at the size it is drawn: the bulb's scale undone.
    kids[2]["children"] = [obj("Light", (0, 0), shape("circle", d=630, color="#ffe06688"),
                               scale=round(1 / 1.5, 3), order=-1, comps=[anim("glow", ("glow", [pulse(0.06, 1.6)]))])]
    dark = [obj("Dark", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#101828dd"),
                order=50),
            obj("Sleep", (2.3, -2.6), emoji("💤"), scale=0.9, order=51,
                comps=[anim("in", ("in", [pop(0.3), bob(0.2, 1.2)]))]),
            obj("Moon", (-2.6, 3.0), emoji("🌙"), scale=0.9, order=51,
                comps=[anim("in", ("in", [pop(0.1)]))])]
    tpl = move_level("bulb", "Gameplay_Moveout", "spot", kids,
                     [hint_ring("Ring", bulb, d=230), arrow((2.4, 1.2), "↘️", 0.3, -0.3)],
                     (0, 0), dark, snap=1.2)
    return tpl, stroke([bulb, (3.0, -0.8)])[0], [
        ("the switch is broken", stroke([(-3.4, -0.4), (-1.4, -1.2)])[0]),
        ("the bulb only wiggled", stroke([bulb, (0.9, 1.6)])[0])]


@designs.define("bath")
def design_bath():
    plug = (-2.3, -1.75)
    kids = [obj("Tiles", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#e3fafc",
                                          color2="#c5f6fa", border=6, borderColor="#99e9f2"),
                order=-20),
            obj("Water", (0, -1.0), shape("roundrect", w=780, h=250, r=90, color="#74c0fc",
                                           color2="#339af0"), order=3,
                comps=[anim("wave", ("wave", [{"type": "move", "offset": [0.08, 0.04, 0],
                                               "duration": 1.2, "loop": True}]))]),
            obj("Tub", (0, -1.2), shape("roundrect", w=860, h=330, r=130, color="#ffffff",
                                        border=8, borderColor="#ced4da"), order=2),
            obj("FootL", (-3.2, -2.9), shape("circle", d=50, color="#adb5bd"), order=1),
            obj("FootR", (3.2, -2.9), shape("circle", d=50, color="#adb5bd"), order=1),
            obj("Drip0", (-4.3, 0.0), emoji("💦"), scale=0.6, order=3,
                comps=[anim("d", ("d", [bob(-0.3, 0.8)]))]),
            obj("Drip1", (4.3, 0.0), emoji("💦"), scale=0.6, order=3, rot=0,
                comps=[anim("d", ("d", [bob(-0.3, 1.0)]))]),
            obj("Chain", (-1.85, -0.75), shape("roundrect", w=10, h=190, r=5, color="#868e96"),
                rot=-25, order=4),
            obj("Rim", (0, 0.4), shape("roundrect", w=900, h=40, r=20, color="#ffffff",
                                        border=5, borderColor="#ced4da"), order=5),
            obj("Plug", plug, shape("circle", d=84, color="#495057", border=6,
                                    borderColor="#212529"), order=6, oid="plug", tag="Answer_0",
                comps=[circle(0.55)], children=[grip_glow()]),
            draggable("Duck", (1.8, -0.1), "🦆", scale=0.9, glow=0.6, order=6),
            draggable("Bucket", (3.5, -5.0), "🪣", scale=1.1, glow=0.65),
            obj("Spot", plug, None, oid="spot")]
    empty = [obj("Empty", (0, -1.0), shape("roundrect", w=780, h=250, r=90, color="#f1f3f5"),
                 order=4),
             obj("Swirl", plug, emoji("🌀"), scale=0.8, order=4,
                 comps=[anim("s", ("s", [{"type": "spin", "duration": 1.0, "degrees": 360,
                                          "loop": True}]))])]
    tpl = move_level("bath", "Gameplay_Moveout", "spot", kids,
                     [hint_ring("Ring", plug, d=180), pointer_hand((plug[0], plug[1] - 1.3), "☝️")],
                     (0, 0), empty + burst((0, 1.2), ("🫧", "🎉", "✨", "🎉", "🫧"), radius=2.0),
                     snap=1.0)
    return tpl, stroke([plug, (-3.2, -5.0)])[0], [
        ("a bucket is far too slow", stroke([(3.5, -5.0), (1.0, -0.6)])[0]),
        ("the duck does not drink the bath", stroke([(1.8, -0.1), (3.6, 3.0)])[0])]


# ---- 28 to 30: the magnifier on one hidden target --------------------------------------------------
@designs.define("upside_down")
def design_upside_down():
    odd = (0.85, -0.8)
    faces = []
    for r, y in enumerate([4.0, 2.4, 0.8, -0.8, -2.4]):
        for c, x in enumerate([-2.55, -0.85, 0.85, 2.55]):
            face = obj(f"Face{r}{c}", (x, y), emoji("🙂"), scale=0.9, order=2)
            if (x, y) == odd:
                # It smiles like the others until the glass passes over it.
                faces += [outside_lens(face),
                          under_lens(obj("Odd", (x, y), emoji("🙃"), scale=0.9, order=2))]
            else:
                faces.append(face)
    tpl = kinhlup("upside_down", odd, faces, [obj("Found", (0, 0), emoji("🙃"), scale=1.4, order=70,
                                       comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
                  + burst((0, 0), ("✨", "🎉", "✨"), radius=1.4))
    return tpl, stroke([(0, -4.5), odd])[0], [
        ("a face like all the others", stroke([(0, -4.5), (-0.85, 0.8)])[0])]


@designs.define("day_moon")
def design_day_moon():
    moon = (-2.5, 1.3)
    kids = [obj("Sun", (2.8, 3.5), emoji("☀️"), scale=1.8, order=2,
                comps=[anim("s", ("s", [pulse(0.05, 2.0)]))]),
            *[obj(f"Cloud{i}", p, emoji("☁️"), scale=s, order=3) for i, (p, s) in enumerate(
                [((-2.8, 3.8), 1.3), ((0.3, 2.6), 1.0), ((3.0, 0.6), 1.2), ((-0.6, -0.6), 0.8)])],
            obj("Moon", moon, emoji("🌕"), scale=1.0, order=1, color=[1, 1, 1, 0.2]),
            obj("Bird", (0.8, 4.0), emoji("🐦"), scale=0.6, order=3),
            obj("Hills", (0, -3.8), shape("roundrect", w=1000, h=300, r=120, color="#8ce99a",
                                         color2="#51cf66"), order=4),
            obj("Tree", (-3.2, -2.4), emoji("🌳"), scale=1.4, order=5)]
    tpl = kinhlup("day_moon", moon, kids, [obj("Found", (0, 0), emoji("🌕"), scale=1.1, order=70,
                                       comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
                  + burst((0, 0), ("✨", "🎉", "✨"), radius=1.4),
                  bg=panel("#a5d8ff", "#e7f5ff", "#74c0fc"))
    return tpl, stroke([(0, -4.5), moon])[0], [
        ("the sun is not the moon", stroke([(0, -4.5), (2.8, 3.5)])[0])]


@designs.define("fish_tree")
def design_fish_tree():
    fish = (1.5, 2.1)
    leaves = [obj(f"Leaf{i}", p, shape("circle", d=d, color=c), order=2) for i, (p, d, c) in
              enumerate([((-1.6, 1.4), 260, "#51cf66"), ((0.0, 2.6), 300, "#40c057"),
                         ((1.6, 1.6), 260, "#37b24d"), ((-0.4, 0.6), 240, "#2f9e44"),
                         ((0.9, 0.3), 220, "#40c057")])]
    kids = [obj("Trunk", (0, -1.8), shape("roundrect", w=90, h=340, r=30, color="#a86b3c"), order=1),
            *leaves,
            under_lens(obj("Fish", fish, emoji("🐟"), scale=0.7, order=3, rot=-15)),
            obj("Bird0", (-1.8, 2.0), emoji("🐦"), scale=0.7, order=3),
            obj("Bird1", (0.1, 3.5), emoji("🐦"), scale=0.6, order=3),
            *[obj(f"Apple{i}", p, emoji("🍎"), scale=0.5, order=3)
              for i, p in enumerate([(-0.9, 2.7), (0.6, 1.0), (-1.2, 0.4)])],
            obj("Grass", (0, -3.6), shape("roundrect", w=960, h=160, r=50, color="#b2f2bb"), order=0),
            obj("Pond", (2.8, -3.9), shape("circle", w=300, h=110, color="#74c0fc"), order=1),
            obj("Duck", (2.8, -3.6), emoji("🦆"), scale=0.7, order=2),
            obj("Cat", (-3.0, -3.2), emoji("🐈"), scale=0.9, order=2)]
    tpl = kinhlup("fish_tree", fish, kids, [obj("Splash", (0, 0), emoji("💦"), scale=1.2, order=70,
                                       comps=[anim("in", ("in", [pop()]))])]
                  + burst((0, 0), ("🐟", "🎉", "✨"), radius=1.4), lens=(-3.6, -4.8))
    return tpl, stroke([(-3.6, -4.8), fish])[0], [
        ("the bird belongs in the tree", stroke([(-3.6, -4.8), (-1.8, 2.0)])[0]),
        ("the duck belongs in the pond", stroke([(-3.6, -4.8), (2.8, -3.6)])[0])]


# ---- 31 and 32: the magnifier on several targets ---------------------------------------------------
@designs.define("cats")
def design_cats():
    animals = [("cat", (-2.7, 3.4), "🐱"), ("dog", (0.0, 3.6), "🐶"), ("tiger", (2.7, 3.0), "🐯"),
               ("mouse", (-2.8, 0.7), "🐭"), ("kitty", (0.2, 0.5), "🐈"), ("bear", (2.8, 0.3), "🐻"),
               ("lion", (-1.5, -2.3), "🦁"), ("rabbit", (1.6, -2.4), "🐰")]
    kids = [obj(n.capitalize(), p, emoji(ch), scale=1.2, order=2) for n, p, ch in animals]
    pos = {n: p for n, p, _ in animals}
    targets = [pos["cat"], pos["kitty"], pos["tiger"], pos["lion"]]
    tpl = kinhlup_many("cats", targets, kids, (0, 0.6), ("🐱", "🎉", "🐯", "🎉", "🦁"))
    lens = (0, -4.4)
    solution = strokes(*[[lens, t] for t in targets])
    wrong = strokes([lens, pos["cat"]], [lens, pos["kitty"]], [lens, pos["tiger"]],
                    [lens, pos["dog"]])
    return tpl, solution, [("the dog is no cat, and the lion stays unfound", wrong)]


@designs.define("stars")
def design_stars():
    sky = [(-3.1, 4.0), (0.3, 3.4), (3.3, 4.1)]
    top = (1.3, -0.35)
    kids = [obj("Moon", (-1.6, 2.1), emoji("🌙"), scale=1.0, order=2),
            obj("Planet", (3.4, 1.8), emoji("🪐"), scale=0.9, order=2),
            *[obj(f"Star{i}", p, emoji("⭐"), scale=0.68, order=2,
                  comps=[anim("tw", ("tw", [pulse(0.1, 1.0 + 0.3 * i)]))]) for i, p in enumerate(sky)],
            obj("Snow", (0, -4.8), shape("roundrect", w=1000, h=260, r=60, color="#f8f9fa"), order=1),
            obj("Tree", (1.3, -2.3), emoji("🎄"), scale=3.0, order=3),
            obj("TopStar", top, emoji("⭐"), scale=0.68, order=4),
            obj("Gift", (-0.1, -3.9), emoji("🎁"), scale=0.9, order=5),
            obj("Snowman", (-3.0, -3.3), emoji("⛄"), scale=1.5, order=3)]
    targets = sky + [top]
    tpl = kinhlup_many("stars", targets, kids, (1.3, 0.6), ("✨", "🎉", "✨"),
                       bg=panel("#1c2541", "#3a506b", "#5bc0be"), lens=(-1.8, -4.6))
    lens = (-1.8, -4.6)
    solution = strokes(*[[lens, t] for t in targets])
    wrong = strokes(*[[lens, t] for t in sky], [lens, (-1.6, 2.1)])
    return tpl, solution, [("three sky stars and the moon", wrong)]


# ---- 33 to 35: scratch the cover away ---------------------------------------------------------------
def cloud(name, pos, scale=1.0, order=3):
    puffs = [((-0.7, -0.1), 110), ((0.0, 0.25), 150), ((0.7, -0.05), 120), ((0.0, -0.3), 130)]
    return obj(name, pos, None, scale=scale, children=[
        obj(f"Puff{i}", p, shape("circle", d=d, color="#ffffff"), order=order,
            mask="VisibleOutsideMask") for i, (p, d) in enumerate(puffs)])


@designs.define("cloud_sheep")
def design_cloud_sheep():
    hidden = (3.0, 3.3)
    body = (3.0, 2.55)
    kids = [obj("Sky", (0, 3.2), shape("roundrect", w=960, h=520, r=50, color="#74c0fc",
                                       color2="#d0ebff"), order=0),
            obj("Meadow", (0, -2.9), shape("roundrect", w=960, h=640, r=50, color="#8ce99a",
                                           color2="#51cf66"), order=0),
            obj("LostSheep", body, emoji("🐑"), scale=1.1, order=1),
            cloud("Cloud0", (-3.0, 4.0), 1.0), cloud("Cloud1", (0.0, 3.1), 0.9),
            cloud("Cloud2", hidden, 1.15),
            *[obj(f"Sheep{i}", p, emoji("🐑"), scale=1.2, order=2)
              for i, p in enumerate([(-2.8, -2.2), (0.0, -3.2), (2.8, -2.0)])],
            obj("Dog", (-3.0, -4.7), emoji("🐕"), scale=1.0, order=2),
            obj("Think", (-2.1, -4.0), emoji("❓"), scale=0.6, order=2)]
    # Points over the whole cloud, so that a stray swipe does not bare the sheep.
    triggers = [(2.7, 2.75), (3.0, 2.9), (3.3, 2.7), (2.5, 3.5), (3.5, 3.5)]
    tpl = erase_level("cloud_sheep", (0, 3.35), (1000, 500), triggers, kids, body,
                      [obj("Baa", (0, 0), emoji("🐑"), scale=1.3, order=70,
                           comps=[anim("in", ("in", [pop(), bob(0.15, 0.8)]))])]
                      + burst((0, 0), ("✨", "🎉", "✨"), radius=1.3))
    return tpl, strokes([(2.3, 2.65), (3.7, 2.65), (3.7, 2.95), (2.3, 2.95), (2.3, 3.5),
                         (3.7, 3.5)]), [
        ("the other clouds hide nothing", strokes([(-3.6, 4.0), (-2.4, 4.0)], [(-0.5, 3.1), (0.5, 3.1)]))]


@designs.define("darkness")
def design_darkness():
    # Twelve points over the whole room: the win waits until most of it is lit, then the rest
    # of the dark fades.
    triggers = [(x, y) for y in (3.0, 1.0, -1.0, -3.0) for x in (-3.0, 0.0, 3.0)]
    room = [obj("Wallpaper", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#fff0f6",
                                              color2="#ffdeeb"), order=-5),
            obj("Window", (2.4, 2.7), emoji("🪟"), scale=1.8, order=1),
            obj("Picture", (-2.6, 2.6), emoji("🖼️"), scale=1.4, order=1),
            obj("Clock", (0.0, 3.9), emoji("🕰️"), scale=0.9, order=1),
            obj("Sofa", (1.9, -3.0), emoji("🛋️"), scale=2.6, order=1),
            obj("Cat", (1.9, -2.5), emoji("🐱"), scale=1.0, order=2),
            obj("Teddy", (-2.4, -3.3), emoji("🧸"), scale=1.4, order=1),
            obj("Plant", (-0.4, -3.2), emoji("🪴"), scale=1.1, order=1),
            obj("Rug", (0, -4.7), shape("roundrect", w=700, h=120, r=60, color="#e599f7"), order=0)]
    fade = {"type": "Animator", "enabled": False, "states": [
        {"name": "lit", "motions": [{"type": "fade", "amount": 0, "duration": 0.5, "loop": False}]}]}
    dark = [obj("Dark", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#0b0d17"),
                order=50, mask="VisibleOutsideMask", oid="dark", comps=[fade]),
            obj("Eyes", (1.9, -2.4), emoji("👀"), scale=0.7, order=51, mask="VisibleOutsideMask",
                comps=[anim("blink", ("blink", [pulse(0.1, 1.5)]))])]
    tpl = erase_level("darkness", (0, -0.6), (1000, 1250), triggers, room + dark, (0, 0.6),
                      burst((0, 0), ("💡", "🎉", "🐱", "🎉", "💡"), radius=2.4), pen=60,
                      hint_order=55, extra={"animator": "@dark"})
    path = [(-3.6, 3.0), (3.6, 3.0), (3.6, 1.0), (-3.6, 1.0), (-3.6, -1.0), (3.6, -1.0),
            (3.6, -3.0), (-3.6, -3.0)]
    return tpl, strokes(path), [
        ("only a corner is lit", strokes([(-3.6, 2.6), (-1.6, 2.6)])),
        ("the top half only", strokes([(-3.6, 3.0), (3.6, 3.0), (3.6, 1.0), (-3.6, 1.0)]))]


@designs.define("shell_game")
def design_shell_game():
    ball = (3.0, -0.5)
    kids = [obj("Curtain", (0, 2.9), shape("roundrect", w=960, h=500, r=50, color="#862e9c",
                                           color2="#5f3dc4"), order=-5),
            obj("Magician", (-3.1, 2.9), emoji("🧙"), scale=1.7, order=1),
            obj("Wand", (-1.8, 3.3), emoji("🪄"), scale=1.0, order=2),
            obj("Sparkle", (-1.1, 3.9), emoji("✨"), scale=0.6, order=2),
            obj("Table", (0, -1.55), shape("roundrect", w=960, h=70, r=30, color="#a86b3c"), order=1),
            obj("Cloth", (0, -2.5), shape("roundrect", w=900, h=150, r=30, color="#c92a2a",
                                          color2="#a51d1d"), order=1),
            obj("Ball", ball, shape("circle", d=90, color="#fa5252", border=5,
                                    borderColor="#c92a2a"), order=2),
            *[obj(f"Cup{i}", (x, -0.55), None, children=[
                *[obj(f"Band{k}", (0, round(-0.48 + 0.2 * k, 2)),
                      shape("roundrect", w=180 - 12 * k, h=36, r=4, color="#e8590c"), order=4,
                      mask="VisibleOutsideMask")
                  for k in range(7)],
                obj("Base", (0, 0.66), shape("roundrect", w=96, h=26, r=13, color="#a23e08"),
                    order=5, mask="VisibleOutsideMask"),
                obj("Rim", (0, -0.74), shape("roundrect", w=200, h=28, r=14, color="#7a2e06"),
                    order=5, mask="VisibleOutsideMask"),
                obj("Shine", (-0.35, 0.05), shape("roundrect", w=18, h=90, r=9,
                                                  color="#ffffff55"),
                    order=5, mask="VisibleOutsideMask"),
                obj("Stripe", (0, 0.2), shape("roundrect", w=124, h=16, r=8, color="#ffd8a8"),
                    order=5, mask="VisibleOutsideMask")])
              for i, x in enumerate([-3.5, -1.5, 0.5])],
            obj("Hat", (3.0, -0.35), emoji("🎩"), scale=1.7, order=4, mask="VisibleOutsideMask")]
    triggers = [(3.0, -0.5), (2.75, -0.35), (3.25, -0.35)]
    tpl = erase_level("shell_game", (0, -0.35), (1000, 300), triggers, kids, (2.6, -0.3),
                      burst((0, 0), ("🎉", "✨", "🐰", "✨", "🎉"), radius=1.5))
    return tpl, strokes([(2.4, -0.5), (3.6, -0.5), (3.6, -0.25), (2.4, -0.25)]), [
        ("all three cups are empty",
         strokes([(-3.9, -0.5), (-3.1, -0.5)], [(-1.9, -0.5), (-1.1, -0.5)], [(0.1, -0.5), (0.9, -0.5)]))]


# ---- 36 to 38: one stroke through the right points ------------------------------------------------
@designs.define("snail")
def design_snail():
    shell = (-1.95, -2.35)
    path = [(-0.9, -1.6), (0.0, -0.9), (0.8, -0.1), (1.5, 0.8), (2.2, 1.6), (2.7, 2.5),
            (2.7, 3.4), (1.9, 2.6), (3.5, 2.6), (-1.2, -2.9)]
    kids = [obj("Grass", (0, -4.2), shape("roundrect", w=960, h=330, r=50, color="#b2f2bb",
                                          color2="#8ce99a"), order=0),
            *[obj(f"Step{i}", p, shape("circle", d=26, color="#ced4da"), order=1)
              for i, p in enumerate(path[:6])],
            obj("House", (2.7, 3.0), emoji("🏠"), scale=2.0, order=2),
            obj("Snail", (-2.2, -2.6), emoji("🐌"), scale=2.0, order=3),
            obj("Flower", (-3.6, 0.6), emoji("🌼"), scale=0.8, order=1)]
    # A house beside the snail, not a ring on its shell.
    hint = [obj("Home", (-0.6, -0.6), emoji("🏠"), scale=0.6, order=41,
                comps=[anim("p", ("p", [pulse(0.1, 0.8)]))])]
    tpl = draw_level("snail", [shell], path, kids, (-2.2, -2.0),
                     burst((0, 0), ("🏠", "💕", "🎉", "💕", "🐌"), radius=1.7), hint)
    return tpl, strokes([(shell[0] - 0.2, shell[1]), (shell[0] + 0.2, shell[1] + 0.1)]), [
        ("the long way to the house on the hill", strokes([(-2.2, -2.6), (-0.9, -1.6), (0.8, -0.1),
                                                          (2.2, 1.6), (2.7, 3.0)]))]


@designs.define("noughts")
def design_noughts():
    xs, ys = [-2.0, 0.0, 2.0], [2.6, 0.6, -1.4]
    board = ["XOX", "OXO", "XOO"]
    kids = [obj("Paper", (0, 0.6), shape("roundrect", w=700, h=700, r=40, color="#ffffff",
                                         border=6, borderColor="#dee2e6", shadow=10), order=0)]
    for i, x in enumerate([-1.0, 1.0]):
        kids.append(obj(f"V{i}", (x, 0.6), shape("roundrect", w=16, h=600, r=8, color="#495057"),
                        order=1))
        kids.append(obj(f"H{i}", (0, [1.6, -0.4][i]), shape("roundrect", w=600, h=16, r=8,
                                                           color="#495057"), order=1))
    wins, falses = [], []
    tilt = [-8, 12, -4, 6, -12, 10, 4, -6, 8]
    for r, y in enumerate(ys):
        for c, x in enumerate(xs):
            ch = board[r][c]
            kids.append(obj(f"C{r}{c}", (x, y), emoji("❌" if ch == "X" else "⭕"),
                            scale=1.0 if ch == "X" else 1.05, rot=tilt[r * 3 + c], order=2))
            (wins if r + c == 2 else falses).append((x, y))
    # A sticky note covers the top-right square, and the X under it: no three in a row shows.
    kids.append(obj("Note", (2.05, 2.55), shape("roundrect", w=190, h=180, r=8, color="#ffe066",
                                              color2="#fcc419", shadow=10), rot=9, order=3,
                    children=[obj("Pin", (0.1, 0.7), emoji("📌"), scale=0.5, order=4)]))
    hint = [obj("Peek", (2.05, 3.4), emoji("👀"), scale=0.8, order=41,
                comps=[anim("bob", ("bob", [bob(0.15, 0.8)]))])]
    tpl = draw_level("noughts", wins, falses, kids, (0, -4.3),
                     burst((0, 0), ("🏆", "🎉", "⭐", "🎉", "🏆"), radius=1.6), hint)
    return tpl, strokes([(2.3, 2.9), (-2.3, -1.7)]), [
        ("the top row has an O in the middle", strokes([(-2.3, 2.6), (2.3, 2.6)])),
        ("the main diagonal ends on an O", strokes([(-2.3, 2.9), (2.3, -1.7)]))]


@designs.define("five_fives")
def design_five_fives():
    text = "5+5+5=550"
    h, y = 1.4, 1.0
    advance = 0.7
    step = advance * h
    x0 = -step * (len(text) - 1) / 2
    centres = [round(x0 + i * step, 3) for i in range(len(text))]
    # White chalk on a dark slate; a dark frame drawn as a second, bigger slate behind it.
    kids = [obj("Frame", (0, y), shape("roundrect", w=972, h=312, r=46, color="#1c2638"),
                order=-1),
            obj("Slate", (0, y), shape("roundrect", w=960, h=300, r=40, color="#2b3a55"),
                order=0),
            number("Sum", text, (0, y), h=h, color="#ffffff", order=2, advance=advance),
            obj("Chalk", (3.4, -3.0), emoji("✏️"), scale=1.2, order=2, rot=30)]
    plus = centres[1]
    wins = [(round(plus - 0.17, 3), y + 0.22)]
    falses = [(centres[i], y) for i in (0, 2, 4, 6, 7, 8)] + [(centres[3], y), (centres[5], y)]
    # The hand points at the sum, not at the sign to change.
    hint = [pointer_hand((0, y + 1.5))]
    tpl = draw_level("five_fives", wins, falses, kids, (0, -2.4),
                     burst((0, 0), ("✅", "🎉", "🧠", "🎉", "✅"), radius=1.6), hint, pen=10, snap=10,
                     bg=panel("#e9ecef", "#dee2e6", "#adb5bd"), ink="#ffffff")
    return tpl, strokes([(plus + 0.02, y + 0.48), (plus - 0.34, y + 0.02)]), [
        ("a line through the second plus", strokes([(centres[3] + 0.02, y + 0.48),
                                                   (centres[3] - 0.34, y + 0.02)])),
        ("a line under the sum", strokes([(-3.5, y - 1.0), (3.5, y - 1.0)]))]


# ---- 39 and 40: stop the marker in the zone ---------------------------------------------------------
@designs.define("basket")
def design_basket():
    # No zone is drawn: the bar runs from soft to hot and the hoop's distance says where to stop.
    # The zone runs past the bar's soft end, so the marker's turn there is one window of 0.45 s.
    speed, start, zone = 4.0, 4.2, (-4.3, -3.2)
    bar_y = -3.4
    track = obj("Bar", (0, bar_y), shape("bar", w=900, h=90, color="#74c0fc", color2="#4dabf7",
                                         border=6, borderColor="#495057"), order=1,
                comps=[box(10.0, 2.4, 0, 0.3)], children=[
                    obj("Hot", (2.4, 0), shape("bar", w=420, h=70, color="#ff6b6b",
                                               color2="#e03131"), order=2),
                    obj("Max", (3.95, 0.95), emoji("🔥"), scale=0.7, order=3,
                        comps=[anim("f", ("f", [pulse(0.15, 0.6)]))]),
                    obj("Soft", (-3.95, 0.95), emoji("🪶"), scale=0.6, order=3),
                    obj("Marker", (start, 0.9), emoji("🔻"), scale=0.75, order=5, oid="marker")])
    kids = [obj("Floor", (0, -1.6), shape("roundrect", w=960, h=60, r=30, color="#e8590c"), order=0),
            obj("Hoop", (-0.3, 2.2), shape("roundrect", w=210, h=22, r=11, color="#f76707",
                                           border=3, borderColor="#c2410c"), order=3),
            obj("Net", (-0.3, 1.65), shape("roundrect", w=170, h=100, r=26, color="#ffffff88",
                                           border=5, borderColor="#dee2e6"), order=2, children=[
                *[obj(f"Cord{i}", (dx, 0), shape("roundrect", w=5, h=90, r=2, color="#dee2e6"),
                      order=2) for i, dx in enumerate([-0.42, 0.0, 0.42])]]),
            obj("Board", (-0.3, 3.1), shape("roundrect", w=300, h=180, r=16, color="#ffffff",
                                            border=6, borderColor="#adb5bd"), order=1, children=[
                obj("Square", (0, -0.25), shape("roundrect", w=110, h=80, r=6, color="#ffffff",
                                                border=6, borderColor="#f03e3e"), order=1)]),
            obj("Pole", (-0.3, 4.4), shape("roundrect", w=30, h=120, r=10, color="#868e96"), order=0)]
    # The ball flies into the hoop on a win and shakes on a miss.
    face = obj("Ball", (-2.6, -0.6), emoji("🏀"), scale=1.1, order=4, oid="face",
               comps=[{"type": "Animator", "states": [
                   {"name": "win", "parameter": "isWin", "motions": [
                       {"type": "move", "offset": [2.3, 2.5, 0], "duration": 0.6, "loop": False}]},
                   {"name": "fail", "parameter": "isFail", "motions": [
                       {"type": "shake", "amount": 0.25, "duration": 0.6, "loop": False}]}]}])
    miss = obj("Miss", (2.6, 4.6), emoji("🏀"), scale=0.8, order=30, active=False, oid="miss",
               children=[obj("Whoosh", (-0.8, -0.2), emoji("💨"), scale=0.8, order=30)],
               comps=[anim("in", ("in", [pop()]))])
    # A lob, not where to stop on the bar.
    hint = [obj("Arc", (-1.5, 1.0), emoji("⤴️"), scale=1.0, order=41,
                comps=[anim("p", ("p", [pulse(0.1, 0.8)]))])]
    tpl = power_level("basket", speed, zone, start, track, kids, face, miss, (-0.3, 2.0),
                      burst((0, 0), ("🏀", "🎉", "⭐", "🎉", "🏀"), radius=1.8), hint)
    t = tap_time(start, speed, -3.75)
    return tpl, tap(0.0, bar_y, t), [
        ("full power flies over the hoop", tap(0.0, bar_y, tap_time(start, speed, 3.2))),
        ("a soft throw, but not soft enough", tap(0.0, bar_y, tap_time(start, speed, -2.6)))]


@designs.define("fishing")
def design_fishing():
    # A zone over the fish at an easy speed, open 0.36 s a pass.
    speed, start, zone = 2.8, 4.2, (-3.3, -2.3)
    # The boat drifts to and fro on the surface, its line hanging from the rod's tip.
    line_y = 1.75
    # "Tap when…": a press anywhere on the picture counts.
    track = obj("Surface", (0, line_y), shape("roundrect", w=920, h=10, r=5, color="#ffffff88"),
                order=2, comps=[box(10.0, 10.3, 0, -0.45 - line_y)], children=[
                    obj("Marker", (start, 0), None, oid="marker", children=[
                        obj("Boat", (-0.45, 0.45), emoji("🚣"), scale=1.1, order=4),
                        obj("Line", (0, -1.2), shape("roundrect", w=6, h=280, r=3, color="#343a40"),
                            order=3),
                        obj("Hook", (0, -2.7), emoji("🪝"), scale=0.6, order=4)])])
    kids = [obj("Sky", (0, 3.4), shape("roundrect", w=960, h=320, r=40, color="#d0ebff"), order=-1),
            obj("Sea", (0, -2.0), shape("roundrect", w=960, h=740, r=50, color="#4dabf7",
                                        color2="#1864ab"), order=0),
            obj("Weed", (0.0, -0.6), shape("roundrect", w=180, h=180, r=60, color="#51cf66cc",
                                           border=6, borderColor="#2b8a3e"), order=1,
                children=[obj("Kelp", (0, 0), emoji("🌿"), scale=1.0, order=2)]),
            obj("Fish", (-2.8, -0.8), emoji("🐟"), scale=1.0, order=2,
                comps=[anim("swim", ("swim", [{"type": "move", "offset": [0.15, 0.08, 0],
                                               "duration": 1.1, "loop": True}]))]),
            obj("Shell", (2.6, -4.8), emoji("🐚"), scale=0.8, order=2),
            obj("Crab", (-1.0, -5.0), emoji("🦀"), scale=0.8, order=2)]
    face = obj("Sailor", (3.4, -3.2), emoji("🐙"), scale=1.2, order=3, oid="face", comps=[face_anim()])
    miss = obj("Miss", (0.0, 1.4), emoji("💦"), scale=1.2, order=30, active=False, oid="miss",
               comps=[anim("in", ("in", [pop()]))])
    # Rules the seaweed out; where the fish swims is for the player to see.
    hint = [obj("NotWeed", (0.0, -0.6), emoji("🚫"), scale=1.3, order=41,
                comps=[anim("p", ("p", [pulse(0.1, 0.8)]))])]
    tpl = power_level("fishing", speed, zone, start, track, kids, face, miss, (-2.8, -0.8),
                      [obj("Caught", (0, 0.8), emoji("🐟"), scale=1.2, order=70,
                           comps=[anim("in", ("in", [pop(), bob(0.2, 0.8)]))])]
                      + burst((0, 0), ("🎉", "⭐", "🎉"), radius=1.6), hint, bound=4.0)
    t = tap_time(start, speed, sum(zone) / 2)
    return tpl, tap(1.5, -4.5, t), [
        ("the seaweed patch is not a fish", tap(1.5, 1.0, tap_time(start, speed, 0.0))),
        ("just short of the fish", tap(1.5, 1.0, tap_time(start, speed, -2.0)))]


# ---- more searching and timing ---------------------------------------------------------------------
@designs.define("egg_hunt")
def design_egg_hunt():
    # Four eggs only the glass shows; round grey stones in plain sight look like eggs.
    eggs = [(-3.0, 2.8), (2.9, 1.2), (-0.6, -0.8), (1.8, -3.3)]
    bushes = [((-3.0, 2.7), 1.6), ((2.9, 1.1), 1.5), ((-0.6, -0.9), 1.7), ((1.8, -3.4), 1.4),
              ((0.6, 3.4), 1.3), ((-3.2, -2.6), 1.5)]
    kids = [obj("Lawn", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#d8f5a2",
                                        color2="#a9e34b"), order=-10),
            *[obj(f"Egg{i}", p, emoji("🥚"), scale=0.55, order=1) for i, p in enumerate(eggs)],
            *[obj(f"Bush{i}", p, emoji("🌿"), scale=sc, order=2, rot=(12 if i % 2 else -8))
              for i, (p, sc) in enumerate(bushes)],
            *[obj(f"Stone{i}", p, emoji("🪨"), scale=0.6, order=3)
              for i, p in enumerate([(-1.8, 1.0), (2.2, -1.2), (0.2, 1.6)])],
            obj("Bunny", (-2.6, -4.3), emoji("🐰"), scale=1.3, order=3),
            obj("Basket", (-1.4, -4.6), emoji("🧺"), scale=1.0, order=3)]
    for k in kids[1:1 + len(eggs)]:
        under_lens(k)
        k["components"][0]["sortingOrder"] = 4
    lens = (2.8, -4.7)
    tpl = kinhlup_many("egg_hunt", eggs, kids, (0, 0.6), ("🥚", "🎉", "🐰", "🎉", "🥚"),
                       lens=lens)
    return tpl, strokes(*[[lens, e] for e in eggs]), [
        ("three eggs and a stone", strokes(*[[lens, e] for e in eggs[:3]], [lens, (-1.8, 1.0)]))]


@designs.define("crosswind")
def design_crosswind():
    # The target is in the middle, but the flag says the wind blows to the right: stop the aim
    # left of the target. No zone is drawn.
    speed, start, zone = 3.2, 4.2, (-2.65, -1.55)
    bar_y = -3.6
    track = obj("Aim", (0, bar_y), shape("bar", w=900, h=70, color="#e9ecef", color2="#ced4da",
                                         border=6, borderColor="#495057"), order=1,
                comps=[box(10.0, 2.4, 0, 0.3)], children=[
                    obj("Middle", (0, 0), shape("roundrect", w=10, h=70, r=5, color="#868e96"),
                        order=2),
                    obj("Marker", (start, 0.9), emoji("🔻"), scale=0.75, order=5, oid="marker")])
    kids = [obj("Sky", (0, 2.4), shape("roundrect", w=960, h=560, r=50, color="#d0ebff",
                                       color2="#e7f5ff"), order=-1),
            obj("Grass", (0, -1.6), shape("roundrect", w=960, h=260, r=50, color="#b2f2bb"),
                order=0),
            obj("Target", (0, 2.2), emoji("🎯"), scale=1.6, order=2),
            obj("Flag", (3.6, 2.6), emoji("🚩"), scale=1.6, order=2,
                comps=[anim("flap", ("flap", [pulse(0.08, 0.5)]))]),
            obj("Wind", (1.6, 3.9), emoji("💨"), scale=0.9, order=2,
                comps=[anim("blow", ("blow", [{"type": "move", "offset": [0.6, 0, 0],
                                               "duration": 0.9, "loop": True}]))])]
    face = obj("Archer", (-2.8, -1.1), emoji("🏹"), scale=1.3, order=3, oid="face",
               comps=[face_anim()])
    miss = obj("Miss", (1.6, 2.2), emoji("💨"), scale=1.0, order=30, active=False, oid="miss",
               comps=[anim("in", ("in", [pop()]))])
    tpl = power_level("crosswind", speed, zone, start, track, kids, face, miss, (0, 2.2),
                      burst((0, 0), ("🎯", "🎉", "⭐"), radius=1.6), [])
    t = tap_time(start, speed, sum(zone) / 2)
    return tpl, tap(0.0, bar_y, t), [
        ("straight at the target: the wind carries it right",
         tap(0.0, bar_y, tap_time(start, speed, 0.0))),
        ("against the wind, but far too much", tap(0.0, bar_y, tap_time(start, speed, -3.6)))]


# ---- past the edge: the answer pokes out beyond the card's border ----------------------------------
@designs.define("stray_sheep")
def design_stray_sheep():
    pen, stray = (-1.6, -1.0), (5.3, 2.4)
    kids = [obj("Meadow", (0, -0.6), shape("roundrect", w=1000, h=1250, r=60, color="#d3f9d8",
                                          color2="#b2f2bb"), order=-10),
            obj("Pen", pen, shape("roundrect", w=420, h=330, r=30, color="#fff9db66", border=12,
                                  borderColor="#b07d4f"), order=1),
            obj("Tree", (2.6, 3.4), emoji("🌳"), scale=2.0, order=2),
            obj("Bush", (-3.4, 3.2), emoji("🌿"), scale=1.2, order=2),
            *[draggable(f"Sheep{i}", p, "🐑", scale=1.0, order=5) for i, p in
              enumerate([(-2.3, -0.5), (-0.9, -0.6), (-1.6, -1.6)])],
            draggable("Shepherd", (2.0, -3.4), "🧑‍🌾", scale=1.5, order=5, col=1.4),
            draggable("Dog", (3.4, -1.4), "🐕", scale=1.1, order=5),
            # Past the panel's edge and half off the screen: only its head shows.
            draggable("Stray", stray, "🐑", scale=1.0, oid="stray", tag="Answer_0", order=30),
            obj("Target", pen, None, oid="target")]
    kids[-2]["components"][0]["flipX"] = True
    tpl = move_level("stray_sheep", "Gameplay_Move", "target", kids,
                     [], pen,
                     burst((0, 0), ("🐑", "🎉", "✨", "🎉", "🐑"), radius=1.7), snap=1.4)
    return tpl, stroke([(5.0, 2.4), pen])[0], [
        ("the dog is no sheep", stroke([(3.4, -1.4), pen])[0]),
        ("a sheep already in the pen", stroke([(-2.3, -0.5), (-1.4, -1.0)])[0]),
        ("the stray only halfway home", stroke([(5.0, 2.4), (2.2, 1.0)])[0])]


# ---- behind the interface: the answer peeks out from behind the hint button ------------------------
@designs.define("hidden_cheese")
def design_hidden_cheese():
    # The hint button covers x -2.1..2.1 below y -5.9; the cheese sits at its right corner, so
    # only its top and one edge show.
    cheese, peek = (2.05, -6.1), (2.3, -5.8)
    kids = [obj("Floor", (0, -4.6), shape("roundrect", w=1000, h=420, r=60, color="#e9b98f",
                                          color2="#d9955f"), order=-5),
            obj("Hole", (-3.3, -2.3), shape("roundrect", w=150, h=190, r=75, color="#343a40"),
                order=1),
            obj("Mouse", (-1.2, -2.6), emoji("🐭"), scale=1.4, order=3),
            obj("Dream", (0.2, -0.9), emoji("💭"), scale=1.2, order=3, children=[
                obj("Smell", (0.05, 0.1), emoji("🧀"), scale=0.45, order=4)]),
            obj("Table", (1.6, 2.2), emoji("🪑"), scale=1.6, order=1),
            obj("Lemon", (-2.8, 2.6), emoji("🍋"), scale=1.0, order=2, oid="lemon",
                comps=[box(1.0, 1.0)]),
            obj("Sponge", (3.0, -3.4), emoji("🧽"), scale=1.0, order=2, oid="sponge",
                comps=[box(1.0, 1.0)]),
            obj("Butter", (0.4, 3.6), emoji("🧈"), scale=1.0, order=2, oid="butter",
                comps=[box(1.0, 1.0)]),
            obj("Cheese", cheese, emoji("🧀"), scale=0.9, order=2, oid="cheese",
                comps=[box(0.9, 0.9)])]
    tpl = choose("hidden_cheese", "cheese", [("lemon", (-2.8, 2.6)), ("sponge", (3.0, -3.4)),
                                            ("butter", (0.4, 3.6))], kids,
                 success_at=(1.6, -5.0), success_chars=("🧀", "🎉", "🐭", "🎉", "🧀"))
    return tpl, tap(*peek), [("yellow, but a lemon", tap(-2.8, 2.6)),
                             ("butter is not cheese", tap(0.4, 3.6))]


# ---- on the screen around the level: the answer is a part of the gameplay screen ----------------
# The level badge in world units (1080x1920 reference screen, 100 reference pixels a unit): the
# badge is 2.6 x 1.3 around (-3.4, 8.35), its number 2.4 x 0.8 around (-3.4, 8.16).
LEVEL_NUMBER_AT = (-3.4, 8.16)


@designs.define("biggest_number")
def design_biggest_number():
    # The nine is drawn the biggest and 38 is the biggest in the picture, but the level's own
    # number, its play position, beats them all.
    assert PLAY.index(number_of("biggest_number")) + 1 > 38, "biggest_number: play it after 38"
    cards = [("nine", (-1.9, 1.6), "9", 3.0, 2.9, 2.0), ("seven", (2.2, 2.6), "7", 1.5, 1.4, 0.9),
             ("thirty_eight", (2.0, -0.6), "38", 1.6, 1.2, 0.6),
             ("twelve", (-2.6, -2.6), "12", 1.7, 1.4, 0.8),
             ("five", (1.4, -3.4), "5", 1.3, 1.3, 0.8)]
    kids = [card(oid.capitalize(), p, oid, w, h, children=[number("Number", digits, (0, 0), h=gh)])
            for oid, p, digits, w, h, gh in cards]
    wrongs = [(oid, (p[0] + w / 2 - 0.2, p[1] + h / 2 - 0.2)) for oid, p, _, w, h, _ in cards]
    tpl = choose("biggest_number", None, wrongs, kids, success_at=(-0.4, -1.2),
                 success_chars=("⭐", "🎉", "✨", "🎉", "⭐"), on_screen="LevelNumber")
    # Played early (an order of the remote settings), the badge's number is small and the
    # biggest card answers: the puzzle compares them.
    tpl["root"]["components"][0]["numbers"] = [int(digits) for _, _, digits, *_ in cards]
    return tpl, tap(*LEVEL_NUMBER_AT), [
        ("the biggest drawn", tap(-1.9, 1.6)),
        ("the biggest in the picture", tap(2.0, -0.6)),
        ("beside the number: the level's title", tap(-3.4, 8.7))]


@designs.define("purple_box")
def design_purple_box():
    # Purple things and rectangles of every other colour; only the level badge is both.
    def rect(oid, p, color, color2):
        return obj(oid.capitalize(), p, shape("roundrect", w=240, h=120, r=40, color=color,
                                              color2=color2), order=10, oid=oid,
                   comps=[box(2.4, 1.2)])

    kids = [rect("red", (-2.2, 2.6), "#ff6b6b", "#e03131"),
            rect("blue", (2.1, 0.9), "#4dabf7", "#1c7ed6"),
            rect("green", (-1.6, -2.9), "#69db7c", "#2f9e44"),
            obj("Circle", (1.6, 3.3), shape("circle", w=130, h=130, color="#9775fa",
                                            color2="#6741d9"), order=10, oid="circle",
                comps=[box(1.3, 1.3)]),
            obj("Ring", (-2.2, -0.2), shape("ring", d=140, t=24, color="#845ef7"), order=10,
                oid="ring", comps=[box(1.4, 1.4)]),
            obj("Grapes", (2.3, -2.5), emoji("🍇"), scale=1.2, order=10, oid="grapes",
                comps=[box(1.1, 1.1)]),
            obj("Heart", (0.1, -0.9), emoji("💜"), scale=1.0, order=10, oid="heart",
                comps=[box(1.0, 1.0)])]
    wrongs = [(oid, p) for oid, p in [("red", (-1.3, 3.0)), ("blue", (3.0, 1.3)),
                                      ("green", (-0.7, -2.5)), ("circle", (2.2, 3.8)),
                                      ("ring", (-1.6, 0.4)), ("grapes", (2.9, -2.0)),
                                      ("heart", (0.6, -0.4))]]
    tpl = choose("purple_box", None, wrongs, kids, success_at=(0.1, 0.6),
                 success_chars=("💜", "🎉", "🟪", "🎉", "💜"), on_screen="LevelBadge")
    return tpl, tap(-4.3, 8.5), [
        ("purple but round", tap(1.6, 3.3)),
        ("a rectangle but blue", tap(2.1, 0.9)),
        ("the top bar beside the badge", tap(-1.2, 8.35))]


if __name__ == "__main__":
    designs.main()
