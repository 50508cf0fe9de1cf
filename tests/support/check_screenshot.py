#!/usr/bin/env python3
"""Checks a window screenshot: a PNG of the 540x960 portrait window that is not blank.
With --portrait any portrait size passes (the browser's canvas follows the phone's screen)."""
import struct
import sys
import zlib


def main(path, any_portrait=False):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        print(f"FAIL: {path} is not a PNG")
        return 1
    w, h = struct.unpack(">II", data[16:24])
    if any_portrait and h <= w:
        print(f"FAIL: screenshot is {w}x{h}, not portrait")
        return 1
    if not any_portrait and (w, h) != (540, 960):
        print(f"FAIL: screenshot is {w}x{h}, expected the 540x960 portrait window")
        return 1
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    # Distinct byte quadruples in a sample: a blank frame has one or two.
    stride = len(raw) // h
    bpp = 3 if data[25] == 2 else 4
    colours = {raw[y * stride + 1 + x * bpp:y * stride + 1 + (x + 1) * bpp]
               for y in range(0, h, 7) for x in range(0, w, 7)}
    if len(colours) < 20:
        print(f"FAIL: screenshot looks blank ({len(colours)} colours)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[-1], "--portrait" in sys.argv[1:-1]))
