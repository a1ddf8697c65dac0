#!/usr/bin/env python3
"""Independent reader of a 24-bit BMP work bitmap.

Usage: bmp_probe.py FILE [TOP:BOTTOM ...]
Prints JSON: width, height, and for the whole picture and for each row range
(top inclusive, bottom exclusive) the sorted colours found, as "rrggbb".
"""
import json
import struct
import sys


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError("not a BMP")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    compression = struct.unpack_from("<I", data, 30)[0]
    if header_size != 40 or planes != 1 or bits != 24 or compression != 0:
        raise ValueError("unexpected header")
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    if offset + stride * height > len(data):
        raise ValueError("pixel data short")
    rows = []
    for y in range(height):
        src = height - 1 - y if bottom_up else y
        base = offset + src * stride
        row = []
        for x in range(width):
            b, g, r = data[base + 3 * x: base + 3 * x + 3]
            row.append("%02x%02x%02x" % (r, g, b))
        rows.append(row)
    return width, height, rows


def colours(rows, top, bottom):
    found = set()
    for row in rows[max(top, 0):min(bottom, len(rows))]:
        found.update(row)
    return sorted(found)


def main():
    width, height, rows = read_bmp(sys.argv[1])
    out = {"width": width, "height": height, "colours": colours(rows, 0, height), "ranges": []}
    for arg in sys.argv[2:]:
        top, bottom = (int(v) for v in arg.split(":"))
        out["ranges"].append(colours(rows, top, bottom))
    print(json.dumps(out))


if __name__ == "__main__":
    main()
