#!/usr/bin/env python3
"""Reads a 24-bit BMP on its own and prints, as JSON, its size, how many
pixels of each colour it holds and the non-black colours of every column."""
import json
import struct
import sys


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise SystemExit("not a BMP")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        raise SystemExit("not 24-bit")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for r in range(abs(height)):
        y = abs(height) - 1 - r if height > 0 else r
        start = offset + y * stride
        row = []
        for x in range(width):
            b, g, rr = data[start + 3 * x:start + 3 * x + 3]
            row.append("%02x%02x%02x" % (rr, g, b))
        rows.append(row)
    return width, abs(height), rows


def main():
    width, height, rows = read_bmp(sys.argv[1])
    colours = {}
    columns = [set() for _ in range(width)]
    for row in rows:
        for x, c in enumerate(row):
            colours[c] = colours.get(c, 0) + 1
            if c != "000000":
                columns[x].add(c)
    print(json.dumps({"width": width, "height": height, "colours": colours,
                      "columns": [sorted(c) for c in columns]}))


if __name__ == "__main__":
    main()
