#!/usr/bin/env python3
"""Draws the number and sign glyphs that the levels put in their scenes (white, so a sprite
renderer's colour tints them). Needs python3-pil (scripts/setup installs it); run from the repo
root: scripts/python tools/levels/make_glyphs.py [--assets DIR]"""
import os
import sys
from PIL import Image, ImageDraw, ImageFont

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
FONT = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
GLYPHS = {str(d): str(d) for d in range(10)}
GLYPHS.update({"plus": "+", "equals": "="})
HEIGHT = 160  # the canvas height in pixels: 1.6 world units at 100 pixels per unit

def main():
    assets = sys.argv[2] if sys.argv[1:2] == ["--assets"] and len(sys.argv) == 3 else ASSETS
    out = os.path.join(assets, "sprites", "glyphs")
    os.makedirs(out, exist_ok=True)
    font = ImageFont.truetype(FONT, 150)
    for name, ch in GLYPHS.items():
        left, top, right, bottom = font.getbbox("0")
        width = max(font.getbbox(ch)[2] - font.getbbox(ch)[0], right - left) + 16
        img = Image.new("RGBA", (width, HEIGHT), (0, 0, 0, 0))
        draw = ImageDraw.Draw(img)
        bx0, by0, bx1, by1 = font.getbbox(ch)
        # Digits sit on a common baseline; the signs are centred on the digit height.
        x = (width - (bx1 - bx0)) / 2 - bx0
        y = (HEIGHT - (bottom - top)) / 2 - top
        if not ch.isdigit():
            y = (HEIGHT - (by1 - by0)) / 2 - by0
        draw.text((x, y), ch, font=font, fill=(255, 255, 255, 255))
        img.save(os.path.join(out, f"{name}.png"), optimize=True)

if __name__ == "__main__":
    main()
