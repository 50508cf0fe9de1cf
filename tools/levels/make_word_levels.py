#!/usr/bin/env python3
"""Writes the levels whose trick is in the question line as the player reads it (assets/levels/,
numbered by numbering.py): a word or a sign of the question is itself the piece to drag or to
tap. Run from the repo root: scripts/python tools/levels/make_word_levels.py [--assets DIR] [design ...]

A `question_piece` stands for a piece of the question line: the `QuestionPiece` component puts it
where the layout of the current language draws that piece (its text is `Piece_Level_N` in
assets/text/levels.csv and must occur in `Text_Level_N`), leaves it out of the line and draws it
over the question card wherever it is moved. The replay scripts take the piece where the English
line puts it (`PIECE_AT`); the test tests/puzzles/QuestionPiece_test.cpp plays the pieces in all
ten languages.
"""
from level_kit import (Registry, anim, box, burst, choose, emoji, move_level, obj, pop, pulse,
                       shape, stroke, tap)
from numbering import number_of

designs = Registry("make_word_levels.py")

# Where the English question line puts each level's piece (world units, the 540x960 window the
# replays use); the piece objects move there by themselves, the scripts must know it.
PIECE_AT = {"lost_key": (1.18, 5.56), "hiding_cat": (-3.24, 6.35), "fish_hook": (4.16, 5.96),
            "pop_balloon": (2.27, 5.96)}


def question_piece(design, oid, answer=True):
    """The piece of the question line; no halo, like every draggable of these levels, so nothing
    marks it but the question itself."""
    label = f"{oid}Label"
    return obj("QuestionPiece", PIECE_AT[design], None, oid=oid,
               tag="Answer_0" if answer else None,
               comps=[box(0.9, 0.9), {"type": "QuestionPiece",
                                      "key": f"Piece_Level_{number_of(design)}",
                                      "label": f"@{label}"}],
               children=[{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 5}],
                          "children": [{"name": "Label", "components": [
                              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                               "sizeDelta": [10, 10]},
                              {"type": "Text", "text": "", "fontSize": 58, "bold": True,
                               "wrap": False, "alignment": "MiddleCenter", "id": label}]}]}])


def loose(name, pos, ch, scale=1.2, col=1.1, order=20):
    """A draggable decoy without a halo (none of these levels' draggables has one)."""
    return obj(name, pos, emoji(ch), scale=scale, order=order, comps=[box(col, col)])


def fades():
    """Fades its object out once the puzzle wins (the puzzle's `animator`)."""
    return {"type": "Animator", "enabled": False, "states": [
        {"name": "gone", "motions": [{"type": "fade", "amount": 0, "duration": 0.2,
                                      "loop": False}]}]}


# ---- the key is the word "key" of the question ----------------------------------------------------
@designs.define("lost_key")
def design_lost_key():
    keyhole = (0.75, -1.55)
    kids = [obj("Wall", (0, 0.3), shape("roundrect", w=960, h=900, r=50, color="#ffe3c4",
                                        color2="#f8c99b"), order=-5),
            obj("Porch", (0, -4.6), shape("roundrect", w=960, h=300, r=50, color="#ced4da",
                                          color2="#adb5bd"), order=-4),
            obj("Frame", (0, -0.9), shape("roundrect", w=330, h=520, r=30, color="#f1f3f5",
                                          border=8, borderColor="#868e96"), order=1),
            obj("Door", (0, -0.95), shape("roundrect", w=280, h=480, r=24, color="#b5651d",
                                          color2="#8b4513", border=6, borderColor="#6b3410"),
                order=2, children=[
                    obj("Panel0", (0, 1.1), shape("roundrect", w=200, h=150, r=16,
                                                  color="#00000018"), order=3),
                    obj("Panel1", (0, -0.9), shape("roundrect", w=200, h=170, r=16,
                                                   color="#00000018"), order=3),
                    obj("Knob", (0.75, -0.2), shape("circle", d=40, color="#ffd43b", border=4,
                                                    borderColor="#e67700"), order=4),
                    obj("Plate", (keyhole[0], keyhole[1] + 0.95), shape(
                        "roundrect", w=48, h=90, r=18, color="#fcc419", border=4,
                        borderColor="#e67700"), order=4),
                    obj("Hole", (keyhole[0], keyhole[1] + 0.98), shape("circle", d=18,
                                                                        color="#212529"),
                        order=5),
                    obj("Slot", (keyhole[0], keyhole[1] + 0.86), shape("roundrect", w=8, h=26,
                                                                        r=4, color="#212529"),
                        order=5)]),
            obj("Lamp", (-2.2, 1.2), emoji("🏮"), scale=1.0, order=2),
            obj("Number", (2.2, 1.3), shape("roundrect", w=120, h=80, r=14, color="#ffffff",
                                            border=5, borderColor="#495057"), order=2,
                children=[obj("Bell", (0, 0), emoji("🔔"), scale=0.5, order=3)]),
            obj("Window", (-3.2, -0.6), shape("roundrect", w=180, h=220, r=20, color="#a5d8ff",
                                              color2="#74c0fc", border=8,
                                              borderColor="#ffffff"), order=1),
            # Where keys are kept by everyone: under the pot, the mat, the stone. All empty.
            loose("Pot", (-2.9, -3.4), "🪴", scale=1.5, col=1.3),
            # A doormat that reads as one: woven stripes and a fringe at both ends.
            obj("Mat", (0, -3.75), shape("roundrect", w=340, h=110, r=14, color="#c08a52",
                                          color2="#9c6b3c"),
                order=20, comps=[box(3.6, 1.1)], children=[
                    obj("Edge", (0, 0), shape("roundrect", w=352, h=122, r=18, color="#6f4a2c"),
                        order=19),
                    *[obj(f"Weave{i}", (0, dy), shape("roundrect", w=290, h=10, r=5,
                                                       color="#7a5230"), order=21)
                      for i, dy in enumerate([-0.25, 0.0, 0.25])],
                    *[obj(f"Fringe{i}", (x, 0), shape("roundrect", w=26, h=70, r=6,
                                                       color="#e0b98a"), order=19)
                      for i, x in enumerate([-1.82, 1.82])]]),
            loose("Stone", (3.0, -3.6), "🪨", scale=1.1),
            loose("Mailbox", (3.1, -1.3), "📫", scale=1.2),
            question_piece("lost_key", "key"),
            obj("Target", keyhole, None, oid="target")]
    # Open, the doorway covers the closed door and its leaf stands ajar beside it.
    opened = [obj("Doorway", (0, -0.95), shape("roundrect", w=280, h=480, r=24,
                                                color="#fff3bf", color2="#ffd8a8"), order=8,
                  children=[obj("Home", (0, -0.6), emoji("🛋️"), scale=1.3, order=9),
                            obj("Light", (0, 1.2), emoji("💡"), scale=0.8, order=9)]),
              obj("Leaf", (-1.75, -0.95), shape("roundrect", w=70, h=480, r=12, color="#b5651d",
                                                color2="#8b4513", border=5,
                                                borderColor="#6b3410"), order=9)]
    tpl = move_level("lost_key", "Gameplay_Move", "target", kids, [], (0, 0),
                     opened + burst((0, 0.6), ("🔑", "🎉", "✨", "🎉", "🔑"), radius=2.2),
                     snap=1.0)
    key = PIECE_AT["lost_key"]
    return tpl, stroke([key, (1.0, 2.0), keyhole])[0], [
        ("nothing under the pot", stroke([(-2.9, -3.4), (-1.6, -2.4)])[0]),
        ("nothing under the mat", stroke([(0, -3.75), (0, -2.6)])[0]),
        ("the key dropped on the mat", stroke([key, (0.0, -3.7)])[0])]


# ---- the cat hides in the word "cat" -----------------------------------------------------------------
@designs.define("hiding_cat")
def design_hiding_cat():
    spots = [("sofa", (-2.2, -2.4), "🛋️", 2.2, 2.4), ("box", (2.5, -3.6), "📦", 1.5, 1.5),
             ("basket", (2.6, 0.0), "🧺", 1.4, 1.4), ("curtain", (-2.4, 2.5), None, 2.2, 2.6),
             ("plant", (0.4, 2.9), "🪴", 1.3, 1.3)]
    kids = [obj("Wall", (0, 0.5), shape("roundrect", w=960, h=880, r=50, color="#e7f5ff",
                                        color2="#d0ebff"), order=-5),
            obj("Floor", (0, -4.5), shape("roundrect", w=960, h=300, r=50, color="#e9b98f",
                                          color2="#d9955f"), order=-4),
            obj("Rug", (0.3, -4.4), shape("roundrect", w=520, h=120, r=60, color="#ffa8a8",
                                          border=6, borderColor="#fa5252"), order=-3),
            obj("Window", (-2.4, 2.5), shape("roundrect", w=200, h=230, r=18, color="#a5d8ff",
                                              color2="#fff3bf", border=8,
                                              borderColor="#ffffff"), order=0),
            obj("Bowl", (0.4, -3.5), emoji("🥣"), scale=0.7, order=2),
            obj("Yarn", (-0.7, -4.1), emoji("🧶"), scale=0.7, order=2),
            obj("Mouse", (1.3, -4.3), emoji("🐁"), scale=0.5, order=2),
            obj("Frame", (2.5, 2.6), shape("roundrect", w=150, h=120, r=10, color="#fff9db",
                                           border=8, borderColor="#b07d4f"), order=1,
                children=[obj("Fish", (0, 0), emoji("🐟"), scale=0.6, order=2)])]
    for oid, pos, ch, w, h in spots:
        if ch:
            art = obj("Art", (0, 0), emoji(ch), scale=w * 0.85, order=3)
        else:
            # Drawn curtains over the window, thick enough for a cat to hide behind.
            art = obj("Art", (0, 0), None, children=[
                obj("Left", (-0.75, 0), shape("roundrect", w=80, h=260, r=30, color="#e64980",
                                              color2="#a61e4d"), order=3),
                obj("Right", (0.75, 0), shape("roundrect", w=80, h=260, r=30, color="#e64980",
                                              color2="#a61e4d"), order=3),
                obj("Rail", (0, 1.35), shape("roundrect", w=260, h=16, r=8, color="#862e9c"),
                    order=4)])
        kids.append(obj(oid.capitalize(), pos, None, oid=oid, comps=[box(w, h)],
                        children=[art]))
    kids.append(question_piece("hiding_cat", "cat", answer=False))
    wrongs = [(oid, (pos[0] + w / 2 - 0.3, pos[1] + h / 2 - 0.3)) for oid, pos, _, w, h in spots]
    tpl = choose("hiding_cat", "cat", wrongs, kids, success_at=(0, 2.0),
                 success_chars=("🐱", "🎉", "🐈", "🎉", "🐱"))
    return tpl, tap(*PIECE_AT["hiding_cat"]), [
        ("not behind the sofa", tap(-2.2, -2.4)),
        ("not in the box", tap(2.5, -3.6)),
        ("the word beside the cat", tap(PIECE_AT["hiding_cat"][0] + 1.6,
                                         PIECE_AT["hiding_cat"][1]))]


# ---- the question mark is the hook ---------------------------------------------------------------------
@designs.define("fish_hook")
def design_fish_hook():
    line_end = (1.9, -1.3)
    kids = [obj("Sky", (0, 2.4), shape("roundrect", w=960, h=480, r=50, color="#d0ebff",
                                       color2="#a5d8ff"), order=-5),
            obj("Sun", (-3.3, 3.7), emoji("☀️"), scale=0.9, order=-4),
            obj("Lake", (0, -3.0), shape("roundrect", w=960, h=560, r=50, color="#4dabf7",
                                         color2="#1864ab"), order=-4),
            obj("Pier", (-3.1, -0.35), shape("roundrect", w=360, h=50, r=12, color="#a86b3c",
                                             border=4, borderColor="#6f4a2c"), order=1),
            obj("Post", (-2.3, -1.2), shape("roundrect", w=34, h=180, r=10, color="#8d5f3a"),
                order=0),
            obj("Angler", (-3.1, 0.55), emoji("🐻"), scale=1.5, order=3),
            obj("Hat", (-3.1, 1.35), emoji("👒"), scale=0.8, order=4),
            obj("Rod", (-0.6, 1.45), shape("roundrect", w=540, h=12, r=6, color="#5c3d2e"),
                rot=18, order=2),
            obj("Line", (line_end[0], 0.9), shape("roundrect", w=4, h=430, r=2,
                                                  color="#343a40"), order=2),
            obj("Fish0", (0.5, -2.9), emoji("🐟"), scale=0.9, order=2,
                comps=[anim("swim", ("swim", [{"type": "move", "offset": [0.5, 0.1, 0],
                                               "duration": 1.6, "loop": True}]))]),
            obj("Fish1", (-2.2, -4.3), emoji("🐠"), scale=0.8, order=2,
                comps=[anim("swim", ("swim", [{"type": "move", "offset": [-0.4, 0.1, 0],
                                               "duration": 1.3, "loop": True}]))]),
            obj("Reeds", (4.1, -1.0), emoji("🌾"), scale=1.0, order=3),
            # Bait and junk, but no hook.
            loose("Worm", (-1.0, -0.1), "🪱", scale=0.9, col=0.9),
            loose("Bucket", (-4.0, -1.35), "🪣", scale=1.0),
            loose("Boot", (3.2, -4.4), "👢", scale=1.0),
            question_piece("fish_hook", "hook"),
            obj("Target", line_end, None, oid="target")]
    caught = [obj("Catch", (line_end[0], line_end[1] - 0.7), emoji("🐟"), scale=1.0, rot=80,
                  order=30, comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
    tpl = move_level("fish_hook", "Gameplay_Move", "target", kids, [], (0, 0),
                     caught + burst((line_end[0], 0.2), ("🐟", "🎉", "✨", "🎉", "🐟"),
                                    radius=1.8),
                     snap=0.9)
    hook = PIECE_AT["fish_hook"]
    return tpl, stroke([hook, (2.6, 2.0), line_end])[0], [
        ("a worm is bait, not a hook", stroke([(-1.0, -0.1), line_end])[0]),
        ("the hook thrown into the lake", stroke([hook, (0.0, -3.4)])[0])]


# ---- the exclamation mark is the pin ---------------------------------------------------------------------
@designs.define("pop_balloon")
def design_pop_balloon():
    balloon = (1.3, 1.7)
    kids = [obj("Wall", (0, 0.2), shape("roundrect", w=960, h=960, r=50, color="#fff0f6",
                                        color2="#ffdeeb"), order=-5),
            obj("Floor", (0, -4.7), shape("roundrect", w=960, h=260, r=50, color="#e9b98f",
                                          color2="#d9955f"), order=-4),
            obj("Garland", (0, 4.1), shape("roundrect", w=900, h=14, r=7, color="#f783ac"),
                order=-3, children=[
                    obj(f"Flag{i}", (-4 + i, -0.3), emoji("🔺"), scale=0.45, rot=180, order=-2)
                    for i in range(9)]),
            obj("Balloon", balloon, emoji("🎈"), scale=2.6, order=5, oid="balloon",
                comps=[fades(), anim("float", ("float", [
                    {"type": "move", "offset": [0, 0.15, 0], "duration": 1.4, "loop": True}]))]),
            obj("Ribbon", (balloon[0] + 0.3, -1.7), shape("roundrect", w=6, h=380, r=3,
                                                           color="#868e96"), order=4),
            obj("Weight", (balloon[0] + 0.3, -3.9), emoji("🎁"), scale=0.9, order=6),
            obj("Cake", (-2.7, -3.9), emoji("🎂"), scale=1.4, order=3),
            obj("Kid", (-2.6, -0.6), emoji("🥳"), scale=1.6, order=3),
            # Everything that could be picked up is soft.
            loose("Feather", (3.3, -1.5), "🪶", scale=1.1),
            loose("Teddy", (-0.6, -3.9), "🧸", scale=1.3),
            loose("Sponge", (3.4, -4.2), "🧽", scale=1.0),
            loose("Yarn", (-3.8, 2.4), "🧶", scale=1.0),
            question_piece("pop_balloon", "pin"),
            obj("Target", balloon, None, oid="target")]
    popped = [obj("Bang", balloon, emoji("💥"), scale=2.0, order=30,
                  comps=[anim("in", ("in", [pop(), pulse(0.08, 0.8, 0.5)]))])]
    tpl = move_level("pop_balloon", "Gameplay_Move", "target", kids, [], (0, 0),
                     popped + burst(balloon, ("🎊", "🎉", "✨", "🎉", "🎊"), radius=2.2),
                     snap=1.1, extra={"animator": "@balloon"})
    pin = PIECE_AT["pop_balloon"]
    return tpl, stroke([pin, (1.6, 3.4), balloon])[0], [
        ("a feather does not pop it", stroke([(3.3, -1.5), balloon])[0]),
        ("the teddy does not either", stroke([(-0.6, -3.9), balloon])[0]),
        ("the pin dropped beside it", stroke([pin, (-1.4, -1.8)])[0])]


if __name__ == "__main__":
    designs.main()
