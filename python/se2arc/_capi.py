"""The C interface of the se2arc library (se2arc.h) as ctypes sees it.

Loads the library that travels in this package: se2arc.dll on Windows (the
wheel carries the one of Python's bitness), libse2arc.so on Linux. The
environment variable SE2ARC_LIBRARY names another file, for a build of the
library that is not installed. Only this module touches ctypes; the
structures mirror the header's field for field, and the library checks each
record's size on every bulk copy.
"""
import ctypes
import os
import struct
import sys
from pathlib import Path
from typing import List, Tuple

OK = 0
ERROR = 1
NOMEM = 2
NOTFOUND = 3
CUT = 9
MISUSE = 10
REFUSED = 11
DAMAGED = 12
RANGE = 13
UNENCODABLE = 14
COURSE = 15
LOSS = 16

KIND_LINE = 1
KIND_CIRCLE = 2
KIND_ARC = 3
KIND_TEXT = 4
KIND_POINT = 5
KIND_MARK = 6
KIND_DIM = 7
KIND_BLOCK = 8
KIND_SOLID2 = 9
KIND_SOLID3 = 10
KIND_SOLID4 = 11
KIND_SOLID_SC = 12
KIND_SOLID_SE = 13
KIND_SOLID_SO = 14
KIND_SOLID_SG = 15
KIND_COUNT = 16

i32 = ctypes.c_int32
f64 = ctypes.c_double
size_t = ctypes.c_size_t
text_pointer = ctypes.c_void_p  # const char*, read with its length by ctypes.string_at


class Attributes(ctypes.Structure):
    _fields_ = [
        ("indicated_point", i32),
        ("layer_group", i32),
        ("layer", i32),
        ("colour", i32),
        ("line_type", i32),
        ("width", i32),
        ("flags", i32),
    ]


class LineRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes), ("polyline", i32)] + [(n, f64) for n in ("x1", "y1", "x2", "y2")]


class CircleRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes)] + [(n, f64) for n in ("cx", "cy", "r")]


class ArcRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes)] + [
        (n, f64) for n in ("cx", "cy", "r", "start", "end", "flatness", "tilt")
    ]


class TextRecord(ctypes.Structure):
    _fields_ = (
        [("attr", Attributes), ("keyword", i32), ("base_point", i32), ("kind", i32)]
        + [(n, f64) for n in ("width", "height", "spacing", "x1", "y1", "x2", "y2")]
        + [("font", text_pointer), ("font_len", size_t), ("text", text_pointer), ("text_len", size_t)]
    )


class PointRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes), ("x", f64), ("y", f64)]


class MarkRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes)] + [(n, f64) for n in ("x", "y", "scale", "angle")] + [("code", i32)]


class DimRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes), ("line", LineRecord), ("text", TextRecord)]


class BlockRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes), ("x", f64), ("y", f64), ("name", text_pointer), ("name_len", size_t)]


def _solid(corners: int) -> type:
    names = [f"{axis}{i}" for i in range(1, corners + 1) for axis in "xy"]
    fields = [("attr", Attributes), ("rgb", i32)] + [(n, f64) for n in names]
    return type(f"Solid{corners}Record", (ctypes.Structure,), {"_fields_": fields})


Solid2Record = _solid(2)
Solid3Record = _solid(3)
Solid4Record = _solid(4)


class SolidArcRecord(ctypes.Structure):
    _fields_ = (
        [("attr", Attributes), ("rgb", i32)]
        + [(n, f64) for n in ("cx", "cy", "r", "flatness", "tilt", "start", "sweep")]
        + [("code", i32)]
    )


class SolidRingRecord(ctypes.Structure):
    _fields_ = [("attr", Attributes), ("rgb", i32)] + [
        (n, f64) for n in ("cx", "cy", "r", "flatness", "tilt", "start", "sweep", "inner_r")
    ]


class Entry(ctypes.Structure):
    _fields_ = [("kind", i32), ("index", i32)]


class ReadReport(ctypes.Structure):
    _fields_ = [("encoding", i32), ("replaced_bytes", i32), ("from_host", i32)]


class TextKindRecord(ctypes.Structure):
    _fields_ = [("width", f64), ("height", f64), ("spacing", f64), ("colour", i32)]


class IndicatedPointRecord(ctypes.Structure):
    _fields_ = [("used", i32), ("mark", i32), ("x", f64), ("y", f64)]


class Header(ctypes.Structure):
    _fields_ = [
        ("layer_group_scale", f64 * 16),
        ("paper_width", f64),
        ("paper_height", f64),
        ("axis_angle", f64),
        ("area_x1", f64),
        ("area_y1", f64),
        ("area_x2", f64),
        ("area_y2", f64),
        ("current_layer_group", i32),
        ("current_layer", i32),
        ("current_colour", i32),
        ("current_line_type", i32),
        ("current_width", i32),
        ("current_text_kind", i32),
        ("current_text_width", f64),
        ("current_text_height", f64),
        ("current_text_spacing", f64),
        ("current_text_colour", i32),
        ("layer_group_state", i32 * 16),
        ("layer_state", i32 * 256),
        ("text_kinds", TextKindRecord * 11),
        ("indicated_points", IndicatedPointRecord * 100),
        ("indicated_point_count", i32),
        ("has_widths", i32),
        ("has_bz", i32),
        ("utf8", i32),
    ]


class Overrides(ctypes.Structure):
    _fields_ = [
        (n, i32)
        for n in ("layer_group", "layer", "colour", "line_type", "width", "text_colour", "base_point", "solid_rgb")
    ]


LEFT_OUT_REASONS = ("block reference", "degenerate", "code not taken", "no record")


class LeftOut(ctypes.Structure):
    _fields_ = [
        ("count", (i32 * len(LEFT_OUT_REASONS)) * KIND_COUNT),
        ("total", i32),
        ("stopped_by_esc", i32),
    ]


class Rule(ctypes.Structure):
    _fields_ = [
        ("kinds", ctypes.c_uint32),
        ("layer_groups", ctypes.c_uint32),
        ("layers", ctypes.c_uint32),
        ("colours", ctypes.POINTER(i32)),
        ("colour_count", i32),
        ("drop", i32),
        ("overrides", Overrides),
        ("find", ctypes.c_char_p),
        ("find_len", size_t),
        ("replace", ctypes.c_char_p),
        ("replace_len", size_t),
    ]


class ReemitReport(ctypes.Structure):
    _fields_ = [("written", i32), ("dropped", i32 * KIND_COUNT), ("dropped_total", i32)]


TEXT_STRICT = 0
TEXT_REPLACE = 1


RECORD_TYPES = {
    KIND_LINE: LineRecord,
    KIND_CIRCLE: CircleRecord,
    KIND_ARC: ArcRecord,
    KIND_TEXT: TextRecord,
    KIND_POINT: PointRecord,
    KIND_MARK: MarkRecord,
    KIND_DIM: DimRecord,
    KIND_BLOCK: BlockRecord,
    KIND_SOLID2: Solid2Record,
    KIND_SOLID3: Solid3Record,
    KIND_SOLID4: Solid4Record,
    KIND_SOLID_SC: SolidArcRecord,
    KIND_SOLID_SE: SolidArcRecord,
    KIND_SOLID_SO: SolidRingRecord,
    KIND_SOLID_SG: SolidRingRecord,
}

_STRUCT_CODES = {
    ctypes.c_int32: "i",
    ctypes.c_double: "d",
    ctypes.c_size_t: "N",
    ctypes.c_void_p: "P",
}


def leaves(structure: type) -> List[Tuple[int, str]]:
    """A C record's leaf fields in order as (offset, struct code), nested
    structs inlined, from ctypes' own offsets."""
    found: List[Tuple[int, str]] = []
    _append_leaves(structure, 0, found)
    return found


def _append_leaves(structure: type, base: int, found: List[Tuple[int, str]]) -> None:
    for name, field_type in structure._fields_:
        offset = base + getattr(structure, name).offset
        if isinstance(field_type, type) and issubclass(field_type, ctypes.Structure):
            _append_leaves(field_type, offset, found)
        else:
            found.append((offset, _STRUCT_CODES[field_type]))


def flat_layout(structure: type) -> struct.Struct:
    """A struct.Struct that unpacks one C record into its leaf fields in order.

    Built from ctypes' own offsets, padding included, so that a whole array
    of records unpacks with iter_unpack at C speed.
    """
    codes: List[str] = []
    position = 0
    for offset, code in leaves(structure):
        codes.append("x" * (offset - position) + code)
        position = offset + struct.calcsize("@" + code)
    codes.append("x" * (ctypes.sizeof(structure) - position))
    layout = struct.Struct("@" + "".join(codes))
    if layout.size != ctypes.sizeof(structure):
        raise ImportError(f"se2arc: the layout of {structure.__name__} is not understood")
    return layout


def library_path() -> Path:
    override = os.environ.get("SE2ARC_LIBRARY")
    if override:
        return Path(override)
    name = "se2arc.dll" if sys.platform == "win32" else "libse2arc.so"
    return Path(__file__).resolve().parent / name


def _load() -> ctypes.CDLL:
    path = library_path()
    try:
        return ctypes.CDLL(str(path))
    except OSError as error:
        bits = struct.calcsize("P") * 8
        raise ImportError(
            f"se2arc cannot load its library {path} into this {bits}-bit Python on {sys.platform}: {error}. "
            "Install the wheel made for this platform and bitness."
        ) from None


lib = _load()

_drawing = ctypes.c_void_p
_text = ctypes.c_char_p
_out_text = ctypes.POINTER(ctypes.c_void_p)
_out_size = ctypes.POINTER(size_t)

_PROTOTYPES: Tuple[Tuple[str, type, Tuple[type, ...]], ...] = (
    ("se2arc_version", ctypes.c_char_p, ()),
    ("se2arc_version_number", i32, ()),
    ("se2arc_errstr", ctypes.c_char_p, (ctypes.c_int,)),
    ("se2arc_errmsg", ctypes.c_char_p, (_drawing,)),
    ("se2arc_open", ctypes.c_int, (ctypes.POINTER(_drawing),)),
    ("se2arc_close", None, (_drawing,)),
    ("se2arc_read", ctypes.c_int, (_drawing, _text, size_t)),
    ("se2arc_read_report_get", ctypes.c_int, (_drawing, ctypes.POINTER(ReadReport))),
    ("se2arc_header_get", ctypes.c_int, (_drawing, ctypes.POINTER(Header))),
    ("se2arc_layer_group_name", ctypes.c_int, (_drawing, i32, _out_text, _out_size)),
    ("se2arc_layer_name", ctypes.c_int, (_drawing, i32, i32, _out_text, _out_size)),
    ("se2arc_drawing_file_name", ctypes.c_int, (_drawing, _out_text, _out_size)),
    ("se2arc_current_font", ctypes.c_int, (_drawing, _out_text, _out_size)),
    ("se2arc_count", i32, (_drawing, i32)),
    ("se2arc_kind_keyword", ctypes.c_char_p, (i32,)),
    ("se2arc_kind_name", ctypes.c_char_p, (i32,)),
    ("se2arc_records", ctypes.c_int, (_drawing, i32, i32, i32, ctypes.c_void_p, size_t)),
    ("se2arc_record_texts", ctypes.c_int, (_drawing, i32, i32, i32, _out_text, _out_size)),
    ("se2arc_order_count", i32, (_drawing,)),
    ("se2arc_order", ctypes.c_int, (_drawing, i32, i32, ctypes.POINTER(Entry))),
    ("se2arc_writer_init", ctypes.c_int, (_drawing,)),
    ("se2arc_delete_selection", ctypes.c_int, (_drawing,)),
    ("se2arc_write_raw", ctypes.c_int, (_drawing, _text, size_t)),
    ("se2arc_write_comment", ctypes.c_int, (_drawing, _text, size_t)),
    ("se2arc_write_layer_group", ctypes.c_int, (_drawing, i32)),
    ("se2arc_write_layer", ctypes.c_int, (_drawing, i32)),
    ("se2arc_write_colour", ctypes.c_int, (_drawing, i32, i32)),
    ("se2arc_write_line_type", ctypes.c_int, (_drawing, i32, i32)),
    ("se2arc_write_width", ctypes.c_int, (_drawing, i32)),
    ("se2arc_write_text_kind", ctypes.c_int, (_drawing, i32, f64, f64, f64, i32, i32)),
    ("se2arc_write_base_point", ctypes.c_int, (_drawing, i32)),
    ("se2arc_write_font", ctypes.c_int, (_drawing, _text, size_t)),
    ("se2arc_write_point_colour", ctypes.c_int, (_drawing, i32, i32)),
    ("se2arc_write_solid_colour", ctypes.c_int, (_drawing, i32)),
    ("se2arc_write_solid_rgb", ctypes.c_int, (_drawing, i32, i32, i32)),
    ("se2arc_write_flags", ctypes.c_int, (_drawing, i32)),
    ("se2arc_text_length", ctypes.c_int, (_text, size_t, f64, f64, f64, ctypes.POINTER(ctypes.c_double))),
    ("se2arc_write_line", ctypes.c_int, (_drawing, f64, f64, f64, f64)),
    ("se2arc_write_point", ctypes.c_int, (_drawing, f64, f64)),
    ("se2arc_write_mark", ctypes.c_int, (_drawing, f64, f64, f64, f64, i32)),
    ("se2arc_write_circle", ctypes.c_int, (_drawing, f64, f64, f64)),
    ("se2arc_write_arc", ctypes.c_int, (_drawing, f64, f64, f64, f64, f64, f64, f64)),
    ("se2arc_write_text", ctypes.c_int, (_drawing, i32, f64, f64, f64, f64, _text, size_t)),
    ("se2arc_write_dim", ctypes.c_int, (_drawing,) + (f64,) * 8 + (_text, size_t)),
    ("se2arc_write_solid2", ctypes.c_int, (_drawing,) + (f64,) * 4),
    ("se2arc_write_solid3", ctypes.c_int, (_drawing,) + (f64,) * 6),
    ("se2arc_write_solid4", ctypes.c_int, (_drawing,) + (f64,) * 8),
    ("se2arc_write_solid_sc", ctypes.c_int, (_drawing,) + (f64,) * 7 + (i32,)),
    ("se2arc_write_solid_se", ctypes.c_int, (_drawing,) + (f64,) * 7 + (i32,)),
    ("se2arc_write_solid_so", ctypes.c_int, (_drawing,) + (f64,) * 8),
    ("se2arc_write_solid_sg", ctypes.c_int, (_drawing,) + (f64,) * 8),
    ("se2arc_polyline_add", ctypes.c_int, (_drawing, f64, f64, f64, f64)),
    ("se2arc_write_polyline", ctypes.c_int, (_drawing,)),
    ("se2arc_polyline_reset", ctypes.c_int, (_drawing,)),
    ("se2arc_reemit", ctypes.c_int, (_drawing, ctypes.POINTER(Overrides), i32)),
    ("se2arc_left_out_get", ctypes.c_int, (_drawing, ctypes.POINTER(LeftOut))),
    ("se2arc_reemit_rules", ctypes.c_int, (_drawing, ctypes.POINTER(Rule), i32, i32)),
    ("se2arc_reemit_report_get", ctypes.c_int, (_drawing, ctypes.POINTER(ReemitReport))),
    ("se2arc_set_text_mode", ctypes.c_int, (_drawing, i32)),
    ("se2arc_replaced_count", i32, (_drawing,)),
    ("se2arc_queue_count", i32, (_drawing,)),
    ("se2arc_queue_line", ctypes.c_int, (_drawing, i32, _out_text, _out_size)),
    ("se2arc_queue_clear", ctypes.c_int, (_drawing,)),
    ("se2arc_save", ctypes.c_int, (_drawing, _text, size_t)),
    ("se2arc_save_losing", ctypes.c_int, (_drawing, _text, size_t)),
)

for _name, _result, _arguments in _PROTOTYPES:
    _function = getattr(lib, _name)
    _function.restype = _result
    _function.argtypes = list(_arguments)


def text_at(pointer: int, length: int) -> str:
    """A UTF-8 text the library handed out, as a str."""
    return ctypes.string_at(pointer, length).decode("utf-8") if length else ""
