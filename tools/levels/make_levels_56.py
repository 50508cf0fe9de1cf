#!/usr/bin/env python3
"""Writes the templates and replay scripts of the designs below (assets/levels/, numbered by
numbering.py), with the pieces of level_kit.py: a magnifier past the screen's edge, a sister
on a stool, a girl's left hand, a sleeper's Zzz and odd socks.
Run from the repo root: scripts/python tools/levels/make_levels_56.py [--assets DIR] [design ...]
Every design returns its template, a solution script (must win) and wrong scripts (must not).
"""
from level_kit import (Registry, anim, bob, box, burst, draggable, emoji, erase_level, grip_glow,
                       kinhlup_many, level, magnifier, move_level, obj, panel, pop, pulse, shape,
                       stroke, strokes, under_lens)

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


# ---- taller than his sister: she only stands on a stool ------------------------------------------
def child(name, x, feet, head, legs, body, color, order):
    """A child standing with its feet at `feet`: legs, a body and an emoji head."""
    hy = feet + legs / 100 + body / 100 + 0.35
    return [obj(f"{name}Leg{i}", (x + dx, feet + legs / 200), shape(
                "roundrect", w=26, h=legs, r=12, color="#495057"), order=order)
            for i, dx in enumerate((-0.22, 0.22))] + [
        obj(f"{name}Body", (x, feet + legs / 100 + body / 200 - 0.05), shape(
            "roundrect", w=110, h=body, r=44, color=color[0], color2=color[1]), order=order + 1),
        obj(f"{name}Head", (x, hy), emoji(head), scale=1.25, order=order + 2)]


@designs.define("taller")
def design_taller():
    # She only looks taller: she stands on a stool. Pull it away and she drops to the floor;
    # books, skateboard and hat dropped on the boy change nothing.
    floor, lift = -3.6, 1.0
    stool = (1.7, floor + 0.45)
    drop = {"type": "Animator", "enabled": False, "states": [
        {"name": "down", "motions": [{"type": "move", "offset": [0, -lift, 0], "duration": 0.3,
                                      "loop": False}]}]}
    ticks = [obj(f"Tick{i}", (0.12 if i % 2 else 0.06, round(-2.4 + 0.5 * i, 2)), shape(
                 "roundrect", w=24 if i % 2 else 36, h=6, r=3, color="#e8590c"), order=-7)
             for i in range(10)]
    kids = [obj("Wall", (0, 1.0), shape("roundrect", w=1000, h=900, r=60, color="#e7f5ff",
                                        color2="#d0ebff"), order=-12),
            obj("Floor", (0, -4.6), shape("roundrect", w=1000, h=220, r=60, color="#e6c9a8",
                                          color2="#d4a373"), order=-11),
            # A height chart between them, so the heights can be read against it.
            obj("Chart", (0, -0.35), shape("roundrect", w=60, h=500, r=10, color="#fff3bf",
                                           border=4, borderColor="#f59f00"), order=-8,
                children=ticks),
            obj("Window", (-3.1, 3.0), shape("roundrect", w=200, h=170, r=16, color="#a5d8ff",
                                             color2="#e7f5ff", border=10,
                                             borderColor="#ffffff"), order=-9,
                children=[obj("Mullion", (0, 0), shape("roundrect", w=10, h=160, r=4,
                                                       color="#ffffff"), order=-8),
                          obj("Cloud", (0.45, 0.35), emoji("☁️"), scale=0.5, order=-8)]),
            obj("Frame", (3.2, 3.1), emoji("🖼️"), scale=1.0, order=-9),
            *child("Boy", -1.7, floor, "👦", 100, 150, ("#74c0fc", "#339af0"), 3),
            obj("Sister", (0, 0), None, oid="sister", comps=[drop], children=child(
                "Girl", 1.7, floor + lift, "👧", 80, 125, ("#f783ac", "#e64980"), 3)),
            obj("Stool", stool, None, oid="stool", tag="Answer_0", comps=[box(1.5, 1.1)],
                children=[obj("Seat", (0, 0.47), shape("roundrect", w=150, h=22, r=10,
                                                       color="#a86b3c"), order=7),
                          *[obj(f"Leg{i}", (dx, -0.05), shape("roundrect", w=18, h=100, r=6,
                                                              color="#8c5a2b"), order=6)
                            for i, dx in enumerate((-0.55, 0.55))],
                          grip_glow()]),
            draggable("Books", (-3.7, -4.6), "📚", scale=1.0),
            draggable("Skateboard", (-0.1, -4.8), "🛹", scale=1.0),
            draggable("Hat", (3.8, -4.6), "🎩", scale=0.9),
            obj("Spot", stool, None, oid="spot")]
    tpl = move_level("taller", "Gameplay_Moveout", "spot", kids, [], (-1.7, 0.6),
                     [obj("Proud", (0, 0), emoji("😄"), scale=0.9, order=61,
                          comps=[anim("in", ("in", [pop(0.2)]))])]
                     + burst((0, 0.2), ("🎉", "⭐", "📏", "⭐", "🎉"), radius=1.6), snap=1.5,
                     extra={"animator": "@sister"})
    return tpl, stroke([stool, (3.9, -2.4)])[0], [
        ("the books change nothing", stroke([(-3.7, -4.6), (-1.7, floor)])[0]),
        ("the stool only wobbled", stroke([stool, (2.3, stool[1])])[0])]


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


# ---- fast asleep: he sleeps for as long as his Zzz hangs there -----------------------------------
@designs.define("wake_up")
def design_wake_up():
    # The alarm rings and he sleeps on; rubbing him does nothing. Only the Zzz above his head
    # can be rubbed away, and he wakes once all of its letters are gone.
    zzz = (1.6, 0.9)
    fade = {"type": "Animator", "enabled": False, "states": [
        {"name": "gone", "motions": [{"type": "fade", "amount": 0, "duration": 0.3,
                                      "loop": False}]}]}
    # The four corners of the big Z and the middles of the two small ones: off one line, so
    # that a single swipe along the diagonal does not wake him.
    triggers = [(round(zzz[0] + dx, 2), round(zzz[1] + dy, 2))
                for dx, dy in ((-0.75, -0.05), (-0.15, -0.05), (-0.75, -0.6), (-0.15, -0.6),
                               (0.2, 0.1), (0.75, 0.55))]
    kids = [obj("Wall", (0, 1.2), shape("roundrect", w=1000, h=860, r=60, color="#fff4e6",
                                        color2="#ffe8cc"), order=-12),
            obj("Floor", (0, -4.5), shape("roundrect", w=1000, h=260, r=60, color="#d4a373",
                                          color2="#b08150"), order=-11),
            obj("Window", (-2.6, 2.9), shape("roundrect", w=240, h=200, r=16, color="#ffe066",
                                             color2="#a5d8ff", border=10,
                                             borderColor="#ffffff"), order=-9,
                children=[obj("Sun", (0.3, 0.3), emoji("🌅"), scale=0.9, order=-8),
                          obj("Mullion", (0, 0), shape("roundrect", w=10, h=190, r=4,
                                                       color="#ffffff"), order=-7)]),
            obj("Rooster", (-2.4, 1.75), emoji("🐓"), scale=0.8, order=-6, children=[
                obj("Crow", (0.7, 0.35), emoji("🎶"), scale=0.5, order=-6,
                    comps=[anim("c", ("c", [bob(0.12, 0.6)]))])]),
            obj("Sleeper", (0.2, -1.9), emoji("🛌"), scale=3.4, order=3),
            obj("Stand", (-3.3, -2.6), shape("roundrect", w=150, h=170, r=14, color="#c98b55",
                                             color2="#a86b3c"), order=2),
            obj("Alarm", (-3.3, -1.2), emoji("⏰"), scale=1.1, order=4,
                comps=[anim("ring", ("ring", [{"type": "shake", "amount": 0.05, "duration": 0.5,
                                               "loop": True}]))]),
            obj("Slippers", (2.6, -4.5), emoji("🩴"), scale=0.8, order=4),
            obj("Zzz", zzz, emoji("💤"), scale=1.5, order=6, oid="zzz",
                mask="VisibleOutsideMask", comps=[fade])]
    tpl = erase_level("wake_up", zzz, (180, 180), triggers, kids, (0.2, -0.4),
                      [obj("Awake", (-1.1, -0.5), emoji("😃"), scale=0.9, order=60,
                           comps=[anim("in", ("in", [pop()]))])]
                      + burst((0, 0.4), ("☀️", "🎉", "✨", "🎉", "☀️"), radius=1.9), pen=40,
                      hint_order=40, extra={"animator": "@zzz"})
    scrub = [(0.9, 0.2), (2.3, 0.2), (2.3, 0.65), (0.9, 0.65), (0.9, 1.1), (2.3, 1.1),
             (2.3, 1.55), (0.9, 1.55)]
    return tpl, strokes(scrub), [
        ("shaking him does nothing", strokes([(-1.5, -1.9), (1.9, -1.9), (-1.5, -1.6)])),
        ("two letters of the three", strokes([(0.9, 0.2), (2.0, 0.2), (2.0, 0.65), (0.9, 0.65),
                                              (0.9, 0.9), (1.8, 0.9)]))]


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
