#!/usr/bin/env python3
"""Writes the level templates of design ids 1 to 8 under assets/levels/ (numbered by
numbering.py) from the layouts below.

The templates are plain JSON that anyone can edit by hand; this script only saves typing for
the repeated parts (emoji sprites, hint rings, success bursts). Run it from the repo root after
changing a layout: python3 tools/levels/make_levels.py
"""
import json
import math
import os

from numbering import number_of

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels")


def emoji(ch, size=None):
    return f"emoji:{ch}" + (f"?size={size}" if size else "")


def shape(kind, **kw):
    args = "&".join(f"{k}={v}" for k, v in kw.items())
    return f"shape:{kind}?{args}"


def obj(name, pos=(0, 0), sprite=None, scale=1.0, order=0, rot=0, active=True, oid=None,
        children=None, comps=None, color=None, tag=None, mask=None, z=0):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = [pos[0], pos[1], z]
    if rot:
        o["rotation"] = rot
    if scale != 1.0:
        s = scale if isinstance(scale, (list, tuple)) else [scale, scale, 1]
        o["scale"] = list(s) if len(s) == 3 else [s[0], s[1], 1]
    cs = []
    if sprite:
        sr = {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": order}
        if color:
            sr["color"] = color
        if mask:
            sr["maskInteraction"] = mask
        cs.append(sr)
    cs.extend(comps or [])
    if cs:
        o["components"] = cs
    if children:
        o["children"] = children
    return o


def anim(start, *named):
    return {"type": "SkeletalAnimation", "startingAnimation": start,
            "animations": [{"name": n, "motions": m} for n, m in named]}


def pulse(amount=0.06, duration=1.2, delay=0):
    return {"type": "pulse", "amount": amount, "duration": duration, "loop": True, "delay": delay}


def bob(dy=0.25, duration=0.8):
    return {"type": "move", "offset": [0, dy, 0], "duration": duration, "loop": True}


def pop(delay=0):
    return {"type": "pop", "duration": 0.45, "loop": False, "delay": delay}


def spin(duration=6):
    return {"type": "spin", "duration": duration, "degrees": 360, "loop": True}


def box(w, h, ox=0, oy=0):
    c = {"type": "BoxCollider2D", "size": [w, h]}
    if ox or oy:
        c["offset"] = [ox, oy]
    return c


def circle(r):
    return {"type": "CircleCollider2D", "radius": r}


def panel(color="#fff6e6", color2=None, border="#f0d9b5", w=1000, h=1250, y=-0.6):
    kw = {"w": w, "h": h, "r": 60, "color": color}
    if color2:
        kw["color2"] = color2
    kw.update({"border": 6, "borderColor": border})
    return obj("Panel", (0, y), shape("roundrect", **kw), order=-20)


def grip_glow(r=0.75, color="#ffd166"):
    """A soft halo under a draggable object, breathing, so it reads as 'pick me up'."""
    return obj("Glow", (0, 0), shape("circle", d=int(r * 200), color=color + "66"), order=-1,
               comps=[anim("idle", ("idle", [pulse(0.12, 1.4)]))])


def hint_ring(name, pos, d=260, t=12, color="#ff4d6d", active=True):
    return obj(name, pos, shape("ring", d=d, t=t, color=color), order=40, active=active,
               comps=[anim("pulse", ("pulse", [pulse(0.1, 0.9)]))])


def pointer_hand(pos, ch="👇"):
    return obj("Pointer", pos, emoji(ch), scale=0.8, order=41,
               comps=[anim("bob", ("bob", [bob(0.25, 0.7)]))])


def burst(pos, chars=("🎉", "⭐", "✨", "⭐", "🎉"), radius=1.6, order=60, scale=0.9):
    kids = []
    for i, ch in enumerate(chars):
        a = math.pi * (0.15 + 0.7 * i / max(1, len(chars) - 1))
        kids.append(obj(f"Spark{i}", (round(radius * math.cos(a), 2), round(radius * math.sin(a), 2)),
                        emoji(ch), scale=scale, order=order,
                        comps=[anim("in", ("in", [pop(0.06 * i), pulse(0.08, 1.0, 0.5)]))]))
    return kids


def labels(items, font=44, color="#3d3d3d"):
    """World-placed labels: a canvas below the game's own, texts at world points (x100 px)."""
    kids = []
    for name, (x, y), text in items:
        kids.append({"name": name, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "sizeDelta": [200, 70], "anchoredPosition": [x * 100, y * 100]},
            {"type": "Text", "text": text, "fontSize": font, "bold": True, "color": color,
             "alignment": "MiddleCenter"}]})
    return {"name": "Labels", "components": [{"type": "Canvas", "sortingOrder": -10}],
            "children": kids}


def level(name, component, children):
    return {"comment": "Level template: see tools/levels/make_levels.py for the layout.",
            "root": {"name": name, "components": [component], "children": children}}


def write(design, tpl):
    n = number_of(design)
    tpl["root"]["name"] = f"Level_{n}"
    path = os.path.join(OUT, f"level_{n:02d}.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tpl, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- 1: a ton of feathers or a kilo of iron ---------------------------------------------------
def level_01():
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
    iron = obj("Iron", (2.4, -1.6), None, oid="iron", comps=[box(2.2, 1.8, 0, 0.1)], children=[
        obj("Block", (0, -0.2), shape("roundrect", w=190, h=120, r=16, color="#a7b1bc",
                                       color2="#5d6773", border=5, borderColor="#3c434b"), order=2),
        obj("Bolt", (0, 0.55), emoji("🔩"), scale=0.7, order=3)])
    return level("Level_1", {
        "type": "Gameplay_ChooseAnswer", "hint": "@hint", "objectTrue": "@success",
        "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@feathers",
        "listObjectFalse": ["@iron"], "listFalseIcon": ["@ironMark"], "isDrag": False}, [
        panel(),
        obj("Scale", (0, 3.2), emoji("⚖️"), scale=1.5, order=1, comps=[box(1.6, 1.6)]),
        obj("Feathers", (-2.2, -1.2), None, oid="feathers", comps=[box(3.0, 3.4, 0, 0.2)],
            children=[crate] + feathers),
        iron,
        labels([("TonLabel", (-2.2, -2.15), "1 t"), ("KiloLabel", (2.4, -1.8), "1 kg")]),
        obj("IronMark", (2.4, -1.3), emoji("❌"), scale=1.3, order=30, active=False, oid="ironMark"),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring("Ring", (-2.2, -1.0), d=380), pointer_hand((-2.2, 1.6))]),
        obj("Success", (-2.2, -0.6), None, oid="success", active=False, children=burst((0, 0))),
    ])


# ---- 2: the biggest animal goes in the box -----------------------------------------------------
def level_02():
    def animal(name, pos, ch, scale, tag=None, oid=None, glow=0.75):
        return obj(name, pos, emoji(ch), scale=scale, order=20, tag=tag, oid=oid,
                   comps=[box(1.2, 1.1)], children=[grip_glow(glow)])
    return level("Level_2", {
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
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring("Ring", (0.4, -1.2), d=200), pointer_hand((0.4, -0.2)),
            obj("Arrow", (0.2, -2.75), emoji("⬇️"), scale=0.6, order=41,
                comps=[anim("bob", ("bob", [bob(-0.2, 0.7)]))])]),
        obj("Success", (0, -3.6), None, oid="success", active=False,
            children=burst((0, 0), ("💦", "🎉", "🐳", "🎉", "💦"))),
    ])


# ---- 3: the snowman is sad: take the sun away --------------------------------------------------
def level_03():
    def thing(name, pos, ch, scale=1.0):
        return obj(name, pos, emoji(ch), scale=scale, order=20, comps=[box(1.1, 1.1)],
                   children=[grip_glow(0.65)])
    sun = thing("Sun", (0.6, 1.4), "☀️", 1.5)
    sun["tag"] = "Answer_0"
    sun["id"] = "sun"
    sun["children"].append(obj("Rays", (0, 0), shape("ring", d=170, t=8, color="#ffb70388"),
                               order=19, comps=[anim("spin", ("spin", [pulse(0.1, 1.0)]))]))
    return level("Level_3", {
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
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring("Ring", (0.6, 1.4), d=230), pointer_hand((0.6, 2.6)),
            obj("Away", (-2.2, 3.4), emoji("↖️"), scale=0.8, order=41,
                comps=[anim("bob", ("bob", [{"type": "move", "offset": [-0.3, 0.3, 0],
                                             "duration": 0.8, "loop": True}]))])]),
        obj("Success", (0, -1.2), None, oid="success", active=False,
            children=burst((0, 0), ("❄️", "😊", "❄️", "🎉", "❄️"), radius=2.0)),
    ])


# ---- 4: the ladybug on the strawberry -----------------------------------------------------------
def magnifier(pos):
    return obj("Magnifier", pos, emoji("🔍"), scale=1.4, order=50, oid="magnifier",
               comps=[circle(0.6)], children=[grip_glow(0.8, "#8ecae6")])


def level_04():
    flowers = []
    spots = [(-3.3, 3.2, "🌷"), (-1.2, 3.8, "🌼"), (1.4, 3.4, "🌸"), (3.4, 3.9, "🌻"),
             (-2.4, 1.2, "🌺"), (0.2, 1.6, "🌷"), (2.6, 1.1, "🌼"), (-3.6, -1.0, "🌸"),
             (-1.0, -0.6, "🌻"), (0.9, -0.4, "🌺"), (-2.0, -3.0, "🌷"), (0.0, -3.4, "🌼")]
    for i, (x, y, ch) in enumerate(spots):
        flowers.append(obj(f"Flower{i}", (x, y), emoji(ch), scale=1.0, order=2))
    return level("Level_4", {
        "type": "Gameplay_Kinhlup", "hint": "@hint", "objectTrue": "@success",
        "snapSensivity": 0.8, "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@bug"}, [
        panel("#e9f7df", "#fdfbe9", "#c4e3b0"),
        *flowers,
        obj("Strawberry", (2.4, -2.6), emoji("🍓"), scale=1.9, order=3, children=[
            obj("Ladybug", (0.05, -0.12), emoji("🐞"), scale=0.42, order=4, oid="bug",
                color=[1, 1, 1, 0.7])]),
        obj("Leaf", (1.4, -3.5), emoji("🍃"), scale=0.8, order=2),
        magnifier((-3.2, -4.5)),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring("Ring", (2.4, -2.6), d=280), pointer_hand((2.4, -1.2))]),
        obj("Success", (2.4, -2.6), None, oid="success", active=False, children=[
            obj("Found", (0, 0.1), emoji("🐞"), scale=1.2, order=70,
                comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
            + burst((0, 0), ("✨", "💕", "✨"), radius=1.4)),
    ])


# ---- 5: the zebra in disguise --------------------------------------------------------------------
AREA_W, AREA_H = 900, 420


def level_05():
    area_ref = shape("roundrect", w=AREA_W, h=AREA_H, r=0, color="#ffffff")
    horses = []
    for i, (x, below) in enumerate([(-3.0, "🐴"), (0.0, "🦓"), (3.0, "🐴")]):
        horses.append(obj(f"Animal{i}", (x, -0.6), emoji(below), scale=1.45, order=1))
        horses.append(obj(f"Paint{i}", (x, -0.6), emoji("🐴"), scale=1.45, order=2,
                          mask="VisibleOutsideMask"))
    triggers = [(0.0, -0.35), (-0.35, -0.9), (0.35, -0.9)]
    return level("Level_5", {
        "type": "Gameplay_Erase", "hint": "@hint", "objectTrue": "@success",
        "hints": ["@mark0", "@mark1", "@mark2"], "timeTick": 0.1, "timePopupWin": 1.6,
        "penWidth": 38, "pixelPerUnit": 100, "stepCount": 20, "tran_SpriteErase": "@area",
        "spriteMask_SpriteErase": "@area", "sprite_Erase": area_ref,
        "listTranformTriggerWins": ["@t0", "@t1", "@t2"]}, [
        panel("#fff1d6", "#ffe3b3", "#e8c07a"),
        obj("Fence", (0, -2.2), shape("roundrect", w=940, h=36, r=18, color="#b07d4f"), order=0),
        obj("Grass", (0, -3.2), shape("roundrect", w=960, h=180, r=40, color="#9bd770",
                                      color2="#6fb24a"), order=-1),
        *horses,
        obj("Area", (0, -0.6), None, oid="area", comps=[{"type": "SpriteMask"}]),
        *[obj(f"Trigger{i}", p, None, oid=f"t{i}") for i, p in enumerate(triggers)],
        obj("Sponge", (3.4, -4.8), emoji("🧽"), scale=0.9, order=5, comps=[box(1.0, 0.9)],
            children=[grip_glow(0.6, "#ffe066")]),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            hint_ring(f"Mark{i}", p, d=120, t=10, active=False) | {"id": f"mark{i}"}
            for i, p in enumerate(triggers)] + [pointer_hand((0, 1.0))]),
        obj("Success", (0, -0.6), None, oid="success", active=False,
            children=burst((0, 0), ("🎉", "🦓", "⭐", "🎉"), radius=1.7)),
    ])


# ---- 6: three ghosts -----------------------------------------------------------------------------
def level_06():
    targets = [(2.9, 3.9), (-1.9, -0.5), (2.7, -1.4)]
    shows = [obj(f"Ghost{i}", p, emoji("👻"), scale=0.9, order=45, active=False, oid=f"ghost{i}",
                 comps=[anim("in", ("in", [pop(), bob(0.15, 1.0)]))])
             for i, p in enumerate(targets)]
    return level("Level_6", {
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
            hint_ring(f"Mark{i}", p, d=220, active=False) | {"id": f"mark{i}"}
            for i, p in enumerate(targets)]),
        obj("Success", (0, 0.5), None, oid="success", active=False,
            children=burst((0, 0), ("🎉", "👻", "⭐", "👻", "🎉"), radius=2.2)),
    ])


# ---- 7: too fast? miss once ---------------------------------------------------------------------
def level_07():
    zone_x = 2.2
    return level("Level_7", {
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
            comps=[box(9.6, 3.6, 0, 0.5)], children=[
                obj("RedLeft", (-2.4, 0), shape("bar", w=420, h=80, color="#ff8787"), order=2),
                obj("RedRight", (0.4, 0), shape("roundrect", w=300, h=80, r=20, color="#ffc078"),
                    order=2),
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


# ---- 8: around the maze --------------------------------------------------------------------------
BOARD_W, BOARD_H = 900, 1000


def level_08():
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
    return level("Level_8", {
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
            children=[grip_glow(0.7, "#ffe066")]),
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


# The timing bar: the first tap misses on purpose (the marker is far too fast), the marker
# restarts at speed 3 after timeReactive, and the second tap lands in the green zone. The
# replay fixes the random start direction, so the times below are exact.
POWER_SOLUTION = ("# Miss on purpose while it is far too fast, then tap when the slow marker is green.\n"
                  "0.550 press 0 -1.0\n0.650 release\n2.740 press 0 -1.0\n2.840 release\n")


# ---- replay scripts: "<seconds from the level's first frame> <command> [x y]" in world units --
class Script:
    def __init__(self, comment):
        self.lines = [f"# {comment}"]
        self.t = 0.6  # past the input block at the start of a level

    def wait(self, seconds):
        self.t += seconds
        return self

    def tap(self, x, y):
        self.lines.append(f"{self.t:.3f} press {x} {y}")
        self.t += 0.1
        self.lines.append(f"{self.t:.3f} release")
        self.t += 0.3
        return self

    def drag(self, *points, step=1 / 30, per_unit=4):
        x0, y0 = points[0]
        self.lines.append(f"{self.t:.3f} press {x0} {y0}")
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            n = max(2, int(math.hypot(bx - ax, by - ay) * per_unit))
            for i in range(1, n + 1):
                self.t += step
                x, y = ax + (bx - ax) * i / n, ay + (by - ay) * i / n
                self.lines.append(f"{self.t:.3f} move {x:.3f} {y:.3f}")
        self.t += step
        self.lines.append(f"{self.t:.3f} release")
        self.t += 0.3
        return self

    def text(self):
        return "\n".join(self.lines) + "\n"


def scripts():
    out = {}
    out[1] = {"solution": Script("Tap the ton of feathers.").tap(-2.2, -1.2),
              "wrong": Script("The kilo of iron, the scale, then nothing at all.")
              .tap(2.4, -1.6).wait(0.6).tap(0, 3.2).tap(-4.6, -6.4)}
    out[2] = {"solution": Script("The small whale goes in the box.").drag((0.4, -1.2), (0, -4.3)),
              "wrong": Script("The elephant in the box, then the whale only halfway.")
              .drag((-2.4, 1.9), (0, -4.3)).drag((0.4, -1.2), (0.2, -2.6))}
    out[3] = {"solution": Script("Take the sun far away.").drag((0.6, 1.4), (-4.0, 4.6)),
              "wrong": Script("Dress him up, and nudge the sun a little.")
              .drag((-3.2, -4.5), (0, -0.8)).drag((0, -4.7), (0, -2.4))
              .drag((0.6, 1.4), (1.4, 2.6))}
    out[4] = {"solution": Script("The magnifier over the strawberry.")
              .drag((-3.2, -4.5), (2.45, -2.7)),
              "wrong": Script("Over a tulip, then next to the strawberry on the leaf.")
              .drag((-3.2, -4.5), (0.2, 1.6)).drag((-3.2, -4.5), (1.6, -3.5))}
    out[5] = {"solution": Script("Scratch the middle horse all over.")
              .drag((-0.6, -0.35), (0.6, -0.35), (0.4, -0.9), (-0.4, -0.9)),
              "wrong": Script("Scratch the left horse, then only the top of the middle one.")
              .drag((-3.5, -0.6), (-2.5, -0.3)).drag((-0.6, -0.35), (0.6, -0.35))}
    start = (2.2, -4.4)
    out[6] = {"solution": Script("The magnifier over the moon, the window and the tree.")
              .drag(start, (2.9, 3.9)).drag(start, (-1.9, -0.5)).drag(start, (2.7, -1.4)),
              "wrong": Script("Two ghosts and an empty grave.")
              .drag(start, (2.9, 3.9)).drag(start, (-1.9, -0.5)).drag(start, (0.5, -3.8))}
    out[7] = {"solution": POWER_SOLUTION,
              "wrong": Script("One tap far from the green zone, then taps while it is stopped.")
              .tap(0, -1.0).tap(0, -1.0).tap(0, -1.0)}
    out[8] = {"solution": Script("Around the maze: along the bottom, then up the right side.")
              .drag((-3.6, -4.5), (3.6, -4.5), (3.6, 3.5)),
              "wrong": Script("Straight through the maze.").drag((-3.6, -4.5), (3.6, 3.5))}
    out[8]["wrong2"] = Script("A line that does not start at the mouse.").drag((0, -5.2), (3.6, 3.5))
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for n, make in enumerate([level_01, level_02, level_03, level_04, level_05, level_06,
                              level_07, level_08], start=1):
        write(n, make())
    for n, named in scripts().items():
        for kind, script in named.items():
            with open(os.path.join(OUT, f"level_{number_of(n):02d}.{kind}"), "w",
                      encoding="utf-8") as f:
                f.write(script if isinstance(script, str) else script.text())
