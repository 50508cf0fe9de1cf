"""The building blocks of the level generators (make_levels.py, make_more_levels.py,
make_levels_51.py, make_levels_56.py, make_word_levels.py): art pieces, the layouts of the
mechanics they share (choose, move_level, kinhlup, kinhlup_many, erase_level, draw_level,
power_level), the replay script language, and the writer that puts a design's template and
scripts under its catalogue number (numbering.py).

Replay scripts: "<game seconds from the level's first frame> press|move|release [x y]" in world
units. Every action starts past the input block of a level's first half second; a press is
held 0.05 s; strokes move 0.25 units every 0.05 s."""
import json
import math
import os
import sys

from numbering import DESIGNS, number_of

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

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


def grip_glow(color="#ffd166", parent_scale=1.0):
    """A soft halo under a draggable object, breathing, so it reads as 'pick me up'. One size on
    screen for all (the parent's scale undone), decoys included, so that no halo marks the
    answer."""
    return obj("Glow", (0, 0), shape("circle", d=150, color=color + "66"), order=-1,
               scale=round(1 / parent_scale, 3),
               comps=[anim("idle", ("idle", [pulse(0.12, 1.4)]))])


def hint_ring(name, pos, d=260, t=12, color="#ff4d6d", active=True):
    return obj(name, pos, shape("ring", d=d, t=t, color=color), order=40, active=active,
               comps=[anim("pulse", ("pulse", [pulse(0.1, 0.9)]))])


# The level's art spans x -5..5 and y -5.6..4.7; a nudging hint lights a quarter of it.
ART_X, ART_Y = (-5.0, 5.0), (-5.6, 4.7)
ZONE_OFFSETS = [(1.3, -1.1), (-1.2, 1.2), (1.1, 1.3), (-1.3, -1.2)]


def nudge_zone(name, target, color="#ffe066", active=False):
    """A hint that points the way without solving: a soft glow over a quarter of the scene
    that holds the target off its centre (the offset varies from target to target, and the
    glow stays inside the art), so that the player still has to search it."""
    w, h = (ART_X[1] - ART_X[0]) / 2, (ART_Y[1] - ART_Y[0]) / 2
    first = int(round(abs(target[0] * 7 + target[1] * 13) * 10))
    for k in range(len(ZONE_OFFSETS)):
        ox, oy = ZONE_OFFSETS[(first + k) % len(ZONE_OFFSETS)]
        cx = min(ART_X[1] - w / 2, max(ART_X[0] + w / 2, target[0] + ox))
        cy = min(ART_Y[1] - h / 2, max(ART_Y[0] + h / 2, target[1] + oy))
        # Near the art's edge the glow is pushed back inside; it must not end up centred.
        if math.hypot(cx - target[0], cy - target[1]) >= 1.0:
            break
    return obj(name, (round(cx, 2), round(cy, 2)),
               shape("roundrect", w=int(w * 100) - 20, h=int(h * 100) - 20, r=60,
                     color=color + "33", border=8, borderColor=color + "cc"),
               order=40, active=active, comps=[anim("glow", ("glow", [pulse(0.03, 1.4)]))])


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


def labels(items, font=44, color="#3d3d3d", width=200, name="Labels"):
    """World-placed labels: a canvas below the game's own, texts at world points (x100 px) in
    boxes `width` px wide. An item is (name, point, text) or (name, point, text, key): a key
    from the text tables shows that text in the player's language (text is then the English
    one), shrunk to fit its box."""
    kids = []
    for label, (x, y), text, *key in items:
        comps = [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "sizeDelta": [width, 70], "anchoredPosition": [x * 100, y * 100]},
            {"type": "Text", "text": text, "fontSize": font, "bold": True, "color": color,
             "alignment": "MiddleCenter"}]
        if key:
            comps[1].update({"bestFit": True, "minSize": font // 2})
            comps.append({"type": "LocalizedText", "key": key[0]})
        kids.append({"name": label, "components": comps})
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": -10}],
            "children": kids}



def magnifier(pos):
    """The magnifier; its glass is a mask, so what a level draws with `under_lens` shows only
    through it (and what it draws with `outside_lens` only beside it)."""
    return obj("Magnifier", pos, emoji("🔍"), scale=1.4, order=50, oid="magnifier",
               comps=[circle(0.6)], children=[
                   grip_glow("#8ecae6", 1.4),
                   obj("Glass", (-0.09, 0.09), None, comps=[
                       {"type": "SpriteMask", "sprite": shape("circle", d=66, color="#ffffff")}])])


def under_lens(o):
    o["components"][0]["maskInteraction"] = "VisibleInsideMask"
    return o


def outside_lens(o):
    o["components"][0]["maskInteraction"] = "VisibleOutsideMask"
    return o



# ---- shared pieces ------------------------------------------------------------------------------
def glyph(ch):
    names = {"+": "plus", "=": "equals"}
    return f"sprites/glyphs/{names.get(ch, ch)}.png"


def number(name, text, pos, h=1.0, color="#3d3d3d", order=25, advance=0.62):
    """A row of glyph sprites, centred on pos; h is the glyph height in world units."""
    scale = h / 1.6
    step = advance * h
    x0 = -step * (len(text) - 1) / 2
    kids = [obj(f"G{i}", (round(x0 + i * step, 3), 0), glyph(ch), scale=scale, order=order,
                color=color) for i, ch in enumerate(text)]
    return obj(name, pos, None, children=kids)


def card(name, pos, oid, w=2.2, h=2.0, color="#ffffff", border="#d9c6a5", children=(),
         collider=True):
    """An answer tile: a rounded card with its content; the card's box is what a tap hits."""
    kids = [obj("Card", (0, 0), shape("roundrect", w=int(w * 100), h=int(h * 100), r=36,
                                      color=color, border=6, borderColor=border, shadow=8),
                order=10)] + list(children)
    return obj(name, pos, None, oid=oid, comps=[box(w, h)] if collider else None, children=kids)



def choose(design, right, wrongs, children, success_at, success_chars=None, bg=None,
           on_screen=None):
    """A choose-answer level: `wrongs` is a list of (object id, position of its mark). Its hint
    never rings the answer: a hand points back at the question, where these tricks hide.
    `on_screen` names a part of the screen around the level (LevelNumber, LevelBadge, Question)
    that answers it instead of an object (`right` None). A wrong card wobbles and the owl
    quips; the positions are where the wrong scripts tap."""
    comp = {"type": "Gameplay_ChooseAnswer", "hint": "@hint", "objectTrue": "@success",
            "timeTick": 0.1, "timePopupWin": 1.6}
    if right:
        comp["triggerWin"] = f"@{right}"
    if on_screen:
        comp["answerOnScreen"] = on_screen
    comp.update({"listObjectFalse": [f"@{w}" for w, _ in wrongs], "isDrag": False})
    return level(f"Level_{design}", comp, [
        bg or panel(),
        *children,
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            pointer_hand((0, 4.1), "👆")]),
        obj("Success", success_at, None, oid="success", active=False,
            children=burst((0, 0), success_chars or ("🎉", "⭐", "✨", "⭐", "🎉"))),
    ])


def grid(positions, items, w=2.2, h=1.9, scale=1.15):
    """Answer cards with one emoji or number each; items are (id, emoji or '#digits'). Cards stay
    small, so that a random tap rarely lands on the right one."""
    out = []
    for (x, y), (oid, content) in zip(positions, items):
        if content.startswith("#"):
            inner = number("Number", content[1:], (0, 0), h=1.1)
        else:
            inner = obj("Picture", (0, 0), emoji(content), scale=scale, order=20)
        out.append(card(oid.capitalize(), (x, y), oid, w, h, children=[inner]))
    return out


def move_level(design, kind, answer_target, children, hint_children, success_at, success, snap=1.0,
               bg=None, extra=None, direct=False):
    """A drag level. Only the first levels a player meets (`direct`) show their hint in the
    scene (rings and arrows on the answer); the others leave it to the hint's text."""
    if not direct:
        hint_children = []
    comp = {"type": kind, "hint": "@hint", "objectTrue": "@success", "snapSensivity": snap,
            "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": f"@{answer_target}"}
    comp.update(extra or {})
    return level(f"Level_{design}", comp, [
        bg or panel(),
        *children,
        obj("Hint", (0, 0), None, oid="hint", active=False, children=hint_children),
        obj("Success", success_at, None, oid="success", active=False, children=success),
    ])


def draggable(name, pos, ch, scale=1.2, oid=None, tag=None, glow=0.7, order=20, col=1.1):
    return obj(name, pos, emoji(ch), scale=scale, order=order, oid=oid, tag=tag,
               comps=[box(col, col)], children=[grip_glow(parent_scale=scale)] if glow else None)


def arrow(pos, ch, dx, dy, scale=0.8):
    return obj("Arrow", pos, emoji(ch), scale=scale, order=41,
               comps=[anim("bob", ("bob", [{"type": "move", "offset": [dx, dy, 0],
                                            "duration": 0.8, "loop": True}]))])


# ---- the mechanics' layouts ---------------------------------------------------------------------
def kinhlup(design, target, kids, success, snap=0.7, bg=None, lens=(0, -4.5)):
    """A magnifier level with one hidden target. Its hint rings no answer: a hand points at
    the magnifier, and the hint text says where to look."""
    tpl = level(f"Level_{design}", {
        "type": "Gameplay_Kinhlup", "hint": "@hint", "objectTrue": "@success",
        "snapSensivity": snap, "timeTick": 0.1, "timePopupWin": 1.6, "triggerWin": "@spot"}, [
        bg or panel(),
        *kids,
        obj("Spot", target, None, oid="spot"),
        magnifier(lens),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            pointer_hand((lens[0], lens[1] + 1.3))]),
        obj("Success", target, None, oid="success", active=False, children=success)])
    return tpl


def kinhlup_many(design, targets, kids, success_at, success_chars, bg=None, lens=(0, -4.4)):
    shows = [obj(f"Check{i}", (p[0] + 0.45, p[1] - 0.45), emoji("✅"), scale=0.55, order=45,
                 active=False, oid=f"show{i}", comps=[anim("in", ("in", [pop()]))])
             for i, p in enumerate(targets)]
    return level(f"Level_{design}", {
        "type": "Gameplay_Kinhlup_mutiple", "hint": "@hint", "objectTrue": "@success",
        "hints": [f"@mark{i}" for i in range(len(targets))], "snapSensivity": 0.7,
        "timeTick": 0.2, "timePopupWin": 1.8,
        "triggerWin": [f"@t{i}" for i in range(len(targets))],
        "listObjectsShow": [f"@show{i}" for i in range(len(targets))]}, [
        bg or panel(),
        *kids,
        *[obj(f"Spot{i}", p, None, oid=f"t{i}") for i, p in enumerate(targets)],
        *shows,
        magnifier(lens),
        # The hint lights the part of the scene where the next unfound target hides.
        obj("Hint", (0, 0), None, oid="hint", active=False, children=[
            nudge_zone(f"Mark{i}", p) | {"id": f"mark{i}"} for i, p in enumerate(targets)]),
        obj("Success", success_at, None, oid="success", active=False,
            children=burst((0, 0), success_chars, radius=2.2))])


def erase_level(design, area_pos, area_wh, triggers, kids, success_at, success, bg=None, pen=38,
                hint_order=40, extra=None):
    """A scratch level. Its hint lights the part of the scene where the next unscratched point
    is, never the point itself."""
    w, h = area_wh
    rings = [nudge_zone(f"Mark{i}", p) | {"id": f"mark{i}"} for i, p in enumerate(triggers)]
    for r in rings:
        r["components"][0]["sortingOrder"] = hint_order
    return level(f"Level_{design}", {
        "type": "Gameplay_Erase", "hint": "@hint", "objectTrue": "@success",
        "hints": [f"@mark{i}" for i in range(len(triggers))], "timeTick": 0.1,
        "timePopupWin": 1.6, "penWidth": pen, "pixelPerUnit": 100, "stepCount": 20,
        "tran_SpriteErase": "@area", "spriteMask_SpriteErase": "@area",
        "sprite_Erase": shape("roundrect", w=w, h=h, r=0, color="#ffffff"),
        "listTranformTriggerWins": [f"@t{i}" for i in range(len(triggers))], **(extra or {})}, [
        bg or panel(),
        *kids,
        obj("Area", area_pos, None, oid="area", comps=[{"type": "SpriteMask"}]),
        *[obj(f"Trigger{i}", p, None, oid=f"t{i}") for i, p in enumerate(triggers)],
        obj("Hint", (0, 0), None, oid="hint", active=False, children=rings),
        obj("Success", success_at, None, oid="success", active=False, children=success)])


BOARD_W, BOARD_H = 1000, 1250


def draw_level(design, wins, falses, kids, success_at, success, hint, pen=30, snap=10, bg=None,
               ink="#5c7cfa"):
    return level(f"Level_{design}", {
        "type": "Gameplay_Vetranh", "hint": "@hint", "objectTrue": "@success",
        "objectFalse": "@fail", "timeTick": 0.1, "timePopupWin": 1.6, "Pen_Width": pen,
        "pixelPerUnit": 100, "snapSensitivity": snap, "tranSpriteErase": "@board",
        "spriteDraw": "@board", "spriteErase": shape("roundrect", w=BOARD_W, h=BOARD_H, r=0,
                                                     color="#ffffff"),
        "pencil": "@pencil",
        "listTransTriggerWin": [f"@w{i}" for i in range(len(wins))],
        "listTransTriggerFalse": [f"@f{i}" for i in range(len(falses))]}, [
        bg or panel(),
        *kids,
        obj("Board", (0, -0.6), None, oid="board",
            comps=[{"type": "SpriteRenderer", "sortingOrder": 30, "color": ink},
                   box(BOARD_W / 100, BOARD_H / 100)]),
        *[obj(f"W{i}", p, None, oid=f"w{i}") for i, p in enumerate(wins)],
        *[obj(f"F{i}", p, None, oid=f"f{i}") for i, p in enumerate(falses)],
        obj("Pencil", (0, 0), emoji("✏️"), scale=0.8, order=40, active=False, oid="pencil"),
        obj("Fail", (0, 0.5), emoji("💥"), scale=1.6, order=45, active=False, oid="fail",
            comps=[anim("in", ("in", [pop()]))]),
        obj("Hint", (0, 0), None, oid="hint", active=False, children=hint),
        obj("Success", success_at, None, oid="success", active=False, children=success)])


def power_level(design, speed, zone, start_x, track, kids, face, miss, success_at, success, hint,
                bound=4.1):
    comp = {"type": "GamePlay_Power", "hint": "@hint", "objectTrue": "@success",
            "objectFalse": "@miss", "animator": "@face", "timeTick": 0.1, "timePopupWin": 1.6,
            "maxPosX": bound, "minPosX": -bound, "speed": speed, "point1": "@p1", "point2": "@p2",
            "control": "@marker", "timeReactive": 1.2}
    track["children"] += [obj("P1", (zone[0], 0), None, oid="p1"),
                          obj("P2", (zone[1], 0), None, oid="p2")]
    return level(f"Level_{design}", comp, [
        panel(),
        *kids,
        track,
        face,
        miss,
        obj("Hint", (0, 0), None, oid="hint", active=False, children=hint),
        obj("Success", success_at, None, oid="success", active=False, children=success)])


def face_anim():
    return {"type": "Animator", "states": [
        {"name": "win", "parameter": "isWin", "motions": [pulse(0.15, 0.5)]},
        {"name": "fail", "parameter": "isFail",
         "motions": [{"type": "shake", "amount": 0.25, "duration": 0.6, "loop": False}]}]}


def tap_time(start_x, speed, x):
    """When a marker that starts past the upper bound (so it heads down at once) reaches x."""
    return round((start_x - x) / speed, 2)


# ---- replay scripts -------------------------------------------------------------------------------
def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def tap(x, y, t=0.5):
    return [f"{fmt(t)} press {fmt(x)} {fmt(y)}", f"{fmt(t + 0.05)} release"]


def stroke(points, t=0.5, step=0.25, dt=0.05):
    """Press at the first point, move through the others in small steps, release at the end."""
    lines = [f"{fmt(t)} press {fmt(points[0][0])} {fmt(points[0][1])}"]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        k = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / step))
        for i in range(1, k + 1):
            t += dt
            lines.append(f"{fmt(t)} move {fmt(x0 + (x1 - x0) * i / k)} {fmt(y0 + (y1 - y0) * i / k)}")
    t += dt
    lines.append(f"{fmt(t)} release")
    return lines, t


def strokes(*paths, t=0.5, gap=0.3):
    out = []
    for p in paths:
        lines, t = stroke(p, t)
        out += lines
        t += gap
    return out



# ---- designs and their output -------------------------------------------------------------------
def level(name, component, children):
    return {"comment": "", "root": {"name": name, "components": [component], "children": children}}


class Registry:
    """A generator's designs by name, in the order they are defined."""

    def __init__(self, generator):
        self.generator = generator
        self.designs = {}

    def define(self, name):
        assert name in DESIGNS, f"{name}: add the design to numbering.BY_DIFFICULTY"

        def wrap(fn):
            assert fn.__name__ == f"design_{name}", fn.__name__
            self.designs[name] = fn
            return fn
        return wrap

    def main(self, argv=None):
        """Writes every design (or the ones named) under --assets DIR (default: the repo's)."""
        args = list(sys.argv[1:] if argv is None else argv)
        root = ASSETS
        if "--assets" in args:
            i = args.index("--assets")
            root = args[i + 1]
            del args[i:i + 2]
        out = os.path.join(root, "levels")
        os.makedirs(out, exist_ok=True)
        unknown = set(args) - set(self.designs)
        if unknown:
            sys.exit(f"{self.generator}: no design named {', '.join(sorted(unknown))}")
        for name, make in self.designs.items():
            if args and name not in args:
                continue
            tpl, solution, wrongs = make()
            write_design(out, self.generator, name, tpl, solution, wrongs)
        write_text(os.path.join(out, "designs.json"),
                   json.dumps({d: number_of(d) for d in DESIGNS}, indent=1) + "\n")


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# An emoji's strike is 128 pixels high at 100 pixels a unit: drawn bigger than this, it is made
# at the size it is drawn (`?scale=`), as shapes are, rather than magnified into a blur.
MAGNIFY_AT_MOST = 1.25


def emoji_at_drawn_size(o, scale=(1.0, 1.0)):
    s = o.get("scale", [1, 1, 1])
    scale = (scale[0] * abs(s[0]), scale[1] * abs(s[1]))
    drawn = max(scale)
    for c in o.get("components", []):
        ref = c.get("sprite") if c.get("type") == "SpriteRenderer" else None
        if ref and ref.startswith("emoji:") and drawn > MAGNIFY_AT_MOST:
            assert "size=" not in ref and "scale=" not in ref, f"{o['name']}: {ref}"
            c["sprite"] = ref + ("&" if "?" in ref else "?") + f"scale={fmt(round(drawn, 2))}"
    for child in o.get("children", []):
        emoji_at_drawn_size(child, scale)


def write_design(out, generator, name, tpl, solution, wrongs):
    n = number_of(name)
    emoji_at_drawn_size(tpl["root"])
    tpl["comment"] = (f"Level {n}, design {name}: written by tools/levels/{generator} "
                      f"(design_{name}); edit that and run it again rather than this file.")
    tpl["root"]["name"] = f"Level_{n}"
    base = os.path.join(out, f"level_{n:02d}")
    write_text(base + ".json", json.dumps(tpl, ensure_ascii=False, indent=1) + "\n")
    write_text(base + ".solution",
               f"# Level {n} ({name}): the answer\n" + "\n".join(solution) + "\n")
    for i, (why, lines) in enumerate(wrongs):
        suffix = ".wrong" if i == 0 else f".wrong{i + 1}"
        write_text(base + suffix, f"# Level {n} ({name}): {why}\n" + "\n".join(lines) + "\n")
