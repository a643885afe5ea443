#!/usr/bin/env python3
"""Draws the application icon: a grey ribbed bar lying from the upper left to the lower right
on a transparent ground. Writes the scalable SVG and, from the same geometry, RGBA PNGs at the
sizes desktops look up.

The output is committed under ui/resources, so the build needs neither Python nor an SVG
renderer; run this again only to change the picture:  scripts/make-icon.py ui/resources

  rebarcalc.png                           32 x 32, compiled into the program and installed as
                                          the 32 x 32 theme icon
  icons/ICON.svg                          the scalable icon
  icons/NxN/ICON.png                      the other sizes

Standard library only (zlib and struct write the PNG), so it runs on any machine with Python 3.
The PNGs are rasterised here rather than by an SVG renderer: both come from the constants below,
and a renderer would be one more build or development dependency for the same picture.
"""

import math
import os
import struct
import sys
import zlib

ICON = "org.rebarcalc.RebarCalc"
SIZES = (16, 32, 48, 64, 128, 256)
# The geometry is drawn on a 32-unit grid and scaled to each size.
GRID = 32
# Ends of the bar's axis (y grows downwards), kept clear of the border so the rounded ends are
# not clipped.
START = (4.5, 4.5)
END = (27.5, 27.5)
HALF_WIDTH = 3.2
# The transverse ribs of a deformed bar: one every RIB_PITCH units along the axis, standing
# RIB_HEIGHT beyond the core, none within RIB_MARGIN of an end.
RIB_PITCH = 4.0
RIB_LENGTH = 1.3
RIB_HEIGHT = 0.9
RIB_MARGIN = 1.0
# A thin dark outline keeps the bar visible on a light panel as well as a dark one.
OUTLINE = 0.6
OUTLINE_GREY = 70
# The ribs are a shade darker so they read as ridges, not as the core.
RIB_DARKER = 30
# Each pixel is sampled SUB x SUB times so the edges are smooth at small sizes.
SUB = 4

AXIS_LENGTH = math.hypot(END[0] - START[0], END[1] - START[1])


def shade(across):
    """Grey level of the surface at `across` in -1..1 across the bar (negative: upper right).

    Light from the upper right: that side is lit, the other in shadow, as on a round bar."""
    light = 0.5 - 0.5 * across
    return 95 + 120 * light ** 1.3


def rib_centres():
    """Positions of the ribs along the axis, measured from START."""
    centres = []
    t = RIB_PITCH / 2
    while t + RIB_LENGTH / 2 <= AXIS_LENGTH - RIB_MARGIN:
        if t - RIB_LENGTH / 2 >= RIB_MARGIN:
            centres.append(t)
        t += RIB_PITCH
    return centres


RIBS = rib_centres()


def bar_sample(x, y):
    """Grey level (0..255) of the bar at grid point (x, y), or None outside it."""
    ax, ay = START
    ux, uy = (END[0] - ax) / AXIS_LENGTH, (END[1] - ay) / AXIS_LENGTH
    # t runs along the axis, s across it (positive towards the lower left, i.e. the shadow side).
    t = (x - ax) * ux + (y - ay) * uy
    s = -(x - ax) * uy + (y - ay) * ux

    on_rib = any(abs(t - c) <= RIB_LENGTH / 2 for c in RIBS)
    limit = HALF_WIDTH + RIB_HEIGHT if on_rib else HALF_WIDTH
    # Clamped along the axis for round ends.
    radius = math.hypot(t - min(max(t, 0.0), AXIS_LENGTH), s)
    if radius > limit:
        return None
    if radius > limit - OUTLINE:
        return OUTLINE_GREY
    grey = shade(s / limit)
    return grey - RIB_DARKER if on_rib else grey


def render(size):
    scale = GRID / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(SUB):
                for sx in range(SUB):
                    g = bar_sample((px + (sx + 0.5) / SUB) * scale, (py + (sy + 0.5) / SUB) * scale)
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


def grey_hex(grey):
    return "#" + ("%02x" % round(grey)) * 3


def gradient(name, limit, darker):
    """A linear gradient across the bar that follows shade() closely enough at any size."""
    stops = "".join(
        f'\n      <stop offset="{o:g}" stop-color="{grey_hex(shade(2 * o - 1) - darker)}"/>'
        for o in (0, 0.25, 0.5, 0.75, 1))
    return (f'    <linearGradient id="{name}" gradientUnits="userSpaceOnUse" '
            f'x1="0" y1="{-limit:g}" x2="0" y2="{limit:g}">{stops}\n    </linearGradient>\n')


def svg():
    """The bar in its own frame (x along the axis, y across it), turned onto the diagonal.

    The outline is the whole shape in the outline grey with the surface drawn inset on top, so
    the ribs and the core share one outline and none is drawn where a rib meets the core."""
    angle = math.degrees(math.atan2(END[1] - START[1], END[0] - START[0]))
    rib_outer = HALF_WIDTH + RIB_HEIGHT

    def capsule(half, fill):
        return (f'    <rect x="{-half:g}" y="{-half:g}" width="{AXIS_LENGTH + 2 * half:.4f}" '
                f'height="{2 * half:g}" rx="{half:g}" fill="{fill}"/>\n')

    def ribs(half, fill):
        return "".join(f'    <rect x="{c - RIB_LENGTH / 2:g}" y="{-half:g}" width="{RIB_LENGTH:g}" '
                       f'height="{2 * half:g}" fill="{fill}"/>\n' for c in RIBS)

    outline = grey_hex(OUTLINE_GREY)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
            f'viewBox="0 0 {GRID} {GRID}">\n'
            '  <defs>\n'
            + gradient("core", HALF_WIDTH, 0) + gradient("rib", rib_outer, RIB_DARKER) +
            '  </defs>\n'
            f'  <g transform="translate({START[0]:g} {START[1]:g}) rotate({angle:g})">\n'
            + capsule(HALF_WIDTH, outline) + ribs(rib_outer, outline)
            + capsule(HALF_WIDTH - OUTLINE, "url(#core)") + ribs(rib_outer - OUTLINE, "url(#rib)") +
            '  </g>\n'
            '</svg>\n')


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-icon.py RESOURCES_DIR")
    root = sys.argv[1]
    icons = os.path.join(root, "icons")
    os.makedirs(icons, exist_ok=True)
    with open(os.path.join(icons, ICON + ".svg"), "w", encoding="ascii") as out:
        out.write(svg())
    for size in SIZES:
        if size == 32:
            path = os.path.join(root, "rebarcalc.png")
        else:
            os.makedirs(os.path.join(icons, f"{size}x{size}"), exist_ok=True)
            path = os.path.join(icons, f"{size}x{size}", ICON + ".png")
        with open(path, "wb") as out:
            out.write(encode_png(render(size)))


if __name__ == "__main__":
    main()
