#!/usr/bin/env python3
"""Writes the level templates and replay scripts of the designs below (assets/levels/, numbered
by numbering.py), with the pieces of level_kit.py. Run from the repo root after changing a
layout: scripts/python tools/levels/make_levels_51.py [--assets DIR] [design ...]
Every design returns its template, a solution script (must win) and wrong scripts (must not).

The screen around the level, in world units (1080x1920 reference screen, 100 pixels a unit):
the top bar covers y 7.4..9.3, the question card x -5..5, y 4.8..7.1 (a thin strip of the level
shows between the two), the hint button x -2.1..2.1, y -7.35..-5.85 with its bulb at
(-1.25, -6.6)."""
import math

from level_kit import (Registry, anim, bob, box, burst, draggable, emoji, erase_level, grip_glow,
                       level, magnifier, move_level, number, obj, panel, pointer_hand, pop, pulse,
                       shape, stroke, strokes, under_lens)

designs = Registry("make_levels_51.py")
HINT_BULB = (-1.25, -6.6)


def spots(name, at, color, order):
    return [obj(f"{name}{i}", p, shape("circle", d=d, color=color), order=order)
            for i, (p, d) in enumerate(at)]


# ---- behind the question card: the giraffe's head --------------------------------------------------
@designs.define("giraffe_head")
def design_giraffe_head():
    # Its neck runs up behind the question card; only the tips of its horns show in the strip
    # between the card and the top bar. The leaves must go to the mouth, up there.
    neck_x, head = 1.6, (1.6, 6.2)
    kids = [panel("#fff3bf", "#ffe8a1", "#f0d9b5"),
            obj("Grass", (0, -4.4), shape("roundrect", w=1000, h=380, r=60, color="#c0eb75",
                                          color2="#94d82d"), order=-10),
            obj("Acacia", (-2.9, 1.9), emoji("🌳"), scale=2.2, order=1),
            obj("Sun", (-3.6, 4.0), emoji("☀️"), scale=0.9, order=0),
            # The body, legs and neck are drawn, taller than the picture; the emoji giraffe up
            # behind the card gives the horns that peek out.
            *[obj(f"Leg{i}", (x, -3.5), shape("roundrect", w=34, h=170, r=17, color="#e8a33d"),
                  order=3) for i, x in enumerate([0.7, 1.1, 2.2, 2.6])],
            obj("Body", (1.65, -2.4), shape("roundrect", w=260, h=140, r=70, color="#f4b942",
                                            border=5, borderColor="#c97f1e"), order=4),
            obj("Neck", (neck_x + 0.35, 2.3), shape("roundrect", w=62, h=900, r=31,
                                                    color="#f4b942", border=5,
                                                    borderColor="#c97f1e"), order=4),
            *spots("Spot", [((1.2, -2.3), 34), ((1.8, -2.6), 40), ((2.3, -2.2), 30),
                            ((1.95, 0.0), 22), ((1.96, 1.6), 24), ((1.94, 3.3), 22)],
                   "#b5651d", 5),
            obj("Tail", (0.45, -2.2), shape("roundrect", w=14, h=90, r=7, color="#c97f1e"),
                rot=20, order=3),
            obj("Head", head, emoji("🦒"), scale=1.6, order=6),
            draggable("Leaves", (-3.3, -4.3), "🌿", scale=1.2, oid="leaves", tag="Answer_0"),
            draggable("Ladder", (-0.9, -4.6), "🪜", scale=1.2),
            draggable("Bucket", (3.6, -4.6), "🪣", scale=1.1),
            obj("Mouth", (head[0] - 0.3, head[1] - 0.1), None, oid="mouth")]
    # Won: the head bends down out of hiding to chew, and hearts float around it.
    fed = obj("Fed", (-0.1, 1.3), emoji("🦒"), scale=2.3, order=30,
              comps=[anim("in", ("in", [{"type": "move", "offset": [0, -0.6, 0], "duration": 0.5,
                                         "loop": False}, bob(0.08, 0.5)]))],
              children=[obj("Chew", (-0.45, -0.25), emoji("🌿"), scale=0.35, order=31)])
    tpl = move_level("giraffe_head", "Gameplay_Move", "mouth", kids, [], (neck_x + 0.35, 2.6),
                     [fed] + burst((0, 0), ("💛", "✨", "💛", "✨", "💛"), radius=2.3), snap=1.1)
    return tpl, stroke([(-3.3, -4.3), (1.3, 4.6), (1.3, 6.1)])[0], [
        ("the leaves at the top of the neck that shows",
         stroke([(-3.3, -4.3), (1.9, 4.3)])[0]),
        ("the leaves at the body", stroke([(-3.3, -4.3), (1.65, -2.4)])[0]),
        ("the ladder up to the head", stroke([(-0.9, -4.6), (1.3, 6.1)])[0])]


# ---- on the hint button: its bulb --------------------------------------------------------------
@designs.define("hint_bulb")
def design_hint_bulb():
    # The lamp has no bulb. The only one is the hint button's: a bulb of the level lies under
    # the button's icon, so dragging the icon brings it out.
    socket = (1.5, 1.3)
    room = [panel("#3b3557", "#2b2640", "#4c4470"),
            obj("Window", (-2.6, 2.6), shape("roundrect", w=220, h=260, r=20, color="#1b1a2e",
                                             border=10, borderColor="#6c5f9a"), order=1),
            obj("Moon", (-2.9, 3.0), emoji("🌙"), scale=0.7, order=2),
            obj("Star", (-2.1, 2.0), emoji("✨"), scale=0.4, order=2),
            # A drawn sofa: the emoji one has a lamp of its own.
            obj("Sofa", (-1.6, -2.5), shape("roundrect", w=300, h=120, r=40, color="#5c7cfa",
                                            color2="#4263eb"), order=2),
            obj("Back", (-1.6, -1.85), shape("roundrect", w=260, h=110, r=40, color="#748ffc"),
                order=1),
            obj("Stand", (1.5, -1.0), shape("roundrect", w=24, h=400, r=12, color="#8d7b68"),
                order=2),
            obj("Foot", (1.5, -3.1), shape("roundrect", w=160, h=34, r=17, color="#8d7b68"),
                order=2),
            obj("Shade", (1.5, 1.95), shape("roundrect", w=200, h=110, r=24, color="#e9c46a",
                                            color2="#c99a3b"), order=4),
            obj("Socket", socket, shape("roundrect", w=40, h=44, r=8, color="#6c757d"),
                order=3),
            draggable("Candle", (3.5, -3.8), "🕯️", scale=1.1),
            draggable("Torch", (-3.6, -4.4), "🔦", scale=1.1),
            draggable("Bulb", HINT_BULB, "💡", scale=0.8, oid="bulb", tag="Answer_0", order=3,
                      col=0.9),
            obj("Target", (socket[0], socket[1] - 0.3), None, oid="target")]
    light = [obj("Glow", (0, -0.4), shape("circle", d=640, color="#ffd43b44"), order=1)]
    tpl = move_level("hint_bulb", "Gameplay_Move", "target", room, [], socket,
                     light + burst((0, 0.4), ("✨", "🎉", "✨"), radius=1.9), snap=1.0)
    return tpl, stroke([HINT_BULB, (-0.5, -3.0), (socket[0], socket[1] - 0.3)])[0], [
        ("the candle in the lamp", stroke([(3.5, -3.8), (socket[0], socket[1] - 0.3)])[0]),
        ("the torch in the lamp", stroke([(-3.6, -4.4), (socket[0], socket[1] - 0.3)])[0]),
        ("the bulb only out onto the floor", stroke([HINT_BULB, (-0.4, -4.4)])[0])]


# ---- the magnifier: grandpa's glasses -----------------------------------------------------------
@designs.define("glasses")
def design_glasses():
    # Everywhere the glass looks it finds some clutter; the glasses are pushed up on his head.
    grandpa, forehead = (-0.6, 0.3), (-0.6, 1.05)
    clutter = [((-3.3, 3.3), "🧦"), ((2.9, -2.6), "🪙"), ((3.1, 2.2), "🔑"), ((-3.4, -3.2), "🧸"),
               ((0.9, 3.6), "🧩")]
    kids = [obj("Wall", (0, 1.6), shape("roundrect", w=1000, h=700, r=60, color="#e7f5ff",
                                        color2="#d0ebff"), order=-10),
            obj("Rug", (0, -4.0), shape("circle", w=820, h=220, color="#ffc9c9"), order=-5),
            obj("Shelf", (-3.2, 2.6), emoji("🗄️"), scale=1.6, order=1),
            obj("Clock", (2.0, 3.8), emoji("🕰️"), scale=1.1, order=1),
            obj("Plant", (3.5, 0.3), emoji("🪴"), scale=1.4, order=1),
            obj("Chair", (-0.6, -1.6), emoji("🪑"), scale=2.6, order=2),
            obj("Cardigan", (-0.6, -1.15), shape("roundrect", w=200, h=210, r=70,
                                                 color="#a5673f", color2="#8b5330"), order=3),
            obj("Hands", (-0.6, -1.5), emoji("🤲"), scale=0.7, order=4),
            obj("Grandpa", grandpa, emoji("👴"), scale=1.6, order=4),
            obj("Puzzled", (0.6, 1.5), emoji("❓"), scale=0.6, order=3,
                comps=[anim("p", ("p", [pulse(0.1, 1.2)]))]),
            obj("Table", (2.6, -2.2), emoji("🪵"), scale=1.4, order=2),
            obj("Book", (2.6, -1.6), emoji("📖"), scale=0.8, order=3),
            obj("Cat", (-3.0, -1.4), emoji("🐈"), scale=1.2, order=3),
            *[under_lens(obj(f"Thing{i}", p, emoji(ch), scale=0.55, order=4))
              for i, (p, ch) in enumerate(clutter)],
            under_lens(obj("Glasses", forehead, emoji("👓"), scale=0.7, order=6))]
    tpl = level("Level_glasses", {
        "type": "Gameplay_Kinhlup", "hint": "@hint", "objectTrue": "@success",
        "snapSensivity": 0.6, "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@spot"}, [
        panel("#f8f0e3", "#efe2cc", "#e0cfb1"),
        *kids,
        obj("Spot", forehead, None, oid="spot"),
        magnifier((3.4, -4.5)),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            pointer_hand((3.4, -3.2))]),
        obj("Success", forehead, None, oid="success", active=False, children=[
            obj("Found", (0, 0.1), emoji("👓"), scale=1.3, order=70,
                comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
            + burst((0, 0), ("✨", "⭐", "✨"), radius=1.6))])
    return tpl, strokes([(3.4, -4.5), (-0.5, 0.95)]), [
        ("on the shelf, then on the table, then at his feet",
         strokes([(3.4, -4.5), (-3.2, 2.6)], [(3.4, -4.5), (2.7, -1.7)],
                 [(3.4, -4.5), (-0.5, -2.6)]))]


# ---- under the question card: the kitten on top of it ---------------------------------------------
@designs.define("kitten")
def design_kitten():
    # The kitten naps on top of the question card, out of sight; only its tail hangs below the
    # card's edge. Pulling the tail drags the whole kitten down into the room.
    kitten, tail = (2.2, 5.8), (0.3, -1.2)
    glow = grip_glow(parent_scale=1.0)
    glow["position"] = [tail[0], tail[1] - 0.35, 0]
    cat = obj("Kitten", kitten, emoji("🐈"), order=3, oid="kitten", tag="Answer_0",
              comps=[box(0.6, 0.9, tail[0], tail[1] - 0.1)], children=[
                  obj("Tail", tail, None, children=[
                      obj(f"Fur{i}", (round(0.08 * math.sin(i * 0.5) + 0.012 * i * i / 4, 3),
                                      round(0.5 - i * 0.085, 3)),
                          shape("circle", d=34, color="#c96a12" if i % 4 == 3 else "#f4a22d"),
                          order=2)
                      for i in range(12)]),
                  glow])
    kids = [panel("#fff4e6", "#ffe8cc", "#f0d9b5"),
            obj("Floor", (0, -4.3), shape("roundrect", w=1000, h=420, r=60, color="#e9b98f",
                                          color2="#d9955f"), order=-5),
            obj("Window", (-2.6, 2.4), emoji("🪟"), scale=1.8, order=1),
            obj("Frame", (2.9, 2.6), emoji("🖼️"), scale=1.1, order=1),
            obj("Bowl", (-0.6, -3.9), emoji("🥣"), scale=0.8, order=2),
            obj("Yarn", (0.6, -4.2), emoji("🧶"), scale=0.7, order=2),
            draggable("Box", (-3.0, -2.6), "📦", scale=1.5, col=1.4),
            draggable("Basket", (2.8, -3.2), "🧺", scale=1.4, col=1.3),
            draggable("Bed", (0.2, -1.4), "🛏️", scale=1.3, col=1.2),
            cat,
            obj("Spot", kitten, None, oid="spot")]
    tpl = move_level("kitten", "Gameplay_Moveout", "spot", kids, [], (0.6, 0.6),
                     [obj("Found", (0, 0), emoji("😺"), scale=1.6, order=60,
                          comps=[anim("in", ("in", [pop(), bob(0.15, 0.8)]))])]
                     + burst((0, 0), ("✨", "🐾", "✨"), radius=1.4), snap=1.5)
    pull = (kitten[0] + tail[0], kitten[1] + tail[1] - 0.3)
    return tpl, stroke([pull, (pull[0], 1.6)])[0], [
        ("the box hides nothing", stroke([(-3.0, -2.6), (-1.0, -1.0)])[0]),
        ("the basket hides nothing", stroke([(2.8, -3.2), (1.0, -2.4)])[0]),
        ("the tail only tugged", stroke([pull, (pull[0], pull[1] - 0.8)])[0])]


# ---- the question misleads: the board is clean, his glasses are not -----------------------------
@designs.define("blackboard")
def design_blackboard():
    # Chalk dust on the board rubs off too, but the board was readable all along: the mud is on
    # the boy's glasses, and only wiping both lenses wins.
    left, right = (-0.62, -2.05), (0.62, -2.05)
    dust = [((-2.6, 3.2), 160), ((2.3, 1.5), 190), ((0.8, 3.4), 120)]
    kids = [obj("Wall", (0, 1.0), shape("roundrect", w=1000, h=760, r=60, color="#e3fafc",
                                        color2="#c5f6fa"), order=-10),
            obj("Board", (0, 2.4), shape("roundrect", w=860, h=420, r=24, color="#2b8a3e",
                                         color2="#237032", border=16, borderColor="#a86b3c"),
                order=0),
            number("Sum", "2+2=4", (0, 2.5), h=1.1, color="#f8f9fa", order=2),
            *[obj(f"Dust{i}{j}", (p[0] + dx * d / 200, p[1] + dy * d / 200),
                  shape("circle", d=int(d * k), color="#f8f9fa3a"), order=3,
                  mask="VisibleOutsideMask")
              for i, (p, d) in enumerate(dust)
              for j, (dx, dy, k) in enumerate([(0, 0, 0.8), (0.5, 0.2, 0.55), (-0.45, -0.25, 0.5)])],
            obj("Chalk", (3.3, 0.4), shape("roundrect", w=60, h=18, r=9, color="#ffffff"),
                order=1),
            obj("Desk", (0, -4.6), shape("roundrect", w=900, h=200, r=30, color="#c98b55",
                                         color2="#a86b3c"), order=6),
            obj("Boy", (0, -2.3), emoji("👦"), scale=2.6, order=4),
            *[obj(f"Lens{i}", p, shape("ring", d=104, t=9, color="#343a40"), order=7)
              for i, p in enumerate((left, right))],
            obj("Bridge", (0, -2.0), shape("roundrect", w=30, h=8, r=4, color="#343a40"),
                order=7),
            *[obj(f"Mud{i}{j}", (p[0] + dx, p[1] + dy), shape("circle", d=d, color=c),
                  order=5, mask="VisibleOutsideMask")
              for i, p in enumerate((left, right))
              for j, (dx, dy, d, c) in enumerate([(0, 0, 92, "#8d6e63dd"),
                                                  (0.15, 0.12, 40, "#6d4c41cc"),
                                                  (-0.15, -0.12, 34, "#5d4037bb")])],
            obj("Puzzled", (1.8, -0.9), emoji("❓"), scale=0.6, order=4,
                comps=[anim("p", ("p", [pulse(0.1, 1.2)]))]),
            obj("Books", (-3.3, -3.3), emoji("📚"), scale=1.0, order=7),
            obj("Pencil", (3.2, -3.4), emoji("✏️"), scale=0.8, order=7)]
    # Four points a lens, so that one swipe across both does not wipe them.
    triggers = [(x + dx, y + dy) for x, y in (left, right)
                for dx, dy in ((-0.3, 0), (0.3, 0), (0, 0.35), (0, -0.35))]
    tpl = erase_level("blackboard", (0, -0.6), (1000, 1250), triggers, kids, (0, -2.0),
                      burst((0, 0), ("✨", "⭐", "✨"), radius=1.8), pen=24)
    return tpl, strokes([(-1.0, -1.7), (1.0, -1.7)], [(1.0, -2.05), (-1.0, -2.05)],
                        [(-1.0, -2.4), (1.0, -2.4)]), [
        ("the board wiped clean", strokes([(-3.6, 3.2), (3.6, 3.2)], [(3.6, 1.5), (-3.6, 1.5)],
                                          [(-3.6, 2.4), (3.6, 2.4)])),
        ("one lens only", strokes([(-1.0, -1.7), (-0.2, -1.7)], [(-0.2, -2.05), (-1.0, -2.05)],
                                  [(-1.0, -2.4), (-0.2, -2.4)])),
        ("one swipe across both lenses", strokes([(-1.0, -2.05), (1.0, -2.05)]))]


if __name__ == "__main__":
    designs.main()
