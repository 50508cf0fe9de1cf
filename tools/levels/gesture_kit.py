"""Pieces for levels won by the ways to handle a phone beyond one finger (Gameplay_Gesture):
the component and its goals, a fake ad, and the replay script lines of the new commands.

    from gesture_kit import gesture_puzzle, goal, fake_ad, line
    comp = gesture_puzzle([goal("Tap", target="@adClose", show=["@prize"]), goal("Shake")],
                          wrong_targets=["@adBody"], false_icons=["@x1"])
"""
from level_kit import box, emoji, fmt, labels, obj, shape

GESTURES = ("Tap", "DoubleTap", "RapidTaps", "LongPress", "TwoFingerTap", "TwoFingerDrag",
            "Pinch", "Spread", "Shake", "Tilt", "TurnOver", "Wait", "Interface")
# What the screen around a level reports to an Interface goal (its `event`), and its details.
INTERFACE_EVENTS = {
    "sound": ("on", "off"), "music": ("on", "off"), "vibration": ("on", "off"),
    "language": ("en", "vi", "ko", "zh", "ru", "it", "fr", "ja", "es", "de"),
    "settings_open": (), "hint_open": (), "hint_close": (), "hint_text": (),
    "title": (), "loading": (),
}


def goal(gesture, target=None, count=None, seconds=None, distance=None, direction=None,
         angle=None, event=None, detail=None, earlier=False, show=(), hide=()):
    """One step; a field left out takes the gesture's default (see README, Gameplay_Gesture)."""
    assert gesture in GESTURES, gesture
    if gesture == "Interface":
        assert event in INTERFACE_EVENTS, event
        assert detail is None or detail in INTERFACE_EVENTS[event], (event, detail)
    g = {"gesture": gesture}
    for key, value in (("target", target), ("count", count), ("seconds", seconds),
                       ("distance", distance), ("direction", direction), ("angle", angle),
                       ("event", event), ("detail", detail)):
        if value is not None:
            g[key] = list(value) if key == "direction" else value
    if earlier:
        g["earlier"] = True
    if show:
        g["show"] = list(show)
    if hide:
        g["hide"] = list(hide)
    return g


def gesture_puzzle(goals, wrong_targets=(), false_icons=(), tap_window=None, win_after=1.2):
    comp = {"type": "Gameplay_Gesture", "hint": "@hint", "objectTrue": "@success",
            "timePopupWin": win_after, "goals": list(goals)}
    if wrong_targets:
        comp["wrongTargets"] = list(wrong_targets)
        comp["listFalseIcon"] = list(false_icons)
    if tap_window is not None:
        assert tap_window >= 0.3, "a tap window under 0.3 s is unfair"
        comp["tapWindow"] = tap_window
    return comp


def fake_ad(pos=(0, -4.6), w=9.0, h=1.6, picture="🍔", caption="BEST BURGER IN TOWN",
            caption_key=None, prefix="ad"):
    """A banner that looks like an ad inside the level: its body (id `<prefix>Body`), an "AD"
    badge and a close cross (id `<prefix>Close`, its own collider on top), each tappable. With
    caption_key (a key of the text tables) the caption shows in the player's language."""
    body = obj("FakeAd", pos, shape("roundrect", w=int(w * 100), h=int(h * 100), r=18,
                                    color="#ffffff", border=4, borderColor="#c9c9c9", shadow=6),
               order=70, oid=f"{prefix}Body", comps=[box(w, h)], children=[
                   obj("Picture", (-w / 2 + 0.9, 0), emoji(picture), scale=0.8, order=71),
                   obj("Badge", (w / 2 - 1.7, h / 2 - 0.3),
                       shape("roundrect", w=70, h=36, r=8, color="#f2c94c"), order=71),
                   obj("Close", (w / 2 - 0.4, h / 2 - 0.35), emoji("✖️"), scale=0.35, order=72,
                       oid=f"{prefix}Close", comps=[box(1.4, 1.4)]),
               ])
    texts = labels([("AdBadge", (pos[0] + w / 2 - 1.7, pos[1] + h / 2 - 0.3), "AD"),
                    ("AdCaption", (pos[0] + 0.4, pos[1]), caption,
                     *([caption_key] if caption_key else []))],
                   font=30, color="#333333", width=int((w - 2.4) * 100), name="FakeAdTexts")
    return [body, texts]


def line(t, command, *args):
    """One script line: line(0.5, "hold", 1, 2, 1.2) is "0.5 hold 1 2 1.2"."""
    return " ".join([fmt(t), command] + [fmt(a) if isinstance(a, (int, float)) else str(a)
                                         for a in args])
