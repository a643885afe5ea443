#!/usr/bin/env python3
"""Draws the application icon: a grey ribbed bar lying from the upper left to the lower right
on a transparent ground, 32 x 32 pixels, RGBA.

The PNG is committed (ui/resources/rebarcalc.png), so the build needs no Python; run this again
only to change the picture:  scripts/make-icon.py ui/resources/rebarcalc.png

Standard library only (zlib and struct write the PNG), so it runs on any machine with Python 3.
"""

import math
import struct
import sys
import zlib

SIZE = 32
# Ends of the bar's axis in pixel coordinates (y grows downwards), kept clear of the border so
# the rounded ends are not clipped.
START = (4.5, 4.5)
END = (27.5, 27.5)
HALF_WIDTH = 3.2
# The transverse ribs of a deformed bar: one every RIB_PITCH pixels along the axis, standing
# RIB_HEIGHT beyond the core.
RIB_PITCH = 4.0
RIB_LENGTH = 1.3
RIB_HEIGHT = 0.9
# Each pixel is sampled SUB x SUB times so the edges are smooth at this small size.
SUB = 4


def bar_sample(x, y):
    """Grey level (0..255) of the bar at point (x, y), or None outside it."""
    ax, ay = START
    bx, by = END
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    # t runs along the axis, s across it (positive towards the lower left, i.e. the shadow side).
    t = (x - ax) * ux + (y - ay) * uy
    s = -(x - ax) * uy + (y - ay) * ux

    # Clamp along the axis for round ends.
    tc = min(max(t, 0.0), length)
    end_dist = abs(t - tc)
    radius = math.hypot(end_dist, s)

    phase = (t % RIB_PITCH) / RIB_PITCH
    on_rib = 0.5 - RIB_LENGTH / RIB_PITCH / 2 <= phase <= 0.5 + RIB_LENGTH / RIB_PITCH / 2
    on_rib = on_rib and 1.0 <= t <= length - 1.0
    limit = HALF_WIDTH + (RIB_HEIGHT if on_rib else 0.0)
    if radius > limit:
        return None

    # Light from the upper right: the side with negative s is lit, the other in shadow, as on a
    # round bar. The ribs are a shade darker so they read as ridges, not as the core.
    across = max(-1.0, min(1.0, s / limit))
    light = 0.5 - 0.5 * across
    grey = 95 + 120 * light ** 1.3
    if on_rib:
        grey -= 30
    # A thin dark outline keeps the bar visible on a light panel as well as a dark one.
    if radius > limit - 0.6:
        grey = 70
    return grey


def render():
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = []
            for sy in range(SUB):
                for sx in range(SUB):
                    g = bar_sample(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if g is not None:
                        hits.append(g)
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            grey = round(sum(hits) / len(hits))
            alpha = round(255 * len(hits) / (SUB * SUB))
            row.append((grey, grey, grey, alpha))
        pixels.append(row)
    return pixels


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(pixels):
    height = len(pixels)
    width = len(pixels[0])
    # Colour type 6 is RGBA, 8 bits per channel: the 32-bit colour the icon needs.
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-icon.py OUTPUT.png")
    with open(sys.argv[1], "wb") as out:
        out.write(encode_png(render()))


if __name__ == "__main__":
    main()
