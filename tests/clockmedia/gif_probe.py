#!/usr/bin/env python3
"""Independent reader of the block structure of a GIF file.

Usage: gif_probe.py FILE
Prints JSON: version, logical screen size, the loop count of a NETSCAPE2.0
extension (null without one), the delay of every graphic control extension,
the number of images, and every colour found in the global and local colour
tables as "rrggbb".
"""
import json
import struct
import sys


def sub_blocks(data, pos):
    chunks = []
    while True:
        size = data[pos]
        pos += 1
        if size == 0:
            return b"".join(chunks), pos
        chunks.append(data[pos:pos + size])
        pos += size


def table(data, pos, flags):
    if not flags & 0x80:
        return [], pos
    count = 2 << (flags & 7)
    colours = ["%02x%02x%02x" % tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(count)]
    return colours, pos + 3 * count


def probe(path):
    with open(path, "rb") as f:
        data = f.read()
    version = data[:6].decode("ascii")
    if version not in ("GIF87a", "GIF89a"):
        raise ValueError("not a GIF")
    width, height, flags = struct.unpack_from("<HHB", data, 6)
    colours, pos = table(data, 13, flags)
    found = set(colours)
    loop = None
    delays = []
    images = 0
    while True:
        kind = data[pos]
        pos += 1
        if kind == 0x3B:
            break
        if kind == 0x21:
            label = data[pos]
            body, pos = sub_blocks(data, pos + 1)
            if label == 0xF9:
                delays.append(struct.unpack_from("<H", body, 1)[0])
            elif label == 0xFF and body[:11] == b"NETSCAPE2.0":
                loop = struct.unpack_from("<H", body, 12)[0]
        elif kind == 0x2C:
            flags = data[pos + 8]
            local, pos = table(data, pos + 9, flags)
            found.update(local)
            pos += 1  # LZW minimum code size
            _, pos = sub_blocks(data, pos)
            images += 1
        else:
            raise ValueError("unknown block 0x%02x at %d" % (kind, pos - 1))
    return {"version": version, "width": width, "height": height, "loop": loop,
            "delays": delays, "images": images, "colours": sorted(found)}


if __name__ == "__main__":
    print(json.dumps(probe(sys.argv[1])))
