#!/usr/bin/env python3
"""Independent reader of the block sequence of a GIF file.

Usage: gif_blocks.py FILE
Prints JSON: the version, the logical screen, and every block after it in
file order: application extensions (identifier, loop count of NETSCAPE2.0),
graphic control extensions (packed fields, delay, transparent index),
images (position, size, interlace flag, local table size) and the trailer.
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
            return chunks, pos
        chunks.append(data[pos:pos + size])
        pos += size


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    version = data[:6].decode("ascii")
    width, height, flags = struct.unpack_from("<HHB", data, 6)
    pos = 13
    if flags & 0x80:
        pos += 3 * (2 << (flags & 7))
    blocks = []
    while True:
        kind = data[pos]
        pos += 1
        if kind == 0x3B:
            blocks.append({"kind": "trailer", "rest": len(data) - pos})
            break
        if kind == 0x21:
            label = data[pos]
            chunks, pos = sub_blocks(data, pos + 1)
            if label == 0xF9:
                body = chunks[0]
                blocks.append({"kind": "control", "size": len(body), "packed": body[0],
                               "delay": struct.unpack_from("<H", body, 1)[0], "transparent": body[3]})
            elif label == 0xFF:
                ident = chunks[0].decode("latin-1")
                entry = {"kind": "application", "id": ident, "idsize": len(chunks[0])}
                if ident == "NETSCAPE2.0":
                    entry["sub"] = list(chunks[1])
                blocks.append(entry)
            else:
                blocks.append({"kind": "extension", "label": label})
        elif kind == 0x2C:
            left, top, w, h, iflags = struct.unpack_from("<HHHHB", data, pos)
            pos += 9
            local = 0
            if iflags & 0x80:
                local = 2 << (iflags & 7)
                pos += 3 * local
            pos += 1
            _, pos = sub_blocks(data, pos)
            blocks.append({"kind": "image", "left": left, "top": top, "width": w, "height": h,
                           "interlaced": bool(iflags & 0x40), "local": local})
        else:
            raise ValueError("unknown block 0x%02x at %d" % (kind, pos - 1))
    print(json.dumps({"version": version, "width": width, "height": height,
                      "global": bool(flags & 0x80), "blocks": blocks}))


if __name__ == "__main__":
    main(sys.argv[1])
