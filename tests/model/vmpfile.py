"""Independent reader and writer of the qingmu project file (.vmp).

The file is a plain sequence of items with no signature, no version and no
record sizes: two component blocks (the skin radio group and the program
tree), four header numbers, then every screen, its programs and their
areas.  Numbers are little-endian int32; a text is an int32 byte count and
that many GBK bytes.

Python form used here:

project = {
    "skin": component, "LockAreas": int, "UILanguage": int,
    "ToolbarShown": int, "ScreenCount": int, "tree": component,
    "screens": [screen, ...],
    # filled by the reader only:
    "SkinItemIndex": int or None, "SkinItems": [str] or None,
    "tree_nodes": [node, ...],
}
screen = {field: value, ..., "Programs": [program, ...]}
program = {field: value, ..., "Areas": [area, ...]}
node = {"text", "image", "selectedImage", "state", "overlay", "data",
        "children": [node, ...]}

Texts are Python str (GBK on disk).  Array fields are lists.  Items that the
format repeats are read occurrence by occurrence, so the last one decides;
the reader also records every occurrence in "_occ" ({key: [values]}, key =
field name or (field, index)), and the writer writes "_occ" when given, which
lets a test put different values at the places of one field.  Spare texts
are kept in "_spares" (raw bytes) by the reader; the writer writes "_spares"
when given, else the fixed words.

A component is {"class": str, "name": str, "props": [(name, value)],
"children": [component], "filer": None or (flags, position value)}, and a
property value is a tagged tuple, see write_value.
"""

import struct

ENCODING = "gbk"

SCREEN_ARRAYS = {"HwReserved16": 3, "ReadBack12": 3, "IpAddr": 4,
                 "Gateway": 4, "SubnetMask": 4, "HwTable": 12,
                 "HwReserved12": 2}
PROGRAM_ARRAYS = {"Weekdays": 7, "PeriodStart": 5, "PeriodEnd": 5,
                  "PeriodVolume": 5}
AREA_ARRAYS = {"AreaReserved2": 2, "AreaReserved3": 2}


def _ints(name, n):
    return [("i", (name, k)) for k in range(n)]


def _plain(kind, names):
    return [(kind, n) for n in names.split()]


# Screen items before the play-order pairs.
SCREEN_HEAD = (
    [("s", "ScreenName"), ("i", "ModuleType"), ("i", "CardAddress"),
     ("s", "ScreenName"), ("s", "UsbImportCode"), ("s", "CommMode"),
     ("s", "ComPort"), ("s", "ColorTypeText")]
    + _plain("i", "BaudRate RefreshRate LumaThreshold DataPolarity OePolarity"
                  " HeightDots WidthDots HeightIndex WidthIndex")
    + [("i", ("HwReserved16", 0)), ("i", ("HwReserved16", 1)),
       ("i", "ProgramCount"), ("i", ("HwReserved16", 2)),
       ("i", "LumaThreshold"), ("s", "Password"), ("s", "UserNameText")]
    + _ints("ReadBack12", 3)
    + _plain("i", "HwReserved1 PowerOnHour PowerOnMinute PowerOffHour"
                  " PowerOffMinute DayStartHour DayStartMinute NightStartHour"
                  " NightStartMinute DayBrightness NightBrightness")
    + _ints("IpAddr", 4) + _ints("Gateway", 4) + _ints("SubnetMask", 4)
)

# Screen items after the play-order pairs, up to the spare texts.
SCREEN_TAIL = (
    _plain("i", "CardFamily CommModeIndex ScanClock GrayLevel HwReserved2"
                " MoveStep HwReserved3 HwReserved4 HwReserved6 MinOe"
                " ModuleType")
    + _ints("HwTable", 12)
    + _plain("i", "GammaRed GammaGreen GammaBlue HwReserved8 HwReserved9"
                  " HwReserved11 CardAddress")
    + _ints("HwReserved12", 2)
    + _plain("i", "HwReserved13 ReadBack11")
    + [("i", ("HwReserved16", 0)), ("i", "DataPages"), ("s", "ScanFile"),
       ("i", "VoiceEnabled")]
)
SCREEN_SPARES = ["备用%d" % k for k in range(1, 10)]

PROGRAM_ITEMS = (
    [("s", "ScreenName"), ("i", "ProgramNo"), ("i", "Reserved1"),
     ("s", "ProgramName"), ("s", "DisplayName"), ("i", "PlaySeconds"),
     ("i", "TimedPlay"), ("i", "PeriodCount"), ("s", "StartDate"),
     ("s", "EndDate")]
    + _ints("Weekdays", 7)
    + [("s", ("PeriodStart", k)) for k in range(5)]
    + [("s", ("PeriodEnd", k)) for k in range(5)]
    + _ints("PeriodVolume", 5)
    + [("i", "Reserved2"), ("s", "BorderName"), ("s", "BorderAction"),
       ("i", "BorderHeight"), ("i", "BorderLength"), ("s", "BorderSpeed"),
       ("s", "BorderColor"), ("s", "BackgroundFile"),
       ("s", "BackgroundStyle"), ("s", "BackgroundMode"), ("i", "Reserved3"),
       ("i", "BackgroundFrames"), ("s", "BackgroundSpeed"),
       ("s", "BackgroundColor"), ("i", "AreaCount")]
)

AREA_ITEMS = (
    [("s", "AreaType"), ("s", "AreaName")]
    + _plain("i", "AreaNo AreaPages AreaX AreaY AreaWidth AreaHeight"
                  " AreaStripLength AreaEffect AreaSpeed AreaStay"
                  " AreaClearMode AreaClearSpeed")
    + [("s", "AreaText"), ("s", "AreaFontName"), ("i", "AreaFontSize"),
       ("i", "AreaBackground"), ("i", "AreaColor"), ("s", "AreaFile")]
    + _plain("i", "AreaAlign AreaBold AreaItalic AreaUnderline")
    + [("s", "AreaBorderName"), ("s", "AreaBorderAction"),
       ("i", "AreaBorderHeight"), ("i", "AreaBorderLength"),
       ("s", "AreaBorderSpeed"), ("s", "AreaBorderColor"),
       ("s", "AreaDateFont")]
    + _plain("i", "AreaKeepSize AreaReserved1 AreaDateFormat AreaTimeFormat"
                  " AreaWeekFormat AreaDateColor AreaYearX AreaDateY"
                  " AreaMonthX AreaDateY AreaDayX AreaDateY AreaTimeColor"
                  " AreaHourX AreaTimeY AreaMinuteX AreaTimeY AreaSecondX"
                  " AreaTimeY AreaWeekColor AreaWeekX AreaWeekY"
                  " AreaMultiLine AreaHalfWidth AreaOffsetHours"
                  " AreaOffsetMinutes AreaMark369Shape AreaMark369Size"
                  " AreaMark369Color AreaHourMarkShape AreaHourMarkSize"
                  " AreaHourMarkColor AreaMinuteMarkShape AreaMinuteMarkSize"
                  " AreaMinuteMarkColor AreaClearMode AreaStripLength"
                  " AreaClearSpeed AreaMinuteHandColor AreaSecondHandWidth"
                  " AreaSecondHandColor")
    + _ints("AreaReserved2", 2)
    + [("i", "AreaAnimSpeed"), ("s", "AreaTargetDate"),
       ("s", "AreaTargetTime"), ("i", "AreaShowUnits")]
    + _ints("AreaReserved3", 2)
    + _plain("i", "AreaShowDays AreaShowHours AreaShowMinutes"
                  " AreaShowSeconds")
    + _plain("s", "AreaDayLabel AreaHourLabel AreaMinuteLabel"
                  " AreaSecondLabel")
)
AREA_SPARES = ["备用%d" % k for k in range(1, 4)]


def _field_names(items):
    names = []
    for _, key in items:
        name = key[0] if isinstance(key, tuple) else key
        if name not in names:
            names.append(name)
    return names


def _repeated(items):
    seen, rep = set(), set()
    for _, key in items:
        (rep if key in seen else seen).add(key)
    return rep


SCREEN_FIELDS = (_field_names(SCREEN_HEAD) + ["PlayOrder", "ProgramFlags"]
                 + [n for n in _field_names(SCREEN_TAIL)
                    if n not in _field_names(SCREEN_HEAD)])
PROGRAM_FIELDS = _field_names(PROGRAM_ITEMS)
AREA_FIELDS = _field_names(AREA_ITEMS)
SCREEN_REPEATED = _repeated(SCREEN_HEAD + SCREEN_TAIL)
AREA_REPEATED = _repeated(AREA_ITEMS)


class VmpError(Exception):
    """The bytes are not a project file this reader can follow."""


# ---------------------------------------------------------------- reading

class ByteReader:
    def __init__(self, data, pos=0, end=None):
        self.data = data
        self.pos = pos
        self.end = len(data) if end is None else end

    def take(self, n):
        if n < 0 or self.pos + n > self.end:
            raise VmpError("read of %d bytes at %d runs past the end (%d)"
                           % (n, self.pos, self.end))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def unpack(self, fmt):
        return struct.unpack("<" + fmt, self.take(struct.calcsize(fmt)))[0]

    def u8(self):
        return self.unpack("B")

    def i32(self):
        return self.unpack("i")

    def text_bytes(self):
        n = self.i32()
        if n < 0:
            raise VmpError("negative text length %d at %d" % (n, self.pos - 4))
        return self.take(n)

    def text(self):
        return self.text_bytes().decode(ENCODING)

    def short_string(self):
        return self.take(self.u8()).decode("latin-1")


def _read_value(r):
    t = r.u8()
    if t == 1:
        items = []
        while r.data[r.pos:r.pos + 1] != b"\x00":
            items.append(_read_value(r))
        r.take(1)
        return ("list", items)
    fixed = {2: ("int8", "b"), 3: ("int16", "h"), 4: ("int32", "i"),
             19: ("int64", "q"), 16: ("currency", "q"), 17: ("date", "d"),
             21: ("double", "d")}
    if t in fixed:
        tag, fmt = fixed[t]
        return (tag, r.unpack(fmt))
    if t == 5:
        return ("extended", r.take(10))
    if t == 15:
        return ("single", r.take(4))
    if t == 6:
        return ("string", r.take(r.u8()))
    if t == 7:
        return ("ident", r.short_string())
    if t in (8, 9, 13):
        return ({8: "false", 9: "true", 13: "nil"}[t],)
    if t in (10, 12, 20):
        return ({10: "binary", 12: "lstring", 20: "utf8"}[t],
                r.take(r.unpack("I")))
    if t == 11:
        names = []
        while True:
            s = r.short_string()
            if not s:
                return ("set", names)
            names.append(s)
    if t == 14:
        items = []
        while True:
            nxt = r.u8()
            if nxt == 0:
                return ("collection", items)
            order = None
            if nxt in (2, 3, 4):
                r.pos -= 1
                order = _read_value(r)
                nxt = r.u8()
            if nxt != 1:
                raise VmpError("collection item without list start")
            items.append((order, _read_props(r)))
    if t == 18:
        n = r.unpack("I")
        return ("wstring", r.take(2 * n).decode("utf-16-le"))
    raise VmpError("unknown value type %d at %d" % (t, r.pos - 1))


def _read_props(r):
    props = []
    while True:
        name = r.short_string()
        if not name:
            return props
        props.append((name, _read_value(r)))


def _read_component(r):
    filer = None
    b = r.data[r.pos] if r.pos < r.end else None
    if b is not None and b & 0xF0 == 0xF0:
        r.take(1)
        flags = b & 0x0F
        pos = _read_value(r) if flags & 2 else None
        filer = (flags, pos)
    comp = {"class": r.short_string(), "name": r.short_string(),
            "filer": filer}
    comp["props"] = _read_props(r)
    children = []
    while r.data[r.pos:r.pos + 1] != b"\x00":
        children.append(_read_component(r))
    r.take(1)
    comp["children"] = children
    return comp


def read_block(r):
    """Reads one component block; returns (resource name, component)."""
    if r.u8() != 0xFF or r.unpack("H") != 10:
        raise VmpError("component block without its resource header")
    name = bytearray()
    while True:
        c = r.u8()
        if c == 0:
            break
        name.append(c)
    r.unpack("H")
    length = r.unpack("I")
    body = ByteReader(r.data, r.pos, r.pos + length)
    if length > r.end - r.pos:
        raise VmpError("component block longer than the file")
    if body.take(4) != b"TPF0":
        raise VmpError("component stream without its signature")
    comp = _read_component(body)
    r.pos += length
    return name.decode("latin-1"), comp


def prop(comp, name, default=None):
    """Value of a top-level property of a component (last one wins)."""
    value = default
    for n, v in comp["props"]:
        if n == name:
            value = v
    return value


def decode_tree_nodes(data):
    r = ByteReader(data)

    def node():
        size = r.i32()
        if size < 25:
            raise VmpError("tree node record of %d bytes" % size)
        body = ByteReader(r.take(size))
        image, sel, state, overlay, nodedata, count = (
            body.i32() for _ in range(6))
        text = body.take(body.u8()).decode(ENCODING)
        if count < 0:
            raise VmpError("negative child count")
        return {"text": text, "image": image, "selectedImage": sel,
                "state": state, "overlay": overlay, "data": nodedata,
                "children": [node() for _ in range(count)]}

    top = r.i32()
    if top < 0:
        raise VmpError("negative node count")
    return [node() for _ in range(top)]


def _read_items(r, items, d, repeated):
    for kind, key in items:
        value = r.i32() if kind == "i" else r.text()
        if isinstance(key, tuple):
            d[key[0]][key[1]] = value
        else:
            d[key] = value
        if key in repeated:
            d["_occ"].setdefault(key, []).append(value)


def _new_record(arrays):
    d = {name: [None] * n for name, n in arrays.items()}
    d["_occ"] = {}
    return d


def read_project(data):
    r = ByteReader(bytes(data))
    p = {}
    p["skin_resource"], p["skin"] = read_block(r)
    for k in ("LockAreas", "UILanguage", "ToolbarShown", "ScreenCount"):
        p[k] = r.i32()
    p["tree_resource"], p["tree"] = read_block(r)
    item_index = prop(p["skin"], "ItemIndex")
    p["SkinItemIndex"] = item_index[1] if item_index else None
    items = prop(p["skin"], "Items.Strings")
    p["SkinItems"] = (None if items is None else
                      [v[1].decode(ENCODING) for v in items[1]])
    blob = prop(p["tree"], "Items.Data")
    p["tree_nodes"] = decode_tree_nodes(blob[1]) if blob else []
    if p["ScreenCount"] < 1:
        raise VmpError("screen count %d" % p["ScreenCount"])
    p["screens"] = []
    for _ in range(p["ScreenCount"]):
        s = _new_record(SCREEN_ARRAYS)
        _read_items(r, SCREEN_HEAD, s, SCREEN_REPEATED)
        n = s["ProgramCount"]
        if not 0 <= n <= 128:
            raise VmpError("program count %d" % n)
        s["PlayOrder"], s["ProgramFlags"] = [], []
        for _ in range(n):
            s["PlayOrder"].append(r.i32())
            s["ProgramFlags"].append(r.i32())
        _read_items(r, SCREEN_TAIL, s, SCREEN_REPEATED)
        s["_spares"] = [r.text_bytes() for _ in SCREEN_SPARES]
        s["Programs"] = []
        for _ in range(n):
            prog = _new_record(PROGRAM_ARRAYS)
            _read_items(r, PROGRAM_ITEMS, prog, set())
            del prog["_occ"]
            if not 0 <= prog["AreaCount"] <= 32:
                raise VmpError("area count %d" % prog["AreaCount"])
            prog["Areas"] = []
            for _ in range(prog["AreaCount"]):
                a = _new_record(AREA_ARRAYS)
                _read_items(r, AREA_ITEMS, a, AREA_REPEATED)
                a["_spares"] = [r.text_bytes() for _ in AREA_SPARES]
                prog["Areas"].append(a)
            s["Programs"].append(prog)
        p["screens"].append(s)
    if r.pos != len(r.data):
        raise VmpError("%d bytes after the last screen" % (len(r.data) - r.pos))
    return p


def effective(record):
    """The record without the reader's bookkeeping keys."""
    return {k: v for k, v in record.items() if not k.startswith("_")}


# ---------------------------------------------------------------- writing

def _i32(v):
    return struct.pack("<i", v)


def _text(v):
    b = v if isinstance(v, bytes) else v.encode(ENCODING)
    return _i32(len(b)) + b


def _short(s):
    b = s if isinstance(s, bytes) else s.encode("latin-1")
    assert len(b) < 256
    return bytes([len(b)]) + b


def write_value(v):
    """Encodes a tagged property value.

    ("int", n) picks the smallest of Int8/Int16/Int32/Int64; ("int8", n),
    ("int16", n), ("int32", n), ("int64", n) force one; ("string", bytes),
    ("lstring", bytes), ("utf8", bytes), ("binary", bytes), ("wstring", str),
    ("ident", str), ("set", [str]), ("list", [value]),
    ("collection", [(order value or None, [(name, value)])]),
    ("extended", 10 bytes), ("single", 4 bytes), ("double", float),
    ("date", float), ("currency", int), ("true",), ("false",), ("nil",).
    """
    tag = v[0]
    if tag == "int":
        n = v[1]
        tag = ("int8" if -128 <= n <= 127 else "int16" if -32768 <= n <= 32767
               else "int32" if -2**31 <= n < 2**31 else "int64")
        v = (tag, n)
    packs = {"int8": (2, "b"), "int16": (3, "h"), "int32": (4, "i"),
             "int64": (19, "q"), "currency": (16, "q"), "date": (17, "d"),
             "double": (21, "d")}
    if tag in packs:
        code, fmt = packs[tag]
        return bytes([code]) + struct.pack("<" + fmt, v[1])
    if tag == "list":
        return b"\x01" + b"".join(write_value(x) for x in v[1]) + b"\x00"
    if tag == "extended":
        assert len(v[1]) == 10
        return b"\x05" + v[1]
    if tag == "single":
        assert len(v[1]) == 4
        return b"\x0f" + v[1]
    if tag == "string":
        return b"\x06" + _short(v[1])
    if tag == "ident":
        return b"\x07" + _short(v[1])
    if tag in ("false", "true", "nil"):
        return bytes([{"false": 8, "true": 9, "nil": 13}[tag]])
    if tag in ("binary", "lstring", "utf8"):
        code = {"binary": 10, "lstring": 12, "utf8": 20}[tag]
        return bytes([code]) + struct.pack("<I", len(v[1])) + v[1]
    if tag == "set":
        return b"\x0b" + b"".join(_short(s) for s in v[1]) + b"\x00"
    if tag == "collection":
        out = b"\x0e"
        for order, props in v[1]:
            if order is not None:
                out += write_value(order)
            out += b"\x01" + _write_props(props)
        return out + b"\x00"
    if tag == "wstring":
        raw = v[1].encode("utf-16-le")
        return b"\x12" + struct.pack("<I", len(raw) // 2) + raw
    raise ValueError("unknown value tag %r" % (tag,))


def _write_props(props):
    return b"".join(_short(n) + write_value(v) for n, v in props) + b"\x00"


def _write_component(c):
    out = b""
    if c.get("filer"):
        flags, pos = c["filer"]
        out += bytes([0xF0 | flags])
        if flags & 2:
            out += write_value(pos)
    out += _short(c["class"]) + _short(c["name"]) + _write_props(c["props"])
    out += b"".join(_write_component(ch) for ch in c.get("children", []))
    return out + b"\x00"


def write_block(comp):
    stream = b"TPF0" + _write_component(comp)
    return (b"\xff" + struct.pack("<H", 10)
            + comp["class"].upper().encode("latin-1") + b"\x00"
            + struct.pack("<HI", 0x1030, len(stream)) + stream)


def encode_tree_nodes(nodes):
    def node(n):
        text = n["text"].encode(ENCODING)[:255]
        return (_i32(25 + len(text))
                + b"".join(_i32(n[k]) for k in ("image", "selectedImage",
                                                "state", "overlay", "data"))
                + _i32(len(n["children"])) + bytes([len(text)]) + text
                + b"".join(node(ch) for ch in n["children"]))
    return _i32(len(nodes)) + b"".join(node(n) for n in nodes)


SKIN_ITEMS = ["风格1", "ExOs", "Circuit", "Modern", "Corner"]


def skin_component(item_index, extra_props=(), children=(), items=SKIN_ITEMS):
    props = list(extra_props)
    props.append(("Items.Strings",
                  ("list", [("string", s.encode(ENCODING)) for s in items])))
    props.append(("ItemIndex", ("int", item_index)))
    return {"class": "TbsSkinRadioGroup", "name": "bsSkinRadioGroup1",
            "props": props, "children": list(children), "filer": None}


def tree_component(nodes, extra_props=(), after_props=()):
    props = (list(extra_props)
             + [("Items.Data", ("binary", encode_tree_nodes(nodes)))]
             + list(after_props))
    return {"class": "TRzCheckTree", "name": "RzCheckTree1",
            "props": props, "children": [], "filer": None}


def _write_items(items, d, seen):
    """Writes items of record d; seen counts the places of each key so far."""
    out = []
    for kind, key in items:
        k = seen.get(key, 0)
        seen[key] = k + 1
        occ = d.get("_occ", {}).get(key)
        if occ is not None:
            value = occ[k]
        elif isinstance(key, tuple):
            value = d[key[0]][key[1]]
        else:
            value = d[key]
        out.append(_i32(value) if kind == "i" else _text(value))
    return b"".join(out)


def _spares(d, words):
    return b"".join(_text(s) for s in d.get("_spares", words))


def write_project(p):
    out = [write_block(p["skin"])]
    out += [_i32(p[k]) for k in ("LockAreas", "UILanguage", "ToolbarShown")]
    out.append(_i32(p.get("ScreenCount", len(p["screens"]))))
    out.append(write_block(p["tree"]))
    for s in p["screens"]:
        seen = {}
        out.append(_write_items(SCREEN_HEAD, s, seen))
        for n in range(s["ProgramCount"]):
            out.append(_i32(s["PlayOrder"][n]) + _i32(s["ProgramFlags"][n]))
        out.append(_write_items(SCREEN_TAIL, s, seen))
        out.append(_spares(s, SCREEN_SPARES))
        for prog in s["Programs"]:
            out.append(_write_items(PROGRAM_ITEMS, prog, {}))
            for a in prog["Areas"]:
                out.append(_write_items(AREA_ITEMS, a, {}))
                out.append(_spares(a, AREA_SPARES))
    return b"".join(out)
