#!/usr/bin/env python3
"""Independent check of the screen page in an older-family flash image.

Reads a BMP with the standard library only, lights a colour plane where its
channel is above 15, packs each row's pixels most significant bit first
(width // 8 bytes per plane row, planes red, green, blue in turn) and compares
the result with the bytes of the image file at the given offset.

usage: decode_check.py PICTURE.bmp IMAGE.bin OFFSET PLANES [HEIGHT]
HEIGHT (default: the picture's height) is the number of rows of the screen,
taken from the top of the picture. Exit status 0 when equal, 1 otherwise.
"""

import struct
import sys


def read_bmp(path):
    """Returns (width, height, rows) with rows[y][x] = (r, g, b), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    pixel_offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, _planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or compression != 0 or bits not in (24, 32):
        raise ValueError("unsupported BMP: header %d, %d bits, compression %d" % (header_size, bits, compression))
    bottom_up = height > 0
    height = abs(height)
    stride = (width * bits // 8 + 3) // 4 * 4
    step = bits // 8
    rows = []
    for y in range(height):
        stored = height - 1 - y if bottom_up else y
        start = pixel_offset + stored * stride
        row = []
        for x in range(width):
            b, g, r = data[start + x * step:start + x * step + 3]
            row.append((r, g, b))
        rows.append(row)
    return width, height, rows


def screen_page(width, rows, planes):
    out = bytearray()
    for row in rows:
        for plane in range(planes):
            for byte in range(width // 8):
                value = 0
                for bit in range(8):
                    if row[byte * 8 + bit][plane] > 15:
                        value |= 0x80 >> bit
                out.append(value)
    return bytes(out)


def main(argv):
    if len(argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    picture, image_path, offset, planes = argv[1], argv[2], int(argv[3]), int(argv[4])
    width, height, rows = read_bmp(picture)
    if len(argv) == 6:
        height = int(argv[5])
    expected = screen_page(width, rows[:height], planes)
    with open(image_path, "rb") as f:
        image = f.read()
    actual = image[offset:offset + len(expected)]
    if actual == expected:
        print("screen page of %d x %d, %d plane(s): %d bytes equal" % (width, height, planes, len(expected)))
        return 0
    if len(actual) < len(expected):
        print("image too short: %d bytes at %d, %d expected" % (len(actual), offset, len(expected)))
        return 1
    first = next(i for i in range(len(expected)) if actual[i] != expected[i])
    row_length = planes * (width // 8)
    print("first difference at byte %d (row %d, plane %d, byte %d): image 0x%02X, picture 0x%02X"
          % (offset + first, first // row_length, first % row_length // (width // 8), first % (width // 8),
             actual[first], expected[first]))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
