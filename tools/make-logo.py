#!/usr/bin/env python3
"""Draws the pale logo of the conduit's settings dialog as a 24-bit BMP, 105 x 150 pixels.

The picture is computed from shapes only (no randomness), so running the script again gives the
same bytes. It stays pale because the dialog draws its title and a bevel line over the top part.

Usage: tools/make-logo.py [output.bmp]   (default: conduit/dialog/Logo.bmp next to this script)
"""
import os
import struct
import sys

WIDTH, HEIGHT = 105, 150
SUPERSAMPLE = 4  # sub-pixels per axis, for smooth edges

BACKGROUND_TOP = (238, 243, 248)
BACKGROUND_BOTTOM = (250, 252, 254)
CASE = (205, 216, 228)
CASE_EDGE = (184, 198, 214)
SCREEN = (232, 240, 246)
FEED_LINE = (200, 214, 226)
CARD = (246, 230, 196)
CARD_EDGE = (230, 206, 160)
CARD_LABEL = (250, 242, 224)
BUTTON = (190, 204, 220)


def rounded_rect(x, y, left, top, right, bottom, radius):
    """True when (x, y) lies inside the rectangle with rounded corners."""
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius**2


def card_outline(x, y, left, top, right, bottom, notch):
    """An expansion card: a rectangle with its top right corner cut off."""
    if x < left or x > right or y < top or y > bottom:
        return False
    return (x - (right - notch)) - (y - top) <= 0


def colour_at(x, y):
    """The colour of the point (x, y) in picture coordinates (y grows downwards)."""
    # The expansion card, slid in front of the handheld's lower right corner.
    if card_outline(x, y, 58, 98, 90, 140, 8):
        if not card_outline(x, y, 59.5, 99.5, 88.5, 138.5, 7.4):
            return CARD_EDGE
        if 63 <= x <= 84 and 118 <= y <= 134:
            return CARD_LABEL
        return CARD
    # The handheld, standing in the lower part: case, screen with feed lines, one button.
    if rounded_rect(x, y, 16, 40, 78, 140, 9):
        if not rounded_rect(x, y, 17.5, 41.5, 76.5, 138.5, 8):
            return CASE_EDGE
        if rounded_rect(x, y, 24, 50, 70, 112, 2):
            for line, length in enumerate((38, 30, 34, 24, 36, 28)):
                top = 57 + line * 8.5
                if top <= y <= top + 2.5 and 29 <= x <= 29 + length:
                    return FEED_LINE
            return SCREEN
        if (x - 47) ** 2 + (y - 125) ** 2 <= 6.5**2:
            return BUTTON
        return CASE
    t = y / (HEIGHT - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM))


def pixel(px, py):
    """The average of the pixel's sub-samples, as (r, g, b)."""
    total = [0, 0, 0]
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            c = colour_at(px + (sx + 0.5) / SUPERSAMPLE, py + (sy + 0.5) / SUPERSAMPLE)
            for i in range(3):
                total[i] += c[i]
    n = SUPERSAMPLE * SUPERSAMPLE
    return tuple((v + n // 2) // n for v in total)


def bmp_bytes():
    """A bottom-up 24-bit BMP with BITMAPINFOHEADER; rows padded to four bytes."""
    row_size = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for py in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for px in range(WIDTH):
            r, g, b = pixel(px, py)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "conduit", "dialog", "Logo.bmp")
    target = sys.argv[1] if len(sys.argv) > 1 else default
    with open(target, "wb") as out:
        out.write(bmp_bytes())


if __name__ == "__main__":
    main()
