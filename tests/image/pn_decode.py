#!/usr/bin/env python3
"""Independent reader of the newer family's packed pixel bytes.

Unpacks the bytes of one encoded picture into per-channel lamps and compares
them with a BMP read with the standard library. The layouts:

  mono   8 pixels a byte, leftmost pixel in bit 0x80; lit when the luminance
         (299 R + 587 G + 110 B) / 1000, rounded half to even, is above the
         threshold
  rg     4 pixels a byte: pixel j has red at 0x80 >> 2j, green at 0x40 >> 2j
  rgb    2 pixels a byte: the even pixel red 0x80, green 0x40, blue 0x20;
         the odd pixel 0x08, 0x04, 0x02; bits 0x10 and 0x01 always clear
  grey   eight planes of the rgb layout in a row; plane n holds bit n - 1 of
         each channel, no threshold

Every row is padded with bytes 0x14 to PADDED / k bytes.

usage: pn_decode.py PICTURE.bmp ENCODED.bin LAYOUT THRESHOLD WIDTH PADDED
Exit status 0 when the bytes match the picture, 1 otherwise.
"""

import struct
import sys

PIXELS_PER_BYTE = {"mono": 8, "rg": 4, "rgb": 2, "grey": 2}


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    pixel_offset = struct.unpack_from("<I", data, 10)[0]
    _size, width, height, _planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression != 0 or bits not in (24, 32):
        raise ValueError("unsupported BMP")
    bottom_up = height > 0
    height = abs(height)
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    rows = []
    for y in range(height):
        start = pixel_offset + (height - 1 - y if bottom_up else y) * stride
        rows.append([tuple(reversed(data[start + x * step:start + x * step + 3])) for x in range(width)])
    return width, height, rows


def luminance(r, g, b):
    n = 299 * r + 587 * g + 110 * b
    q, rem = divmod(n, 1000)
    if rem > 500 or (rem == 500 and q % 2 == 1):
        q += 1
    return q


def unpack(layout, byte, j):
    """The lamps (r, g, b) of pixel j of a byte; None for a channel the layout lacks."""
    if layout == "mono":
        on = bool(byte & (0x80 >> j))
        return (on, None, None)
    if layout == "rg":
        return (bool(byte & (0x80 >> 2 * j)), bool(byte & (0x40 >> 2 * j)), None)
    shift = 4 if j == 0 else 0
    return (bool(byte & (0x08 << shift)), bool(byte & (0x04 << shift)), bool(byte & (0x02 << shift)))


def expected(layout, threshold, pixel, plane):
    r, g, b = pixel
    if layout == "mono":
        return (luminance(r, g, b) > threshold, None, None)
    if layout == "rg":
        return (r > threshold, g > threshold, None)
    if layout == "rgb":
        return (r > threshold, g > threshold, b > threshold)
    mask = 1 << plane
    return (bool(r & mask), bool(g & mask), bool(b & mask))


def check(rows, encoded, layout, threshold, width, padded):
    k = PIXELS_PER_BYTE[layout]
    per_row = padded // k
    used = (width + k - 1) // k
    planes = 8 if layout == "grey" else 1
    plane_size = len(rows) * per_row
    if len(encoded) != planes * plane_size:
        return "length %d, expected %d" % (len(encoded), planes * plane_size)
    for plane in range(planes):
        for y, row in enumerate(rows):
            start = plane * plane_size + y * per_row
            line = encoded[start:start + per_row]
            if any(b != 0x14 for b in line[used:]):
                return "plane %d row %d: padding is not 0x14" % (plane, y)
            for x in range(width):
                byte = line[x // k]
                if k == 2 and byte & 0x11:
                    return "plane %d row %d: spare bit set" % (plane, y)
                got = unpack(layout, byte, x % k)
                want = expected(layout, threshold, row[x], plane)
                for channel in range(3):
                    if want[channel] is not None and got[channel] != want[channel]:
                        return "plane %d row %d column %d channel %d" % (plane, y, x, channel)
            # Bits of the last byte past the picture's width stay dark.
            for x in range(width, used * k):
                if any(unpack(layout, line[x // k], x % k)[c] for c in range(3)):
                    return "plane %d row %d: lamp past the width" % (plane, y)
    return None


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    _w, _h, rows = read_bmp(argv[1])
    with open(argv[2], "rb") as f:
        encoded = f.read()
    width, padded = int(argv[5]), int(argv[6])
    rows = [row[:width] for row in rows]
    problem = check(rows, encoded, argv[3], int(argv[4]), width, padded)
    if problem:
        print(problem)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
