"""The C++ store as python_reference dumps it (tests/StoreDump.h), and the
same facts taken from a Drawing, in one comparable form.

Reals are compared exactly: the dump writes them as hexadecimal floating
point, and both sides become float.hex() text (every NaN alike). Texts come
as their UTF-16 units and become str.
"""
import dataclasses
import math
from pathlib import Path
from typing import Dict, List, Tuple

from conftest import REFERENCE, run

# The store's list -> the Drawing's attribute.
LISTS = {
    "EntLine": "lines",
    "EntCirc": "circles",
    "EntArc": "arcs",
    "EntText": "texts",
    "EntPnt": "points",
    "EntMark": "marks",
    "EntDim": "dimensions",
    "EntBlk": "blocks",
    "EntSld2": "solids2",
    "EntSld3": "solids3",
    "EntSld4": "solids4",
    "EntSldC": "solids_sc",
    "EntSldE": "solids_se",
    "EntSldO": "solids_so",
    "EntSldG": "solids_sg",
}


def canonical(value):
    if isinstance(value, float):
        return "nan" if math.isnan(value) else value.hex()
    if isinstance(value, bool):
        return int(value)
    return value


def _value(text: str):
    if text.startswith("["):
        units = [int(unit, 16) for unit in text[1:-1].split(".") if unit]
        return b"".join(u.to_bytes(2, "little") for u in units).decode("utf-16-le", "surrogatepass")
    if text in ("true", "false"):
        return int(text == "true")
    if "p" in text or "nan" in text or "inf" in text:
        return canonical(float.fromhex(text.replace("-nan", "nan")))
    return int(text)


def _fields(line: str) -> List[Tuple[str, object]]:
    pairs = []
    for token in line.split():
        name, _, value = token.partition("=")
        pairs.append((name, _value(value)))
    return pairs


class Store:
    """One file's dump: how the read ended, the settings and every list."""

    def __init__(self) -> None:
        self.result: Dict[str, int] = {}
        self.settings: Dict[str, object] = {}
        self.lists: Dict[str, List[Tuple]] = {}


def dump(files: List[Path]) -> Dict[str, Store]:
    """The stores of the files, read by the C++ library, by path."""
    output = run(REFERENCE, "dump", *files).stdout.decode("utf-8")
    stores: Dict[str, Store] = {}
    store = Store()
    current = None
    for line in output.split("\n"):
        if line.startswith("file "):
            store = stores.setdefault(line[5:], Store())
        elif line.startswith("result "):
            words = line.split()
            store.result = {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}
        elif line.startswith("settings "):
            store.settings = dict(_fields(line[len("settings ") :]))
        elif line.startswith("   "):
            store.lists[current].append(tuple(v for _, v in _fields(line)))
        elif line and not line.startswith(" "):
            current = line.split()[0]
            store.lists[current] = []
    return stores


def flatten(record) -> Tuple:
    """A record's fields in order, nested records (a dimension's) inlined."""
    values = []
    for field in dataclasses.fields(record):
        value = getattr(record, field.name)
        if dataclasses.is_dataclass(value):
            values.extend(flatten(value))
        else:
            values.append(canonical(value))
    return tuple(values)


def header_of(drawing) -> Dict[str, object]:
    """The Drawing's header facts under the store's names."""
    c = drawing.current
    facts = {
        "MojiCode": int(drawing.encoding == "utf-8"),
        "Jikukaku": drawing.axis_angle,
        "ZumenFile": drawing.drawing_file,
        "ZumenXsize": drawing.paper[0],
        "ZumenYsize": drawing.paper[1],
        "AreaX1": drawing.area[0],
        "AreaY1": drawing.area[1],
        "AreaX2": drawing.area[2],
        "AreaY2": drawing.area[3],
        "CurLGrp": c.layer_group,
        "CurLay": c.layer,
        "CurCol": c.colour,
        "CurLtp": c.line_type,
        "CurWid": c.width,
        "CurMjs": c.text_kind,
        "CurMjsW": c.text_width,
        "CurMjsH": c.text_height,
        "CurMjsD": c.text_spacing,
        "CurMjsC": c.text_colour,
        "CurFont": drawing.current_font,
        "WidF": int(drawing.has_widths),
    }
    return {name: canonical(value) for name, value in facts.items()}


def header_of_store(store: Store) -> Dict[str, object]:
    return {name: store.settings[name] for name in HEADER_NAMES}


HEADER_NAMES = (
    "MojiCode Jikukaku ZumenFile ZumenXsize ZumenYsize AreaX1 AreaY1 AreaX2 AreaY2 CurLGrp CurLay "
    "CurCol CurLtp CurWid CurMjs CurMjsW CurMjsH CurMjsD CurMjsC CurFont WidF"
).split()
