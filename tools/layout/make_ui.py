#!/usr/bin/env python3
"""Writes the loading scene, the gameplay scene and the popup templates (assets/).

The layouts are code so that sizes and colours stay consistent; run it after a change and
commit the JSON it writes. Reference screen: 1080x1920 portrait. The level catalogue of the
loading scene lists the templates found under assets/levels/, so run the level generators
first. `--assets DIR` writes into another assets folder (the drift test uses a scratch copy).
"""
import json
import math
import os
import re
import struct
import sys
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

PURPLE = "#6C5CE7"
PURPLE_DARK = "#4B3FC4"
YELLOW = "#FFC93C"
INK = "#2D2A3E"
WHITE = "#FFFFFF"
# The least a control takes on the screen, in reference pixels: 48 CSS px on a phone 360 px
# wide (a third of a reference pixel each), over the 44 that touch guidelines ask for.
TOUCH = 144


def shape(kind, w, h, color, **extra):
    parts = [f"w={w}", f"h={h}"] if kind != "circle" else [f"d={w}"]
    parts.append(f"color={color}")
    for k, v in extra.items():
        parts.append(f"{k}={v}")
    return f"shape:{kind}?" + "&".join(parts)


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), stretch=False, pivot=None, area=None):
    if stretch:
        r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    else:
        r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
             "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    # On a screen taller or wider than 9:16 the canvas reaches every edge: "PlayArea" keeps a
    # rect with the world, "SafeColumn" takes the play area's width and the safe area's height.
    if area:
        r["screenArea"] = area
    return r


def obj(name, comps=(), children=(), active=True, oid=None, **rect_args):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    o["components"] = [rect(**rect_args)] + list(comps)
    if children:
        o["children"] = list(children)
    return o


def image(sprite, color=None, raycast=False, cid=None, fill=None):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    if cid:
        c["id"] = cid
    if fill is not None:
        c["fillAmount"] = fill
    return c


def text(value, size=48, color=INK, bold=False, align="MiddleCenter", cid=None, best_fit=False,
         min_size=24):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": bold,
         "alignment": align}
    if best_fit:
        c["bestFit"] = True
        c["minSize"] = min_size
    if cid:
        c["id"] = cid
    return c


def label(key, size=48, color=INK, bold=False, **kw):
    """A text that shows `key` in the current language."""
    return [text(key, size, color, bold, **kw), {"type": "LocalizedText", "key": key}]


def button(target, method, argument=None):
    call = {"target": target, "method": method}
    if argument is not None:
        call["argument"] = argument
    return {"type": "Button", "onClick": [call]}


def emoji(ch, px):
    return f"emoji:{ch}?size={px}"


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def camera(backdrop=None):
    cam = {"type": "Camera"}
    if backdrop:
        cam["backdrop"] = backdrop
    return {"name": "Main Camera", "position": [0, 0, -10], "components": [cam]}


# ---------------------------------------------------------------- loading scene
def loading_scene(levels):
    game = {
        "name": "GameManager",
        "components": [
            {"type": "GameManager", "levels": levels,
             "popupSetting": "templates/popups/Popup_Setting.json",
             "popupHint": "templates/popups/Popup_Hint.json",
             "popup_Endgame": "templates/popups/Popup_Endgame.json",
             "popup_Language": "templates/popups/Popup_Language.json",
             "soundManager": "@music", "levelCheating": -1, "isBuildMarketing": False,
             "levelShowInVietNam": 30},
            {"type": "DataManager", "timeHandActive": 20, "gameSave": {"isNew": True}},
        ],
        "children": [
            {"name": "Music", "id": "musicObj", "components": [
                {"type": "AudioSource", "loop": True},
                {"type": "SoundManager", "id": "music",
                 "music": {"audio": "sounds/music.ogg", "volume": 0.5},
                 "soundClick": "@click", "soundWrong": "@wrong", "audioSource": "@musicObj"}]},
            {"name": "Click", "components": [
                {"type": "AudioSource"},
                {"type": "SoundObjects", "id": "click",
                 "listSoundDatas": [{"audio": "sounds/click.wav", "volume": 1}]}]},
            {"name": "Wrong", "components": [
                {"type": "AudioSource"},
                {"type": "SoundObjects", "id": "wrong",
                 "listSoundDatas": [{"audio": WRONG_SOUND, "volume": 0.8}]}]},
        ],
    }
    ui = {
        "name": "Canvas",
        "components": [{"type": "Canvas"}],
        "children": [
            obj("Background", [image(shape("gradient", 1080, 1920, "#7B6CF6", color2="#B388FF"))],
                stretch=True),
            obj("Glow", [image(shape("circle", 900, 900, "#FFFFFF22"))], anchor=(0.5, 0.62),
                size=(900, 900), area="PlayArea"),
            obj("Mascot", [image(emoji("🤔", 200), raycast=False)], anchor=(0.5, 0.64),
                size=(300, 282), area="PlayArea"),
            obj("Title", [text("Quibble", 170, WHITE, True)], anchor=(0.5, 0.455),
                size=(1000, 220), area="PlayArea", oid="title"),
            obj("Tagline", label("UI_Tagline", 48, "#F3EEFF", best_fit=True), anchor=(0.5, 0.365),
                size=(900, 90), area="PlayArea"),
            obj("BarBack", [image(shape("bar", 720, 56, "#FFFFFF40"))], anchor=(0.5, 0.2),
                size=(720, 56), area="PlayArea"),
            obj("BarFill", [image(shape("bar", 720, 56, YELLOW), cid="bar", fill=0.1)],
                anchor=(0.5, 0.2), size=(720, 56), area="PlayArea"),
            obj("LoadingText", label("UI_Loading", 40, WHITE), anchor=(0.5, 0.16),
                size=(700, 70), area="PlayArea"),
        ],
    }
    return {"objects": [
        camera(),
        game,
        {"name": "MaxManager", "components": [{"type": "MaxManager"}]},
        {"name": "OstrelLogger", "components": [
            {"type": "OstrelLogger"},
            {"type": "ServerLogger", "serverAddress": "http://127.0.0.1:3000/socket.io/",
             "appId": 1},
            {"type": "AdjustLogger"},
            {"type": "FirebaseLogger"}]},
        ui,
        # The bar fills, and the level waits behind it, for 1.5 s: long enough to read as a
        # loading screen, short enough for the level to be in within 3 s of a tap on the icon.
        {"name": "LoadingScene", "components": [
            {"type": "LoadingScene", "progressBar": "@bar", "title": "@title",
             "loadTime": 1.5}]},
    ]}


# ---------------------------------------------------------------- gameplay scene
def hint_button(name, oid, ad):
    badge = (obj("AdBadge", [image(shape("circle", 84, 84, "#FF6B6B", border=5,
                                         borderColor="#FFFFFF"))],
                 [obj("Icon", [image(emoji("🎬", 44))], size=(50, 47))],
                 anchor=(1, 1), size=(84, 84), pos=(-14, -14))
             if ad else
             obj("FreeTag", [image(shape("roundrect", 150, 56, "#2ECC71", r=28))],
                 [obj("Text", label("UI_Free", 30, WHITE, True, best_fit=True, min_size=16),
                      size=(140, 50))],
                 anchor=(1, 1), size=(150, 56), pos=(-40, -6)))
    return obj(name, [image(shape("roundrect", 420, 150, YELLOW, r=75, shadow=10,
                                  color2="#FFB300"), raycast=True),
                      button("@scene", "BtnHint")],
               [obj("Bulb", [image(emoji("💡", 80))], anchor=(0, 0.5), size=(90, 85),
                    pos=(85, 4)),
                obj("Label", label("UI_Hint", 56, INK, True, best_fit=True),
                    anchor=(0.5, 0.5), size=(230, 90), pos=(40, 0)),
                badge],
               oid=oid, active=not ad, anchor=(0.5, 0), size=(420, 150), pos=(0, 300),
               area="SafeColumn")


def hand(name, oid):
    return obj(name, [image(emoji("👆", 128))], active=False, oid=oid, anchor=(0.5, 0),
               size=(140, 132), pos=(130, 250), area="SafeColumn")


def gameplay_scene():
    ui = {
        "name": "Canvas",
        "components": [{"type": "Canvas", "sortingOrder": 0, "id": "formCanvas"}],
        "children": [
            obj("TopBar", [image(shape("roundrect", 1020, 190, WHITE, r=60, shadow=10))],
                [obj("LevelBadge", [image(shape("roundrect", 260, 130, PURPLE, r=44,
                                                color2=PURPLE_DARK))],
                     [obj("LevelLabel", label("UI_Level", 30, "#E6E1FF", True), anchor=(0.5, 1),
                          size=(240, 44), pos=(0, -30)),
                      obj("LevelText", [text("1", 64, WHITE, True, cid="levelText")],
                          anchor=(0.5, 0), size=(240, 80), pos=(0, 46))],
                     anchor=(0, 0.5), size=(260, 130), pos=(170, 0)),
                 obj("Brand", [text("Quibble", 56, PURPLE, True)], anchor=(0.5, 0.5),
                     size=(400, 100), pos=(30, 0)),
                 obj("BtnSetting", [image(shape("circle", TOUCH, TOUCH, "#F1EEFF"), raycast=True),
                                    button("@scene", "BtnSetting")],
                     [obj("Gear", [image(emoji("⚙️", 80))], size=(86, 81))],
                     anchor=(1, 0.5), size=(TOUCH, TOUCH), pos=(-110, 0))],
                anchor=(0.5, 1), size=(1020, 190), pos=(0, -125), area="SafeColumn"),
            obj("QuestionPanel", [image(shape("roundrect", 1000, 230, WHITE, r=50, shadow=10))],
                [obj("Question", [text("", 58, INK, True, cid="question", best_fit=True,
                                       min_size=28)], size=(920, 200))],
                anchor=(0.5, 1), size=(1000, 230), pos=(0, -365), area="PlayArea"),
            obj("BtnPre", [image(shape("circle", 150, 150, PURPLE, color2=PURPLE_DARK),
                                 raycast=True), button("@scene", "PreLevel")],
                [obj("Arrow", [image(emoji("⬅️", 80))], size=(86, 81))],
                oid="btnPre", active=False, anchor=(0, 0), size=(150, 150), pos=(140, 300), area="SafeColumn"),
            obj("BtnNext", [image(shape("circle", 150, 150, PURPLE, color2=PURPLE_DARK),
                                  raycast=True), button("@scene", "NextLevel")],
                [obj("Arrow", [image(emoji("➡️", 80))], size=(86, 81))],
                oid="btnNext", active=False, anchor=(1, 0), size=(150, 150), pos=(-140, 300), area="SafeColumn"),
            hint_button("BtnHintFree", "hintFree", ad=False),
            hint_button("BtnHintAds", "hintAds", ad=True),
            hand("HandFree", "handFree"),
            hand("HandAds", "handAds"),
            # Said for a moment when the hint button finds no rewarded ad ready.
            obj("NoVideoNotice", [image(shape("roundrect", 900, 120, "#2D2A3EE6", r=60))],
                [obj("Text", label("UI_NoVideo", 40, WHITE, True, best_fit=True, min_size=20),
                     size=(840, 100))],
                oid="noVideo", active=False, anchor=(0.5, 0), size=(900, 120), pos=(0, 470), area="SafeColumn"),
            obj("BannerSpace", [], anchor=(0.5, 0), size=(1080, 170), pos=(0, 85), area="SafeColumn"),
        ],
    }
    popups = {"name": "PopupCanvas", "components": [{"type": "Canvas", "sortingOrder": 10,
                                                     "id": "popupCanvas"}]}
    # Above the level's art, below the popups.
    quips = {"name": "QuipCanvas", "components": [{"type": "Canvas", "sortingOrder": 5}],
             "children": [
                 # Hoo the owl, under the question, says a quip for a moment after a wrong move.
                 obj("WrongQuip", [], [
                     obj("Owl", [image(emoji("🦉", 128))], anchor=(0, 0.5), size=(136, 128),
                         pos=(80, 0)),
                     # A pill of a box and two round caps: each of them drawn whole.
                     obj("Bubble", [], [
                         obj("Middle", [image(shape("roundrect", 662, 118, WHITE))],
                             size=(662, 118)),
                         *[obj(name, [image(shape("circle", 118, 118, WHITE))], size=(118, 118),
                               pos=(x, 0)) for name, x in (("LeftCap", -331), ("RightCap", 331))],
                         obj("Text", [text("", 44, PURPLE, True, cid="wrongQuipText", best_fit=True,
                                            min_size=22),
                                       {"type": "LocalizedText", "key": "Quip_Wrong_0",
                                        "id": "wrongQuipKey"}], size=(720, 100))],
                         anchor=(1, 0.5), size=(780, 118), pos=(-390, 0))],
                     oid="wrongQuip", active=False, anchor=(0.5, 1), size=(960, 130), pos=(0, -560),
                     area="PlayArea")
             ]}
    blocker = {"name": "BlockerCanvas", "components": [{"type": "Canvas", "sortingOrder": 100}],
               "children": [obj("BlockInput", [image(None, color=[1, 1, 1, 0], raycast=True)],
                                oid="blocker", active=False, stretch=True)]}
    # The backdrop is the camera's, so that it reaches every edge of a tall or wide screen.
    backdrop = shape("gradient", 1080, 1920, "#EAF4FF", color2="#FCE4FF")
    scene = {"name": "GameScene", "components": [{
        "type": "GameSceneManager", "id": "scene", "gameplay": None, "blockInput": "@blocker",
        "questionText": "@question", "formCanvas": "@formCanvas", "popupCanvas": "@popupCanvas",
        "loadingCanvas": None, "levelText": "@levelText", "buttonHintFree": "@hintFree",
        "buttonHintAds": "@hintAds", "buttonPre": "@btnPre", "buttonNext": "@btnNext",
        "hand": "@handFree", "handFree": "@handFree", "handAds": "@handAds",
        "noVideoNotice": "@noVideo", "wrongQuip": "@wrongQuip",
        "wrongQuipText": "@wrongQuipKey"}]}
    return {"objects": [camera(backdrop), scene, ui, quips, popups, blocker]}


# ---------------------------------------------------------------- popups
def popup_root(name, comp, panel_children, panel_size=(900, 900)):
    comp = dict(comp)
    comp["backGround"] = "@fade"
    return {"root": {
        "name": name,
        "components": [rect(stretch=True), {"type": "CanvasGroup", "id": "fade"}, comp],
        "children": [
            obj("Backdrop", [image(None, color=[0.08, 0.06, 0.18, 0.62], raycast=True)],
                stretch=True),
            obj("Panel", [image(shape("roundrect", panel_size[0], panel_size[1], WHITE, r=70,
                                      shadow=6), raycast=True)],
                panel_children, size=panel_size, oid="panel"),
        ]}}


def close_button(target):
    # A 110 px disc drawn over the panel's corner, a TOUCH square taken around it.
    return obj("BtnClose", [image(None, color=[1, 1, 1, 0], raycast=True),
                            button(target, "Close")],
               [obj("Disc", [image(shape("circle", 110, 110, "#FF6B6B", border=6,
                                         borderColor=WHITE))], size=(110, 110)),
                {"name": "Cross1", "rotation": 45, "components": [
                   rect(size=(60, 14)), image(shape("bar", 60, 14, WHITE))]},
                {"name": "Cross2", "rotation": -45, "components": [
                   rect(size=(60, 14)), image(shape("bar", 60, 14, WHITE))]}],
               anchor=(1, 1), size=(TOUCH, TOUCH), pos=(-20, -20))


def big_button(name, key, target, method, color=PURPLE, color2=PURPLE_DARK, y=110, w=560):
    return obj(name, [image(shape("roundrect", w, 140, color, r=70, color2=color2, shadow=8),
                            raycast=True), button(target, method)],
               [obj("Label", label(key, 54, WHITE, True, best_fit=True), size=(w - 60, 100))],
               anchor=(0.5, 0), size=(w, 140), pos=(0, y))


def popup_endgame():
    children = [
        obj("Burst", [image(shape("circle", 300, 300, "#FFF4CC"))], anchor=(0.5, 1),
            size=(300, 300), pos=(0, -40)),
        obj("Trophy", [image(emoji("🎉", 160))], anchor=(0.5, 1), size=(200, 188), pos=(0, -90)),
        obj("Title", label("UI_WinTitle", 84, PURPLE, True, best_fit=True), anchor=(0.5, 1),
            size=(800, 120), pos=(0, -290)),
        obj("WinText", [text("", 50, INK, cid="winText", best_fit=True)], anchor=(0.5, 1),
            size=(780, 220), pos=(0, -465)),
        big_button("BtnNextLevel", "UI_Next", "@popup", "BtnNextLevel", "#2ECC71", "#1FA85A"),
    ]
    return popup_root("Popup_Endgame", {"type": "Popup_Endgame", "id": "popup",
                                        "endGameText": "@winText"}, children, (900, 820))


def popup_hint():
    children = [
        obj("Bulb", [image(emoji("💡", 150))], anchor=(0.5, 1), size=(180, 170), pos=(0, -100)),
        obj("Title", label("UI_HintTitle", 70, PURPLE, True, best_fit=True), anchor=(0.5, 1),
            size=(780, 110), pos=(0, -250)),
        obj("HintText", [text("", 50, INK, cid="hintText", best_fit=True)], anchor=(0.5, 1),
            size=(780, 300), pos=(0, -470)),
        big_button("BtnOk", "UI_Close", "@popup", "Close", y=90, w=420),
        close_button("@popup"),
    ]
    return popup_root("Popup_Hint", {"type": "Popup_Hint", "id": "popup", "textHint": "@hintText"},
                      children, (900, 860))


# The switch is one picture per state, knob included, since a switch only swaps its sprite.
SWITCH_ON = "sprites/ui/switch_on.png"
SWITCH_OFF = "sprites/ui/switch_off.png"


def write_png(path, w, h, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives straight-alpha (r, g, b, a) in 0..1."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(round(min(max(c, 0.0), 1.0) * 255) for c in pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


WRONG_SOUND = "sounds/wrong.wav"


def write_wrong_sound(path, rate=22050):
    """A soft falling two-note buzz (0.26 s, 16-bit mono) for a wrong move."""
    frames = bytearray()
    notes = [(311.1, 0.11), (233.1, 0.15)]  # E flat, then B flat below
    for freq, seconds in notes:
        n = int(rate * seconds)
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (0.004 * rate)) * (1 - i / n) ** 1.5
            # A square-ish tone from three odd harmonics: buzzy, not harsh.
            v = sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 3, 5))
            frames += struct.pack("<h", int(9000 * env * v))
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def over(top, bottom):
    """Straight-alpha 'over'."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * ta + bottom[i] * ba * (1 - ta)) / a for i in range(3)) + (a,)


def write_switch(path, on, scale=2):
    w, h = 170 * scale, 90 * scale
    r = h / 2
    track = hex_colour("#2ECC71" if on else "#C8C6D6")
    knob_r = 35 * scale
    kx = w - r if on else r

    def pixel(x, y):
        # Distances to the capsule's centre line and to the knob give smooth edges.
        cx = min(max(x, r), w - r)
        track_a = min(max(r - math.hypot(x - cx, y - r) + 0.5, 0), 1)
        shadow_d = math.hypot(x - kx, y - r - 2 * scale) - knob_r
        shadow_a = 0.22 * min(max(1 - shadow_d / (4 * scale), 0), 1)
        knob_a = min(max(knob_r - math.hypot(x - kx, y - r) + 0.5, 0), 1)
        c = over((0, 0, 0, shadow_a * track_a), track + (track_a,))
        return over((1, 1, 1, knob_a), c)

    write_png(path, w, h, pixel)


def setting_row(name, key, on_icon, off_icon, method, y, oid):
    return obj(name, [image(shape("roundrect", 780, 150, "#F4F2FF", r=40), raycast=True),
                      button("@popup", method),
                      {"type": "ButtonSettings", "id": oid, "button": None,
                       "icon": f"@{oid}Icon", "imageButton": f"@{oid}Switch",
                       "onIcon": emoji(on_icon, 72), "offIcon": emoji(off_icon, 72)}],
               [obj("Icon", [image(emoji(on_icon, 72), cid=f"{oid}Icon")], anchor=(0, 0.5),
                    size=(80, 76), pos=(80, 0)),
                obj("Label", label(key, 48, INK, True, align="MiddleLeft", best_fit=True),
                    anchor=(0, 0.5), size=(360, 90), pos=(330, 0)),
                obj("Switch", [image(SWITCH_ON, cid=f"{oid}Switch")],
                    anchor=(1, 0.5), size=(170, 90), pos=(-110, 0))],
               anchor=(0.5, 1), size=(780, 150), pos=(0, y))


def popup_setting():
    children = [
        obj("Title", label("UI_Settings", 76, PURPLE, True, best_fit=True), anchor=(0.5, 1),
            size=(700, 120), pos=(0, -100)),
        setting_row("RowSound", "UI_Sound", "🔊", "🔇", "BtnSound", -260, "sound"),
        setting_row("RowMusic", "UI_Music", "🎵", "🔕", "BtnMusic", -430, "music"),
        setting_row("RowVibrate", "UI_Vibration", "📳", "📴", "BtnVibrate", -600, "vibrate"),
        obj("BtnLanguage", [image(shape("roundrect", 780, 150, PURPLE, r=40, color2=PURPLE_DARK),
                                  raycast=True), button("@popup", "BtnLanguage")],
            [obj("Globe", [image(emoji("🌐", 72))], anchor=(0, 0.5), size=(80, 76), pos=(80, 0)),
             obj("Label", label("UI_Language", 48, WHITE, True, best_fit=True),
                 size=(500, 90), pos=(30, 0))],
            anchor=(0.5, 1), size=(780, 150), pos=(0, -800)),
        close_button("@popup"),
    ]
    comp = {"type": "Popup_Setting", "id": "popup", "btnSound": "@sound", "btnMusic": "@music",
            "btnVibrate": "@vibrate", "on": SWITCH_ON, "off": SWITCH_OFF}
    return popup_root("Popup_Setting", comp, children, (900, 1060))


LANGUAGES = ["English", "Tiếng Việt", "한국어", "中文", "Русский", "Italiano", "Français", "日本語",
             "Español", "Deutsch"]
FLAGS = ["🇬🇧", "🇻🇳", "🇰🇷", "🇨🇳", "🇷🇺", "🇮🇹", "🇫🇷", "🇯🇵", "🇪🇸", "🇩🇪"]
LANG_NOR = shape("roundrect", 380, TOUCH, "#F1F0F7", r=36)
LANG_CUR = shape("roundrect", 380, TOUCH, YELLOW, r=36, border=6, borderColor="#FF9F1C")


def popup_language():
    children = [obj("Title", label("UI_ChooseLanguage", 64, PURPLE, True, best_fit=True),
                    anchor=(0.5, 1), size=(760, 110), pos=(0, -90))]
    for i, name in enumerate(LANGUAGES):
        col, row = i % 2, i // 2
        children.append(obj(
            f"Lang{i}", [image(LANG_NOR, raycast=True, cid=f"lang{i}"),
                         button("@popup", "SetLanguage", i)],
            [obj("Flag", [image(emoji(FLAGS[i], 56))], anchor=(0, 0.5), size=(60, 56),
                 pos=(60, 0)),
             obj("Name", [{**text(name, 40, INK, True, align="MiddleLeft", best_fit=True,
                                  min_size=20), "fontLanguage": i}],
                 anchor=(0, 0.5), size=(260, 90), pos=(230, 0))],
            anchor=(0.5, 1), size=(380, TOUCH), pos=(-200 + 400 * col, -260 - 160 * row)))
    children.append(close_button("@popup"))
    comp = {"type": "Popup_Language", "id": "popup",
            "imgButtons": [f"@lang{i}" for i in range(10)], "number": list(range(10)),
            "imageCurr": LANG_CUR, "imageNor": LANG_NOR}
    return popup_root("Popup_Language", comp, children, (900, 1060))


def main():
    global ROOT
    if sys.argv[1:2] == ["--assets"] and len(sys.argv) == 3:
        ROOT = sys.argv[2]
    elif len(sys.argv) > 1:
        sys.exit("usage: make_ui.py [--assets DIR]")
    # The catalogue: every level template.
    levels = []
    level_dir = os.path.join(ROOT, "levels")
    if os.path.isdir(level_dir):
        for name in sorted(os.listdir(level_dir)):
            m = re.fullmatch(r"level_(\d+)\.json", name)
            if m:
                levels.append({"level": int(m.group(1)), "prefabs": f"levels/{name}"})
    # A level's number is its catalogue position (tools/levels/numbering.py).
    levels.sort(key=lambda e: e["level"])
    write("scenes/LoadingScene.json", loading_scene(levels))
    write("scenes/GameplayScene.json", gameplay_scene())
    write("templates/popups/Popup_Endgame.json", popup_endgame())
    write("templates/popups/Popup_Hint.json", popup_hint())
    write_wrong_sound(WRONG_SOUND)
    write_switch(SWITCH_ON, True)
    write_switch(SWITCH_OFF, False)
    write("templates/popups/Popup_Setting.json", popup_setting())
    write("templates/popups/Popup_Language.json", popup_language())


if __name__ == "__main__":
    sys.exit(main())
