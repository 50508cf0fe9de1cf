#!/usr/bin/env python3
"""Draws the web app's icons from the loading screen's own art: its purple gradient, its glow
and its thinking-face mascot (Noto Color Emoji, as the game draws it).

Usage: make_icons.py OUT_DIR. Writes icon-192.png, icon-512.png, icon-maskable-512.png (the
mascot inside the maskable safe zone, the gradient to the edges) and apple-touch-icon.png (180,
opaque: iOS puts its own corners on it).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

TOP, BOTTOM = (0x7B, 0x6C, 0xF6), (0xB3, 0x88, 0xFF)  # make_ui.py's loading backdrop
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
MASCOT = "\U0001F914"


def gradient(size):
    img = Image.new("RGBA", (size, size))
    px = img.load()
    for y in range(size):
        t = y / max(1, size - 1)
        row = tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) + (255,)
        for x in range(size):
            px[x, y] = row
    return img


def mascot():
    # The colour emoji has one bitmap strike (109 px): draw it there, scale after.
    font = ImageFont.truetype(EMOJI_FONT, 109)
    img = Image.new("RGBA", (136, 128), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((0, 0), MASCOT, font=font, embedded_color=True)
    return img.crop(img.getbbox())


def icon(size, share, rounded):
    """The mascot takes `share` of the side, on the glow, on the gradient."""
    img = gradient(size)
    glow = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    r = size * share * 0.62
    c = size / 2
    ImageDraw.Draw(glow).ellipse((c - r, c - r, c + r, c + r), fill=(255, 255, 255, 0x22))
    img = Image.alpha_composite(img, glow)
    face = mascot()
    side = round(size * share)
    face = face.resize((side, round(side * face.height / face.width)), Image.LANCZOS)
    img.alpha_composite(face, (round(c - face.width / 2), round(c - face.height / 2)))
    if rounded:
        mask = Image.new("L", (size, size), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, size - 1, size - 1), radius=size // 5,
                                               fill=255)
        img.putalpha(mask)
    return img


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    icon(192, 0.62, True).save(os.path.join(out, "icon-192.png"), optimize=True)
    icon(512, 0.62, True).save(os.path.join(out, "icon-512.png"), optimize=True)
    # Launchers cut maskable icons to any shape inside the middle 80%.
    icon(512, 0.5, False).save(os.path.join(out, "icon-maskable-512.png"), optimize=True)
    icon(180, 0.62, False).convert("RGB").save(os.path.join(out, "apple-touch-icon.png"),
                                               optimize=True)


if __name__ == "__main__":
    main()
