#!/usr/bin/env python3
"""Writes the templates and replay scripts of the designs below (assets/levels/, numbered by
numbering.py), with the pieces of level_kit.py: a magnifier past the screen's edge, a kite
behind the question card, a girl's left hand, fogged glasses and odd socks.
Run from the repo root: python3 tools/levels/make_levels_56.py [--assets DIR] [design ...]
Every design returns its template, a solution script (must win) and wrong scripts (must not).
"""
from level_kit import (Registry, anim, bob, box, burst, draggable, emoji, grip_glow, level,
                       magnifier, move_level, number, obj, outside_lens, panel, pop, pulse, shape,
                       stroke, strokes, under_lens)
from make_more_levels import erase_level, kinhlup_many

designs = Registry("make_levels_56.py")


def found(ch, scale=1.2):
    return obj("Found", (0, 0), emoji(ch), scale=scale, order=70,
               comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])


# ---- the tool is off the screen: the magnifier lies past the right edge ----------------------------
@designs.define("lost_lens")
def design_lost_lens():
    # The screen ends at x 5.4 and the panel at 5.0: only the rim of the glass and its halo show.
    lens, ring = (5.55, -2.2), (-2.3, -3.3)
    grip = (5.15, -2.2)
    kids = [obj("Sky", (0, 3.0), shape("roundrect", w=1000, h=380, r=60, color="#a5d8ff",
                                       color2="#e7f5ff"), order=-12),
            obj("Sea", (0, 0.9), shape("roundrect", w=1000, h=200, r=30, color="#4dabf7",
                                       color2="#1c7ed6"), order=-11),
            obj("Sand", (0, -3.1), shape("roundrect", w=1000, h=740, r=60, color="#ffe8a3",
                                         color2="#f5c66b"), order=-10),
            obj("Sun", (-3.3, 3.7), emoji("☀️"), scale=1.3, order=1,
                comps=[anim("s", ("s", [pulse(0.05, 2.0)]))]),
            obj("Boat", (2.4, 1.3), emoji("⛵"), scale=1.1, order=1,
                comps=[anim("b", ("b", [bob(0.08, 1.6)]))]),
            obj("Gull", (0.6, 3.4), emoji("🕊️"), scale=0.7, order=1),
            obj("Umbrella", (2.6, -0.9), emoji("⛱️"), scale=2.2, order=2),
            obj("Castle", (-2.9, -0.9), emoji("🏰"), scale=1.3, order=2),
            obj("Bucket", (-1.2, -1.3), emoji("🪣"), scale=0.8, order=3),
            obj("Grandpa", (0.9, -2.4), emoji("👴"), scale=1.6, order=3, children=[
                obj("Wonder", (0.8, 0.8), emoji("❓"), scale=0.45, order=4,
                    comps=[anim("w", ("w", [bob(0.1, 1.0)]))])]),
            *[obj(f"Shell{i}", p, emoji(ch), scale=0.6, order=2) for i, (p, ch) in enumerate(
                [((-0.3, -4.6), "🐚"), ((3.3, -4.4), "⭐"), ((-3.6, -4.9), "🐚"),
                 ((2.3, -3.3), "🦀")])],
            under_lens(obj("Ring", ring, emoji("💍"), scale=0.6, order=4)),
            obj("Spot", ring, None, oid="spot"),
            magnifier(lens)]
    tpl = level("Level_lost_lens", {
        "type": "Gameplay_Kinhlup", "hint": "@hint", "objectTrue": "@success",
        "snapSensivity": 0.7, "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@spot"}, [
        panel("#fff3bf", "#ffe8a3", "#f5c66b"),
        *kids,
        # The hint's text sends the player to the edges; nothing on screen points at the glass.
        obj("Hint", (0, 0), None, oid="hint", active=False),
        obj("Success", ring, None, oid="success", active=False,
            children=[found("💍", 1.1)] + burst((0, 0), ("✨", "💕", "🎉"), radius=1.4))])
    # The grip keeps its offset: the glass lands where the press started plus the drag.
    drop = (ring[0] + grip[0] - lens[0], ring[1])
    return tpl, stroke([grip, drop])[0], [
        ("the castle hides nothing", stroke([grip, (-2.9 + grip[0] - lens[0], -0.9)])[0]),
        ("a tap on the rim only", stroke([grip, (grip[0] + 0.1, grip[1])])[0])]


# ---- behind the question card: the kite flew up behind it ------------------------------------------
@designs.define("kite")
def design_kite():
    # The question card covers y 4.8 to 7.1: the kite sits behind it, only its tail hangs below.
    kite, tail = (2.5, 5.7), (2.9, 4.35)
    bows = [obj(f"Bow{i}", (round(0.18 * i, 2), round(-0.55 - 0.45 * i, 2)),
                shape("roundrect", w=34, h=20, r=8, color=c), rot=25 * (-1) ** i, order=6)
            for i, c in enumerate(["#ff6b6b", "#ffd43b", "#4dabf7", "#ff6b6b"])]
    cord = obj("Cord", (0.27, -1.05), shape("roundrect", w=5, h=150, r=2, color="#495057"),
               rot=20, order=5)
    kids = [obj("Sky", (0, 0.6), shape("roundrect", w=1000, h=850, r=60, color="#d0ebff",
                                       color2="#a5d8ff"), order=-12),
            obj("Hill", (0, -4.3), shape("roundrect", w=1000, h=520, r=120, color="#8ce99a",
                                         color2="#51cf66"), order=-10),
            obj("Cloud0", (-2.8, 3.3), emoji("☁️"), scale=1.5, order=1),
            obj("Cloud1", (0.4, 2.2), emoji("☁️"), scale=1.0, order=1),
            obj("Tree", (3.4, -2.1), emoji("🌳"), scale=2.2, order=2),
            obj("Girl", (-1.4, -2.9), emoji("👧"), scale=1.9, order=3, children=[
                obj("Tear", (0.3, 0.05), emoji("💧"), scale=0.2, order=4)]),
            obj("Spool", (-0.4, -3.9), emoji("🧵"), scale=0.6, order=4),
            draggable("Balloon", (-3.2, 1.0), "🎈", scale=1.1, order=5),
            draggable("Bird", (1.2, 3.6), "🐦", scale=0.9, order=5),
            draggable("Leaf", (0.6, -1.2), "🍂", scale=0.8, order=5),
            # Only the tail can be taken: the rest of the kite is out of reach behind the card.
            obj("Kite", kite, emoji("🪁"), scale=1.4, order=5, oid="kite", tag="Answer_0",
                comps=[box(0.8, 1.2, 0.3, -1.0)],
                children=[cord, *bows, obj("Grip", (0.3, -1.3), None,
                                           children=[grip_glow(parent_scale=1.4)])]),
            obj("Spot", kite, None, oid="spot")]
    home = [obj("Back", (0.7, 0.4), emoji("🪁"), scale=1.4, order=60,
                comps=[anim("in", ("in", [pop(), bob(0.15, 1.0)]))]),
            obj("Happy", (0, -0.6), emoji("😄"), scale=0.8, order=61,
                comps=[anim("in", ("in", [pop(0.2)]))])]
    tpl = move_level("kite", "Gameplay_Moveout", "spot", kids, [], (-1.4, -1.6),
                     home + burst((0, 0.4), ("🎉", "⭐", "✨", "⭐", "🎉"), radius=1.8), snap=2.0)
    return tpl, stroke([tail, (-0.6, -0.4)])[0], [
        ("a balloon is not a kite", stroke([(-3.2, 1.0), (-1.4, -2.0)])[0]),
        ("the tail only tugged", stroke([tail, (2.9, 3.6)])[0])]


# ---- her left is not your left: the girl faces the player -------------------------------------------
@designs.define("left_hand")
def design_left_hand():
    # She faces the player, so her left hand is on the screen's right.
    left, right = (2.3, -1.75), (-2.3, -1.75)
    cone = (0.0, -4.6)

    def palm(name, p, flip):
        o = obj(name, p, emoji("🫴"), scale=1.3, order=4)
        if flip:
            o["components"][0]["flipX"] = True
        return o

    kids = [obj("Wall", (0, 1.3), shape("roundrect", w=1000, h=800, r=60, color="#fff0f6",
                                        color2="#ffdeeb"), order=-12),
            obj("Floor", (0, -4.2), shape("roundrect", w=1000, h=540, r=60, color="#e6c9a8",
                                          color2="#d4a373"), order=-11),
            obj("Window", (-2.9, 3.3), shape("roundrect", w=220, h=180, r=16, color="#a5d8ff",
                                             border=10, borderColor="#ffffff"), order=-9,
                children=[obj("Mullion", (0, 0), shape("roundrect", w=10, h=170, r=4,
                                                       color="#ffffff"), order=-8),
                          obj("Transom", (0, 0), shape("roundrect", w=210, h=10, r=4,
                                                       color="#ffffff"), order=-8)]),
            obj("Frame", (3.0, 3.3), emoji("🖼️"), scale=1.1, order=-9),
            obj("Body", (0, -1.6), shape("roundrect", w=260, h=300, r=90, color="#f783ac",
                                         color2="#e64980"), order=2),
            obj("Arm0", (-1.3, -1.5), shape("roundrect", w=200, h=60, r=30, color="#f783ac"),
                rot=-15, order=1),
            obj("Arm1", (1.3, -1.5), shape("roundrect", w=200, h=60, r=30, color="#f783ac"),
                rot=15, order=1),
            obj("Girl", (0, 1.0), emoji("👧"), scale=2.6, order=3),
            palm("RightHand", right, False), palm("LeftHand", left, True),
            draggable("IceCream", cone, "🍦", scale=1.2, oid="cone", tag="Answer_0"),
            obj("Target", left, None, oid="target")]
    tpl = move_level("left_hand", "Gameplay_Move", "target", kids, [], left,
                     [obj("Held", (0, 0.7), emoji("🍦"), scale=1.1, order=60,
                          comps=[anim("in", ("in", [pop()]))])]
                     + burst((-2.3, 2.6), ("🎉", "💕", "✨", "💕", "🎉"), radius=2.0), snap=0.9)
    return tpl, stroke([cone, left])[0], [
        ("the hand on your left is her right", stroke([cone, right])[0]),
        ("dropped on her face", stroke([cone, (0, 1.0)])[0])]


# ---- the board is fine: his glasses are fogged up ---------------------------------------------------
@designs.define("foggy_glasses")
def design_foggy_glasses():
    # The steam of his cocoa fogs the glasses; only rubbing both lenses clears his view. No
    # sponge: dragging one would not scrub, and the finger is the tool here.
    face = (0, -1.6)
    lenses = [(-0.62, -1.35), (0.62, -1.35)]
    fog = [outside_lens(obj(f"Fog{i}", p, shape("circle", d=104, color="#e9ecefdd"), order=6))
           for i, p in enumerate(lenses)]
    frames = [obj(f"Frame{i}", p, shape("ring", d=118, t=10, color="#343a40"), order=7)
              for i, p in enumerate(lenses)]
    frames.append(obj("Bridge", (0, lenses[0][1] + 0.1),
                      shape("roundrect", w=26, h=8, r=4, color="#343a40"), order=7))
    triggers = [(x + dx, y) for x, y in lenses for dx in (-0.2, 0.2)]
    kids = [obj("Wall", (0, 1.4), shape("roundrect", w=1000, h=800, r=60, color="#e3fafc",
                                        color2="#c5f6fa"), order=-12),
            obj("Board", (0, 2.9), shape("roundrect", w=820, h=300, r=24, color="#2b8a3e",
                                         color2="#237032", border=14, borderColor="#a86b3c"),
                order=-8, children=[number("Sum", "2+2=4", (0, 0.05), h=1.1, color="#ffffff",
                                           order=-7, advance=0.7)]),
            obj("Chalk", (3.3, 1.3), shape("roundrect", w=60, h=16, r=6, color="#ffffff"), rot=10,
                order=-7),
            obj("Desk", (0, -4.3), shape("roundrect", w=900, h=160, r=30, color="#c98b55",
                                         color2="#a86b3c"), order=2),
            obj("Boy", face, emoji("😕"), scale=2.8, order=4),
            *fog, *frames,
            obj("Cocoa", (2.1, -3.5), emoji("☕"), scale=1.0, order=5, children=[
                obj("Steam", (0, 0.8), emoji("💨"), scale=0.5, rot=90, order=5,
                    comps=[anim("rise", ("rise", [{"type": "move", "offset": [0, 0.3, 0],
                                                   "duration": 1.4, "loop": True}]))])]),
            obj("Book", (-2.4, -3.6), emoji("📘"), scale=0.9, order=5),
            obj("Wonder", (1.8, 0.2), emoji("❓"), scale=0.6, order=5,
                comps=[anim("w", ("w", [bob(0.1, 1.0)]))])]
    tpl = erase_level("foggy_glasses", (0, -1.35), (260, 120), triggers, kids, face,
                      [obj("Clear", (1.7, 1.3), emoji("😀"), scale=1.0, order=60,
                           comps=[anim("in", ("in", [pop()]))])]
                      + burst((0, 0.5), ("✨", "🎉", "🤓", "🎉", "✨"), radius=1.9), pen=30,
                      hint_order=40)
    scrub = [(-1.05, -1.2), (1.05, -1.2), (1.05, -1.5), (-1.05, -1.5)]
    return tpl, strokes(scrub), [
        ("the board was never dirty", strokes([(-3.5, 2.9), (3.5, 2.9), (3.5, 2.4), (-3.5, 2.4)])),
        ("one lens only", strokes([(-1.05, -1.2), (-0.2, -1.2), (-0.2, -1.5), (-1.05, -1.5)]))]


# ---- odd socks: two twins hide, the third is worn in plain sight -----------------------------------
SOCK_COLOURS = {"red": ("#ff6b6b", "#e03131"), "blue": ("#4dabf7", "#1c7ed6"),
                "green": ("#69db7c", "#2f9e44"), "purple": ("#b197fc", "#7048e8")}


def sock(name, pos, colour, rot=0, scale=1.0, order=3, hidden=False):
    """One sock (the emoji draws a pair): a leg, a foot and a white cuff; a hidden one shows
    only through the magnifier's glass."""
    c, c2 = SOCK_COLOURS[colour]
    parts = [("Leg", (0, 0.15), 46, 80, c), ("Foot", (0.14, -0.22), 74, 40, c2),
             ("Cuff", (0, 0.5), 50, 16, "#ffffff")]
    mask = "VisibleInsideMask" if hidden else None
    return obj(name, pos, None, scale=scale, rot=rot, children=[
        obj(n, p, shape("roundrect", w=w, h=h, r=18, color=col), order=order, mask=mask)
        for n, p, w, h, col in parts])


@designs.define("odd_socks")
def design_odd_socks():
    # Red and blue twins lie under the bed and the armchair, a purple sock (no twin) under the
    # rug; the green twin is the dog's hat, in plain sight.
    red, blue, green = (-2.6, -0.9), (2.7, -1.5), (-0.2, -3.4)
    kids = [obj("Wall", (0, 1.6), shape("roundrect", w=1000, h=780, r=60, color="#fff9db",
                                        color2="#fff3bf"), order=-12),
            obj("Floor", (0, -3.5), shape("roundrect", w=1000, h=700, r=60, color="#e6c9a8",
                                          color2="#d4a373"), order=-11),
            obj("Line", (0, 3.8), shape("roundrect", w=860, h=8, r=4, color="#868e96"), order=1),
            *[sock(f"Hung{i}", (x, 3.25), t, rot=10 * (-1) ** i, order=2) for i, (x, t) in
              enumerate([(-2.4, "red"), (0.0, "blue"), (2.4, "green")])],
            *[obj(f"Peg{i}", (x, 3.8), shape("roundrect", w=16, h=44, r=6, color="#a86b3c"),
                  order=3) for i, x in enumerate([-2.4, 0.0, 2.4])],
            sock("RedTwin", red, "red", rot=-30, order=3, hidden=True),
            obj("Bed", (-2.6, -0.8), emoji("🛏️"), scale=2.4, order=2),
            sock("BlueTwin", blue, "blue", rot=40, order=3, hidden=True),
            obj("Chair", (2.7, -1.2), emoji("🛋️"), scale=1.9, order=2),
            obj("Rug", (1.3, -4.4), shape("circle", w=260, h=120, color="#ffd8a8",
                                          color2="#ffc078", border=6, borderColor="#e8590c"),
                order=1),
            sock("Purple", (1.3, -4.4), "purple", rot=80, scale=0.8, order=2, hidden=True),
            obj("Dog", (-0.2, -4.2), emoji("🐕"), scale=1.6, order=4),
            sock("DogHat", green, "green", rot=-100, scale=0.8, order=5),
            obj("Basket", (-3.4, -4.6), emoji("🧺"), scale=1.0, order=3),
            obj("Picture", (3.2, 1.9), emoji("🖼️"), scale=1.0, order=1)]
    lens = (3.6, -4.7)
    tpl = kinhlup_many("odd_socks", [red, blue, green], kids, (0, 0.8),
                       ("🧦", "🎉", "🐕", "🎉", "🧦"), lens=lens)
    return tpl, strokes(*[[lens, t] for t in (red, blue, green)]), [
        ("two twins and a sock of no pair",
         strokes([lens, red], [lens, blue], [lens, (1.3, -4.4)])),
        ("the basket holds no sock", strokes([lens, red], [lens, blue], [lens, (-3.4, -4.6)]))]


if __name__ == "__main__":
    designs.main()
