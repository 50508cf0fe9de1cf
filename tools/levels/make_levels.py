#!/usr/bin/env python3
"""Writes the level templates and replay scripts of the designs below (assets/levels/, numbered
by numbering.py), with the pieces of level_kit.py. Run from the repo root after changing a
layout: scripts/python tools/levels/make_levels.py [--assets DIR] [design ...]
Every design returns its template, a solution script (must win) and wrong scripts (must not).
"""
import math

from level_kit import (Registry, anim, bob, box, burst, circle, emoji, grip_glow, hint_ring,
                       labels, level, magnifier, nudge_zone, obj, panel, pointer_hand, pop,
                       pulse, shape, strokes, tap, under_lens)

designs = Registry("make_levels.py")


# ---- 1: a ton of feathers or a kilo of iron ---------------------------------------------------
@designs.define("feathers")
def design_feathers():
    feathers = []
    spots = [(-0.9, 0.1, -20), (-0.3, 0.35, 15), (0.35, 0.2, -35), (0.95, 0.05, 25),
             (-0.6, 0.85, 40), (0.1, 0.95, -10), (0.7, 0.8, 30), (-0.1, 1.55, 5)]
    for i, (x, y, r) in enumerate(spots):
        feathers.append(obj(f"Feather{i}", (x, y), emoji("🪶"), scale=0.85, rot=r, order=3 + i))
    crate = obj("Crate", (0, -0.9), shape("roundrect", w=300, h=190, r=26, color="#e0a96d",
                                          color2="#c2844a", border=6, borderColor="#8a5a2b"),
                order=2, children=[
                    obj("Tag", (0, -0.05), shape("roundrect", w=150, h=78, r=22, color="#ffffff",
                                                 border=5, borderColor="#3d3d3d"), order=12)])
    iron = obj("IronBlock", (2.4, -1.6), None, children=[
        obj("Block", (0, -0.2), shape("roundrect", w=190, h=120, r=16, color="#a7b1bc",
                                       color2="#5d6773", border=5, borderColor="#3c434b"), order=2),
        obj("Bolt", (0, 0.55), emoji("🔩"), scale=0.7, order=3)])
    # The answers are three cards under the scene, so a random tap rarely lands on the right one;
    # "the same" is the trap for a player who half-knows the riddle.
    row = [(-3.1, -4.4), (0.0, -4.4), (3.1, -4.4)]
    cards = [(oid, p, kids) for oid, p, kids in [
        ("feathers", row[0], [obj("Feather", (-0.65, 0), emoji("🪶"), scale=0.7, order=20)]),
        ("same", row[1], [obj("Equals", (0, 0), "sprites/glyphs/equals.png", scale=0.55,
                              order=20, color="#3d3d3d")]),
        ("iron", row[2], [obj("Bolt", (-0.65, 0), emoji("🔩"), scale=0.6, order=20)])]]
    tpl = level("feathers", {
        "type": "Gameplay_ChooseAnswer", "hint": "@hint", "objectTrue": "@success",
        "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@feathers",
        "listObjectFalse": ["@same", "@iron"],
        "isDrag": False}, [
        panel(),
        obj("Scale", (0, 3.2), emoji("⚖️"), scale=1.5, order=1, comps=[box(1.6, 1.6)]),
        obj("Pile", (-2.2, -1.2), None, children=[crate] + feathers),
        iron,
        *[obj(oid.capitalize(), p, None, oid=oid, comps=[box(2.6, 1.4)], children=[
            obj("Card", (0, 0), shape("roundrect", w=260, h=140, r=30, color="#ffffff", border=6,
                                      borderColor="#d9c6a5", shadow=8), order=10)] + kids)
          for oid, p, kids in cards],
        labels([("TonLabel", (-2.2, -2.15), "1 t", "Art_OneTon"),
                ("KiloLabel", (2.4, -1.8), "1 kg", "Art_OneKilo")]),
        # On the cards the weight sits beside the icon, in what room is left.
        labels([("TonCard", (-2.5, -4.4), "1 t", "Art_OneTon"),
                ("KiloCard", (3.7, -4.4), "1 kg", "Art_OneKilo")], width=120, name="CardLabels"),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            pointer_hand((-2.2, 0.9))]),
        obj("Success", (-2.2, -0.6), None, oid="success", active=False, children=burst((0, 0))),
    ])
    return tpl, tap(*row[0]), [
        ("the kilo of iron, the same weight, the scale, then nothing at all",
         strokes([row[2]], [row[1]], [(0, 3.2)], [(-4.6, -6.4)])),
        ("the pile of feathers itself is a picture, not an answer", tap(-2.2, -1.0))]


# ---- 2: the biggest animal goes in the box -----------------------------------------------------
@designs.define("whale")
def design_whale():
    def animal(name, pos, ch, scale, tag=None, oid=None, glow=0.75):
        return obj(name, pos, emoji(ch), scale=scale, order=20, tag=tag, oid=oid,
                   comps=[box(1.2, 1.1)], children=[grip_glow(parent_scale=scale)])
    tpl = level("whale", {
        "type": "Gameplay_Move", "hint": "@hint", "objectTrue": "@success", "snapSensivity": 1.0,
        "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@target"}, [
        panel("#dff4ff", "#fff4dc", "#b9dcef"),
        obj("Box", (0, -4.3), emoji("📦"), scale=1.7, order=5),
        obj("Target", (0, -4.3), None, oid="target"),
        obj("Pond", (0.4, -1.55), shape("circle", w=190, h=80, color="#7cc6f2"), order=1),
        animal("Elephant", (-2.4, 1.9), "🐘", 1.6),
        animal("Giraffe", (2.5, 2.1), "🦒", 1.6),
        animal("Mouse", (2.4, -1.4), "🐭", 1.35),
        animal("Whale", (0.4, -1.2), "🐋", 0.75, tag="Answer_0", oid="whale", glow=0.7),
        # The hint is its text only: nothing in the scene marks the answer.
        obj("Hint", (0, 0), None, oid="hint", active=False),
        obj("Success", (0, -3.6), None, oid="success", active=False,
            children=burst((0, 0), ("💦", "🎉", "🐳", "🎉", "💦"))),
    ])
    return tpl, strokes([(0.4, -1.2), (0, -4.3)]), [
        ("the elephant in the box, then the whale only halfway",
         strokes([(-2.4, 1.9), (0, -4.3)], [(0.4, -1.2), (0.2, -2.6)]))]


# ---- 3: the snowman is sad: take the sun away --------------------------------------------------
@designs.define("snowman")
def design_snowman():
    def thing(name, pos, ch, scale=1.0):
        return obj(name, pos, emoji(ch), scale=scale, order=20, comps=[box(1.1, 1.1)],
                   children=[grip_glow(parent_scale=scale)])
    sun = thing("Sun", (0.6, 1.4), "☀️", 1.5)
    sun["tag"] = "Answer_0"
    sun["id"] = "sun"
    tpl = level("snowman", {
        "type": "Gameplay_Moveout", "hint": "@hint", "objectTrue": "@success",
        "animator": "@snowman", "snapSensivity": 5.0, "timeTick": 0.1, "timePopupWin": 1.8,
        "triggerWin": "@snowman"}, [
        panel("#cfe9ff", "#ffffff", "#a9cbe8"),
        obj("Ground", (0, -4.3), shape("roundrect", w=960, h=260, r=50, color="#ffffff",
                                       border=4, borderColor="#d6e6f5"), order=-5),
        obj("Snowman", (0, -2.0), emoji("⛄"), scale=2.1, order=5, oid="snowman",
            comps=[{"type": "Animator", "enabled": False, "states": [
                {"name": "happy", "motions": [pulse(0.08, 0.6)]}]}],
            children=[obj("Sweat", (0.55, 0.35), emoji("💧"), scale=0.3, order=6,
                          comps=[anim("drip", ("drip", [bob(-0.2, 0.9)]))])]),
        obj("Puddle", (0, -3.45), shape("circle", w=260, h=60, color="#9ed0f5aa"), order=4),
        sun,
        thing("Hat", (-3.2, -4.5), "🎩"),
        thing("Scarf", (0, -4.7), "🧣"),
        thing("Carrot", (3.2, -4.5), "🥕"),
        # The hint is its text only: nothing in the scene marks the answer.
        obj("Hint", (0, 0), None, oid="hint", active=False),
        obj("Success", (0, -1.2), None, oid="success", active=False,
            children=burst((0, 0), ("❄️", "😊", "❄️", "🎉", "❄️"), radius=2.0)),
    ])
    return tpl, strokes([(0.6, 1.4), (-4.0, 4.6)]), [
        ("dress him up, and nudge the sun a little",
         strokes([(-3.2, -4.5), (0, -0.8)], [(0, -4.7), (0, -2.4)], [(0.6, 1.4), (1.4, 2.6)]))]


# ---- 4: the ladybug on the strawberry -----------------------------------------------------------
@designs.define("ladybug")
def design_ladybug():
    flowers = []
    spots = [(-3.3, 3.2, "🌷"), (-1.2, 3.8, "🌼"), (1.4, 3.4, "🌸"), (3.4, 3.9, "🌻"),
             (-2.4, 1.2, "🌺"), (0.2, 1.6, "🌷"), (2.6, 1.1, "🌼"), (-3.6, -1.0, "🌸"),
             (-1.0, -0.6, "🌻"), (0.9, -0.4, "🌺"), (-2.0, -3.0, "🌷"), (0.0, -3.4, "🌼")]
    for i, (x, y, ch) in enumerate(spots):
        flowers.append(obj(f"Flower{i}", (x, y), emoji(ch), scale=1.0, order=2))
    tpl = level("ladybug", {
        "type": "Gameplay_Kinhlup", "hint": "@hint", "objectTrue": "@success",
        "snapSensivity": 0.8, "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@bug"}, [
        panel("#e9f7df", "#fdfbe9", "#c4e3b0"),
        *flowers,
        obj("Strawberry", (2.4, -2.6), emoji("🍓"), scale=1.9, order=3, children=[
            under_lens(obj("Ladybug", (0.05, -0.12), emoji("🐞"), scale=0.42, order=4,
                           oid="bug"))]),
        obj("Leaf", (1.4, -3.5), emoji("🍃"), scale=0.8, order=2),
        magnifier((-3.2, -4.5)),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            pointer_hand((-3.2, -3.2))]),  # at the magnifier: the hint text says where
        obj("Success", (2.4, -2.6), None, oid="success", active=False, children=[
            obj("Found", (0, 0.1), emoji("🐞"), scale=1.2, order=70,
                comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
            + burst((0, 0), ("✨", "💕", "✨"), radius=1.4)),
    ])
    return tpl, strokes([(-3.2, -4.5), (2.45, -2.7)]), [
        ("over a tulip, then next to the strawberry on the leaf",
         strokes([(-3.2, -4.5), (0.2, 1.6)], [(-3.2, -4.5), (1.6, -3.5)]))]


# ---- 5: the zebra in disguise --------------------------------------------------------------------
AREA_W, AREA_H = 900, 420
SPONGE = (3.4, -4.8)


@designs.define("zebra")
def design_zebra():
    area_ref = shape("roundrect", w=AREA_W, h=AREA_H, r=0, color="#ffffff")
    horses = []
    for i, (x, below) in enumerate([(-3.0, "🐴"), (0.0, "🦓"), (3.0, "🐴")]):
        horses.append(obj(f"Animal{i}", (x, -0.6), emoji(below), scale=1.45, order=1))
        horses.append(obj(f"Paint{i}", (x, -0.6), emoji("🐴"), scale=1.45, order=2,
                          mask="VisibleOutsideMask"))
    # Six points over the whole body: the zebra shows only when most of its paint is off.
    triggers = [(0.0, -0.3), (-0.4, -0.95), (0.4, -0.95), (-0.4, -0.3), (0.4, -0.3),
                (0.0, -0.95)]
    tpl = level("zebra", {
        "type": "Gameplay_Erase", "hint": "@hint", "objectTrue": "@success",
        "hints": [f"@mark{i}" for i in range(len(triggers))], "timeTick": 0.1,
        "timePopupWin": 1.6, "penWidth": 34, "pixelPerUnit": 100, "stepCount": 20, "tran_SpriteErase": "@area",
        "spriteMask_SpriteErase": "@area", "sprite_Erase": area_ref,
        "listTranformTriggerWins": [f"@t{i}" for i in range(len(triggers))],
        "eraser": "@sponge"}, [
        panel("#fff1d6", "#ffe3b3", "#e8c07a"),
        obj("Fence", (0, -2.2), shape("roundrect", w=940, h=36, r=18, color="#b07d4f"), order=0),
        obj("Grass", (0, -3.2), shape("roundrect", w=960, h=180, r=40, color="#9bd770",
                                      color2="#6fb24a"), order=-1),
        *horses,
        obj("Area", (0, -0.6), None, oid="area", comps=[{"type": "SpriteMask"}]),
        *[obj(f"Trigger{i}", p, None, oid=f"t{i}") for i, p in enumerate(triggers)],
        # Only the sponge washes: a finger on the paint rubs nothing off.
        obj("Sponge", SPONGE, emoji("🧽"), scale=0.9, order=5, oid="sponge", comps=[box(1.0, 0.9)],
            children=[grip_glow("#ffe066", 0.9)]),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            nudge_zone(f"Mark{i}", p) | {"id": f"mark{i}"} for i, p in enumerate(triggers)]),
        obj("Success", (0, -0.6), None, oid="success", active=False,
            children=burst((0, 0), ("🎉", "🦓", "⭐", "🎉"), radius=1.7)),
    ])
    wash = [(-0.6, -0.3), (0.6, -0.3), (0.6, -0.95), (-0.6, -0.95)]
    return tpl, strokes([SPONGE, *wash]), [
        ("the same zigzag with a bare finger", strokes(wash)),
        ("wash the left horse, then only the top of the middle one",
         strokes([SPONGE, (-3.5, -0.6), (-2.5, -0.3)], [SPONGE, (4.2, -0.3), (-0.6, -0.3)])),
        ("a quick swipe with the sponge across all three horses",
         strokes([SPONGE, (-4.0, -0.6), (4.0, -0.6)]))]


# ---- 6: three ghosts -----------------------------------------------------------------------------
@designs.define("ghosts")
def design_ghosts():
    targets = [(2.9, 3.9), (-1.9, -0.5), (2.7, -1.4)]
    shows = [obj(f"Ghost{i}", p, emoji("👻"), scale=0.9, order=45, active=False, oid=f"ghost{i}",
                 comps=[anim("in", ("in", [pop(), bob(0.15, 1.0)]))])
             for i, p in enumerate(targets)]
    tpl = level("ghosts", {
        "type": "Gameplay_Kinhlup_mutiple", "hint": "@hint", "objectTrue": "@success",
        "hints": ["@mark0", "@mark1", "@mark2"], "snapSensivity": 0.8, "timeTick": 0.2,
        "timePopupWin": 1.8, "triggerWin": ["@t0", "@t1", "@t2"],
        "listObjectsShow": ["@ghost0", "@ghost1", "@ghost2"]}, [
        panel("#1d2240", "#3c2b5c", "#5a4a85"),
        obj("Moon", (2.9, 3.9), emoji("🌕"), scale=1.3, order=1),
        *[obj(f"Star{i}", p, emoji("✨"), scale=0.45, order=1) for i, p in
          enumerate([(-3.6, 4.4), (-1.2, 3.6), (0.8, 4.6), (-2.6, 2.6)])],
        obj("House", (-1.9, -0.8), emoji("🏚️"), scale=2.2, order=2),
        obj("Tree", (2.7, -1.2), emoji("🌳"), scale=2.0, order=3),
        obj("Grave", (0.5, -3.8), emoji("🪦"), scale=1.0, order=2),
        obj("Bat", (-3.3, 1.8), emoji("🦇"), scale=0.8, order=2,
            comps=[anim("fly", ("fly", [{"type": "move", "offset": [0.6, 0.2, 0],
                                         "duration": 1.6, "loop": True}]))]),
        obj("Pumpkin", (-3.4, -3.9), emoji("🎃"), scale=0.9, order=2),
        *[obj(f"Spot{i}", p, None, oid=f"t{i}") for i, p in enumerate(targets)],
        *shows,
        magnifier((2.2, -4.4)),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            nudge_zone(f"Mark{i}", p) | {"id": f"mark{i}"} for i, p in enumerate(targets)]),
        obj("Success", (0, 0.5), None, oid="success", active=False,
            children=burst((0, 0), ("🎉", "👻", "⭐", "👻", "🎉"), radius=2.2)),
    ])
    start = (2.2, -4.4)
    return tpl, strokes([start, (2.9, 3.9)], [start, (-1.9, -0.5)], [start, (2.7, -1.4)]), [
        ("two ghosts and an empty grave",
         strokes([start, (2.9, 3.9)], [start, (-1.9, -0.5)], [start, (0.5, -3.8)]))]


# ---- 7: too fast? miss once ---------------------------------------------------------------------
@designs.define("miss_once")
def design_miss_once():
    zone_x = 2.2
    tpl = level("miss_once", {
        "type": "GamePlay_Power", "hint": "@hint", "objectTrue": "@success",
        "objectFalse": "@miss", "animator": "@face", "timeTick": 0.1, "timePopupWin": 1.6,
        "maxPosX": 4.1, "minPosX": -4.1, "speed": 8, "point1": "@p1", "point2": "@p2",
        "control": "@arrow", "timeReactive": 1.2}, [
        panel("#eef6ff", "#fdf0ff", "#c7d7ee"),
        obj("Face", (0, 2.3), emoji("😬"), scale=1.6, order=2, oid="face",
            comps=[{"type": "Animator", "states": [
                {"name": "win", "parameter": "isWin", "motions": [pulse(0.15, 0.5)]},
                {"name": "fail", "parameter": "isFail",
                 "motions": [{"type": "shake", "amount": 0.25, "duration": 0.6, "loop": False}]}]}]),
        obj("Bar", (0, -1.0), shape("bar", w=920, h=110, color="#f1f3f5", border=6,
                                    borderColor="#868e96"), order=1,
            comps=[box(9.6, 2.0, 0, 0.3)], children=[
                obj("RedLeft", (-2.4, 0), shape("bar", w=420, h=80, color="#ff8787"), order=2),
                obj("RedRight", (0.4, 0), shape("roundrect", w=300, h=80, r=20, color="#ffc078"),
                    order=2),
                # At the slow speed after the miss (3) it is open 0.37 s; at full speed far less.
                obj("Zone", (zone_x, 0), shape("roundrect", w=110, h=96, r=12, color="#2fbf71",
                                               border=4, borderColor="#1b7a47"), order=3),
                obj("P1", (zone_x - 0.55, 0), None, oid="p1"),
                obj("P2", (zone_x + 0.55, 0), None, oid="p2"),
                obj("Arrow", (-3.0, 0.95), emoji("🔻"), scale=0.75, order=5, oid="arrow"),
            ]),
        obj("Tap", (0, -3.6), emoji("👆"), scale=1.0, order=2,
            comps=[anim("tap", ("tap", [bob(0.2, 0.6)]))]),
        obj("Miss", (0, 1.0), emoji("💨"), scale=1.2, order=30, active=False, oid="miss",
            comps=[anim("in", ("in", [pop()]))]),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring("Ring", (zone_x, -1.0), d=170), pointer_hand((zone_x, 0.6)),
            obj("Slow", (-2.6, 1.2), emoji("🐢"), scale=1.0, order=41,
                comps=[anim("walk", ("walk", [pulse(0.1, 0.8)]))])]),
        obj("Success", (0, 2.3), None, oid="success", active=False,
            children=burst((0, 0), ("🎯", "⭐", "🎉", "⭐", "🎯"), radius=1.8)),
    ])
    # The first tap misses on purpose (the marker is far too fast), the marker restarts at speed 3
    # after timeReactive, and the second tap lands in the zone. The replay fixes the random
    # start direction, so these times are exact.
    return tpl, tap(0, -1.0, 0.55) + tap(0, -1.0, 2.74), [
        ("one tap far from the zone, then taps while it is stopped",
         strokes([(0, -1.0)], [(0, -1.0)], [(0, -1.0)]))]


# ---- 8: around the maze --------------------------------------------------------------------------
BOARD_W, BOARD_H = 900, 1000


@designs.define("maze")
def design_maze():
    board_ref = shape("roundrect", w=BOARD_W, h=BOARD_H, r=0, color="#ffffff")
    wall = "#f4a261"
    walls = []
    # The maze: an outer box with gaps that lead nowhere, and inner walls.
    segs = [((-2.5, 2.0), (2.5, 2.0)), ((-2.5, -3.0), (1.4, -3.0)), ((-2.5, -3.0), (-2.5, 1.0)),
            ((2.5, -2.0), (2.5, 2.0)), ((-1.5, 1.0), (1.5, 1.0)), ((-1.5, -2.0), (-1.5, 1.0)),
            ((-0.5, -2.0), (1.5, -2.0)), ((1.5, -2.0), (1.5, 0.0)), ((-0.5, -1.0), (-0.5, 0.0)),
            ((0.5, -1.0), (0.5, 0.5))]
    for i, ((x0, y0), (x1, y1)) in enumerate(segs):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        length = math.hypot(x1 - x0, y1 - y0)
        horizontal = abs(y1 - y0) < 1e-6
        w = int(length * 100 + 24) if horizontal else 24
        h = 24 if horizontal else int(length * 100 + 24)
        walls.append(obj(f"Wall{i}", (cx, cy), shape("roundrect", w=w, h=h, r=12, color=wall),
                         order=2))
    false_pts = []
    for gx in [-2.0, -1.0, 0.0, 1.0, 2.0]:
        for gy in [-2.5, -1.5, -0.5, 0.5, 1.5]:
            false_pts.append((gx, gy))
    for x in [-2.5, -1.5, -0.5, 0.5, 1.5, 2.5]:
        false_pts.append((x, 2.0))
        false_pts.append((x, -3.0))
    for y in [-2.0, -1.0, 0.0, 1.0]:
        false_pts.append((-2.5, y))
        false_pts.append((2.5, y))
    mouse, cheese = (-3.6, -4.5), (3.6, 3.5)
    tpl = level("maze", {
        "type": "Gameplay_Vetranh", "hint": "@hint", "objectTrue": "@success",
        "objectFalse": "@fail", "timeTick": 0.1, "timePopupWin": 1.6, "Pen_Width": 24,
        "pixelPerUnit": 100, "snapSensitivity": 10, "tranSpriteErase": "@board",
        "spriteDraw": "@board", "spriteErase": board_ref, "pencil": "@pencil",
        "listTransTriggerWin": ["@w0", "@w1"],
        "listTransTriggerFalse": [f"@f{i}" for i in range(len(false_pts))]}, [
        panel("#24324a", "#1b2536", "#3f5573"),
        obj("Board", (0, -0.5), None, oid="board",
            comps=[{"type": "SpriteRenderer", "sortingOrder": 8, "color": "#fff3b0"}]),
        *walls,
        obj("Mouse", mouse, emoji("🐭"), scale=0.9, order=10, comps=[circle(0.55)],
            children=[grip_glow("#ffe066", 0.9)]),
        obj("Cheese", cheese, emoji("🧀"), scale=0.9, order=10),
        obj("W0", mouse, None, oid="w0"),
        obj("W1", cheese, None, oid="w1"),
        *[obj(f"F{i}", p, None, oid=f"f{i}") for i, p in enumerate(false_pts)],
        obj("Pencil", (0, 0), emoji("✏️"), scale=0.8, order=20, active=False, oid="pencil"),
        obj("Fail", (0, -0.5), emoji("💥"), scale=1.6, order=30, active=False, oid="fail",
            comps=[anim("in", ("in", [pop()]))]),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            obj(f"Dot{i}", p, shape("circle", d=26, color="#ffffffcc"), order=9)
            for i, p in enumerate([(-2.8, -4.5), (-1.6, -4.5), (-0.4, -4.5), (0.8, -4.5),
                                   (2.0, -4.5), (3.4, -4.3), (3.6, -3.2), (3.6, -2.0),
                                   (3.6, -0.8), (3.6, 0.4), (3.6, 1.6), (3.6, 2.6)])]
            + [pointer_hand((-3.6, -3.4))]),
        obj("Success", (1.6, 2.7), None, oid="success", active=False,
            children=burst((0, 0), ("🎉", "🐭", "⭐"), radius=1.3)),
    ])
    return tpl, strokes([(-3.6, -4.5), (3.6, -4.5), (3.6, 3.5)]), [
        ("straight through the maze", strokes([(-3.6, -4.5), (3.6, 3.5)])),
        ("a line that does not start at the mouse", strokes([(0, -5.2), (3.6, 3.5)]))]


if __name__ == "__main__":
    designs.main()
