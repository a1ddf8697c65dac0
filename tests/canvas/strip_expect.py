#!/usr/bin/env python3
"""Independent check of running-border strip bitmaps.

Usage: strip_expect.py FOLDER CASE

Rebuilds the expected strips of CASE from its own copy of a few pattern
images, its own tiling, turning and colour rules, reads the BMP files that
the program wrote into FOLDER with its own reader, and compares them pixel by
pixel. Exit status 0 when everything matches, 1 on a mismatch, 2 on misuse.
"""

import os
import struct
import sys

# Pattern rows, top row first, leftmost pixel in the highest bit.
PATTERNS = {
    "Y8-40": (16, ["001C", "0022", "0E41", "1149", "1529", "0911", "C682", "3C7C"]),
    "Y8-44": (16, ["FFFF", "0000", "7D7D", "1111", "1111", "D7D7", "0000", "FFFF"]),
    "Y8-04": (16, ["0040", "3C44", "4248", "4250", "4260", "4250", "3C48", "0044"]),
    "Y4-3-05": (8, ["7F", "3E", "1C", "08"]),
    "Y4-3-14": (8, ["22", "55", "88", "00"]),
    "Y4-4-37": (8, ["F0", "36", "36", "F0"]),
    "Y1-03": (8, ["64"]),
}

BLACK = (0, 0, 0)
RED = (255, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
AQUA = (0, 255, 255)
WHITE = (255, 255, 255)

# Entries 12 and 19 of the 8 x 5 custom palette, stored as 0x00BBGGRR =
# 0x808000 and 0x669933.
PALETTE_12 = (0x00, 0x80, 0x80)
PALETTE_19 = (0x33, 0x99, 0x66)


def tile_color(mode, k):
    """Colour of tile k (from 1) of a strip."""
    if mode == "tri":
        return {1: RED, 2: GREEN, 0: YELLOW}[k % 3]
    if mode == "rainbow":
        return {1: RED, 2: GREEN, 3: YELLOW, 4: BLUE, 5: FUCHSIA, 6: AQUA, 0: WHITE}[k % 7]
    return mode


def pattern_bits(name):
    length, rows = PATTERNS[name]
    bits = []
    for row in rows:
        value = int(row, 16)
        bits.append([(value >> (length - 1 - x)) & 1 == 1 for x in range(length)])
    return bits  # bits[y][x]


def blank(width, height, color=BLACK):
    return [[color] * width for _ in range(height)]


def stamp(image, bits, x0, y0, color):
    """Whole pattern (lit and unlit pixels) at (x0, y0), clipped."""
    for y, row in enumerate(bits):
        for x, lit in enumerate(row):
            ty, tx = y0 + y, x0 + x
            if 0 <= ty < len(image) and 0 <= tx < len(image[0]):
                image[ty][tx] = color if lit else BLACK


def turn_right(bits):
    """90 degrees clockwise: (x, y) goes to (thickness - 1 - y, x)."""
    thickness = len(bits)
    length = len(bits[0])
    out = [[False] * thickness for _ in range(length)]
    for y in range(thickness):
        for x in range(length):
            out[x][thickness - 1 - y] = bits[y][x]
    return out


def half_turn(image):
    return [list(reversed(row)) for row in reversed(image)]


def along_x(image, bits, mode, y=0):
    step = len(bits[0])
    k, x = 1, 0
    while x < len(image[0]):
        stamp(image, bits, x, y, tile_color(mode, k))
        k += 1
        x += step


def along_y(image, turned, mode, x, y_from, y_limit):
    step = len(turned)
    k, y = 1, y_from
    while y < y_limit:
        stamp(image, turned, x, y, tile_color(mode, k))
        k += 1
        y += step


def program_strips(name, mode, thickness):
    bits = pattern_bits(name)
    top = blank(128, 16)
    along_x(top, bits, mode)
    right = blank(16, 128)
    along_y(right, turn_right(bits), mode, 16 - thickness, 0, 128)
    return {"S": top, "X": half_turn(top), "Y": right, "Z": half_turn(right)}


def area_strips(name, mode, width, height, thickness):
    bits = pattern_bits(name)
    top = blank(width if width >= 128 else 128, 16)
    along_x(top, bits, mode)
    side = height - 2 * thickness
    right = blank(16, side if side >= 128 else 128)
    along_y(right, turn_right(bits), mode, 16 - thickness, 0, len(right))
    return {"S": top, "X": half_turn(top), "Y": right, "Z": half_turn(right)}


def content_pixel(x, y):
    return ((x * 7) % 256, (y * 13) % 256, 99)


def area_cell(name, mode, width, height, thickness, inset, fill):
    bits = pattern_bits(name)
    w, h_, h = width, height, thickness
    cell = blank(w, h_, fill)
    for y in range(h_ - 2 * inset):
        for x in range(w - 2 * inset):
            cell[y + inset][x + inset] = content_pixel(x, y)
    along_x(cell, bits, mode)
    for x in range(w):
        for y in range(h):
            cell[h_ - 1 - y][w - 1 - x] = cell[y][x]
    along_y(cell, turn_right(bits), mode, 0, h, h_ - h)
    for x in range(h):
        for y in range(h, h_ - h):
            cell[h_ - 1 - y][w - 1 - x] = cell[y][x]
    return cell


def read_bmp(path):
    """24-bit uncompressed BMP -> rows of (r, g, b), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("%s: not a BMP file" % path)
    file_size, offset = struct.unpack_from("<I4xI", data, 2)
    (header, width, height, planes, bpp, compression, image_size) = struct.unpack_from("<IiiHHII", data, 14)
    if file_size != len(data):
        raise ValueError("%s: header says %d bytes, file has %d" % (path, file_size, len(data)))
    if header != 40 or planes != 1 or bpp != 24 or compression != 0:
        raise ValueError("%s: unexpected header %r" % (path, (header, planes, bpp, compression)))
    stride = (width * 3 + 3) // 4 * 4
    rows = abs(height)
    if offset + stride * rows > len(data):
        raise ValueError("%s: pixel data runs past the end" % path)
    image = []
    for r in range(rows):
        start = offset + stride * r
        line = [(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x]) for x in range(width)]
        image.append(line)
    if height > 0:
        image.reverse()
    return image


def compare(label, got, want):
    gh, wh = len(got), len(want)
    gw = len(got[0]) if got else 0
    ww = len(want[0]) if want else 0
    if (gw, gh) != (ww, wh):
        print("%s: size %dx%d, expected %dx%d" % (label, gw, gh, ww, wh))
        return False
    for y in range(wh):
        for x in range(ww):
            if got[y][x] != want[y][x]:
                print("%s: pixel (%d, %d) is %r, expected %r" % (label, x, y, got[y][x], want[y][x]))
                return False
    return True


# case -> (file prefix, expected images by suffix)
CASES = {
    "prog-large-red": lambda: ("0-1-", program_strips("Y8-40", RED, 8)),
    "prog-medium-tri": lambda: ("0-2-", program_strips("Y4-3-05", "tri", 4)),
    "prog-small-rainbow": lambda: ("1-3-", program_strips("Y1-03", "rainbow", 1)),
    "area-small-size-palette": lambda: ("0-1-2-", area_strips("Y8-44", PALETTE_19, 64, 40, 8)),
    "area-wide-green": lambda: ("0-1-3-", area_strips("Y4-4-37", GREEN, 300, 200, 4)),
    "area-rainbow-long": lambda: ("0-1-4-", area_strips("Y1-03", "rainbow", 130, 300, 1)),
    "prog-y844-red": lambda: ("0-1-", program_strips("Y8-44", RED, 8)),
    "prog-y844-palette12": lambda: ("0-1-", program_strips("Y8-44", PALETTE_12, 8)),
    "prog-y4314-tri": lambda: ("0-1-", program_strips("Y4-3-14", "tri", 4)),
    "area1-y844-palette19": lambda: ("0-1-1-", area_strips("Y8-44", PALETTE_19, 64, 40, 8)),
}

CELLS = {
    "cell-text-tri": ("Y8-04", "tri", 70, 36, 8, 8, (10, 20, 30)),
    "cell-clock-red": ("Y4-3-05", RED, 40, 21, 4, 0, (10, 20, 30)),
}


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    folder, case = argv[1], argv[2]
    ok = True
    if case in CASES:
        prefix, strips = CASES[case]()
        for suffix in "SXYZ":
            path = os.path.join(folder, prefix + suffix + ".bmp")
            if not os.path.exists(path):
                print("missing " + path)
                return 1
            ok = compare(os.path.basename(path), read_bmp(path), strips[suffix]) and ok
    elif case in CELLS:
        path = os.path.join(folder, case + ".bmp")
        ok = compare(case, read_bmp(path), area_cell(*CELLS[case]))
    else:
        print("unknown case " + case)
        return 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
