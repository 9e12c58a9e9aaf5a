"""A transfer file read into records: se2arc.read(path) -> Drawing.

The header facts are read once, with the file; each kind's records are
copied out of the library in one call when they are first asked for, and
kept. A Drawing owns the library's handle and releases it when it is
garbage (or at the end of a with block).
"""
import ctypes
import gc
import os
from contextlib import contextmanager
from functools import lru_cache
from itertools import starmap
from typing import Dict, List, Optional, Sequence, Tuple

from . import _capi
from ._calls import PathLike, check, encode_path
from .errors import Error, ReadError
from .records import (
    Arc,
    Block,
    Circle,
    Current,
    Dimension,
    Entity,
    IndicatedPoint,
    Line,
    Mark,
    Point,
    Solid2,
    Solid3,
    Solid4,
    SolidSC,
    SolidSE,
    SolidSG,
    SolidSO,
    Text,
    TextKind,
)
from .writer import Writer

ENCODINGS = {
    0: "cp932",
    1: "utf-8",
    2: "utf-16-le",
    3: "utf-16-be",
}

# Kind code -> the Drawing's attribute and the record class.
KINDS: Dict[int, Tuple[str, type]] = {
    _capi.KIND_LINE: ("lines", Line),
    _capi.KIND_CIRCLE: ("circles", Circle),
    _capi.KIND_ARC: ("arcs", Arc),
    _capi.KIND_TEXT: ("texts", Text),
    _capi.KIND_POINT: ("points", Point),
    _capi.KIND_MARK: ("marks", Mark),
    _capi.KIND_DIM: ("dimensions", Dimension),
    _capi.KIND_BLOCK: ("blocks", Block),
    _capi.KIND_SOLID2: ("solids2", Solid2),
    _capi.KIND_SOLID3: ("solids3", Solid3),
    _capi.KIND_SOLID4: ("solids4", Solid4),
    _capi.KIND_SOLID_SC: ("solids_sc", SolidSC),
    _capi.KIND_SOLID_SE: ("solids_se", SolidSE),
    _capi.KIND_SOLID_SO: ("solids_so", SolidSO),
    _capi.KIND_SOLID_SG: ("solids_sg", SolidSG),
}


def read(path: PathLike) -> "Drawing":
    """Reads a transfer file whole.

    Raises ReadError, naming the file and the cause, when the file is
    missing, cannot be read, is cut short by a NUL byte (UTF-16 without its
    byte-order mark among such files) or memory runs out. Content that is
    not what the host writes is no error: the Drawing says how the file
    looked (encoding, replaced_bytes, from_host).
    """
    name = os.fspath(path)
    handle = ctypes.c_void_p()
    code = _capi.lib.se2arc_open(ctypes.byref(handle))
    if code != _capi.OK:
        raise ReadError(name, _capi.lib.se2arc_errstr(code).decode(), code)
    try:
        encoded = encode_path(path)
        code = _capi.lib.se2arc_read(handle, encoded, len(encoded))
        if code != _capi.OK:
            message = _capi.lib.se2arc_errmsg(handle).decode("utf-8", "replace")
            raise ReadError(name, _cause(message), code)
        return Drawing(handle.value, name)
    except BaseException:
        _capi.lib.se2arc_close(handle)
        raise


def _cause(message: str) -> str:
    """The library's message without the file's name, which ReadError adds."""
    head, separator, tail = message.rpartition(": ")
    return tail if separator else message


class Drawing:
    """The records and header facts of one transfer file.

    Records per kind (lines, circles, arcs, texts, points, marks,
    dimensions, blocks, solids2, solids3, solids4, solids_sc, solids_se,
    solids_so, solids_sg) and all of them in file order (entities). The
    read's report: encoding ("cp932", "utf-8", "utf-16-le", "utf-16-be"),
    replaced_bytes (bytes that named no character were read as a stand-in:
    the file was most likely written in another encoding, and writing its
    texts back would damage them), from_host (the file began with "hq" as
    the host writes it).
    """

    def __init__(self, handle: int, path: str) -> None:
        self._handle: Optional[int] = handle
        self._records: Dict[int, list] = {}
        self._writer: Optional[Writer] = None
        self.path = path
        report = _capi.ReadReport()
        check(handle, _capi.lib.se2arc_read_report_get(handle, ctypes.byref(report)))
        self.encoding: str = ENCODINGS.get(report.encoding, "cp932")
        self.replaced_bytes: bool = bool(report.replaced_bytes)
        self.from_host: bool = bool(report.from_host)
        self._read_header(handle)

    # --- the handle -------------------------------------------------------

    @property
    def handle(self) -> int:
        if self._handle is None:
            raise Error("the drawing is closed", _capi.MISUSE)
        return self._handle

    def close(self) -> None:
        """Releases the library's handle; records already copied stay usable."""
        if self._handle is not None:
            _capi.lib.se2arc_close(self._handle)
            self._handle = None

    def __enter__(self) -> "Drawing":
        return self

    def __exit__(self, *exception: object) -> None:
        self.close()

    def __del__(self) -> None:
        self.close()

    # --- header facts -----------------------------------------------------

    def _read_header(self, handle: int) -> None:
        h = _capi.Header()
        check(handle, _capi.lib.se2arc_header_get(handle, ctypes.byref(h)))
        self.scales: Tuple[float, ...] = tuple(h.layer_group_scale)
        """Each layer group's scale as its denominator: 100 for 1:100."""
        self.paper: Tuple[float, float] = (h.paper_width, h.paper_height)
        """The sheet in paper millimetres."""
        self.axis_angle: float = h.axis_angle
        self.area: Tuple[float, float, float, float] = (h.area_x1, h.area_y1, h.area_x2, h.area_y2)
        self.current = Current(
            h.current_layer_group,
            h.current_layer,
            h.current_colour,
            h.current_line_type,
            h.current_width,
            h.current_text_kind,
            h.current_text_width,
            h.current_text_height,
            h.current_text_spacing,
            h.current_text_colour,
        )
        self.layer_group_states: Tuple[int, ...] = tuple(h.layer_group_state)
        self.layer_states: Tuple[Tuple[int, ...], ...] = tuple(
            tuple(h.layer_state[group * 16 : group * 16 + 16]) for group in range(16)
        )
        self.text_kinds: Dict[int, TextKind] = {
            kind: TextKind(k.width, k.height, k.spacing, k.colour)
            for kind, k in enumerate(h.text_kinds)
            if kind >= 1
        }
        self.indicated_points: Dict[int, IndicatedPoint] = {
            number: IndicatedPoint(p.x, p.y, p.mark)
            for number, p in enumerate(h.indicated_points)
            if number >= 1 and p.used
        }
        self.has_widths: bool = bool(h.has_widths)
        self.layer_group_names: Tuple[str, ...] = tuple(
            self._name(_capi.lib.se2arc_layer_group_name, group) for group in range(16)
        )
        self.layer_names: Tuple[Tuple[str, ...], ...] = tuple(
            tuple(self._name(_capi.lib.se2arc_layer_name, group, layer) for layer in range(16))
            for group in range(16)
        )
        self.drawing_file: str = self._name(_capi.lib.se2arc_drawing_file_name)
        self.current_font: str = self._name(_capi.lib.se2arc_current_font)

    def _name(self, function, *arguments: int) -> str:
        text = ctypes.c_void_p()
        length = _capi.size_t()
        check(self._handle, function(self._handle, *arguments, ctypes.byref(text), ctypes.byref(length)))
        return _capi.text_at(text.value or 0, length.value)

    # --- records ----------------------------------------------------------

    def count(self, kind: int) -> int:
        """How many entities of a kind code (1 .. 15) the drawing holds."""
        return _capi.lib.se2arc_count(self.handle, kind)

    def records(self, kind: int) -> list:
        """The records of a kind code, copied out in one call and kept."""
        cached = self._records.get(kind)
        if cached is None:
            cached = self._copy_records(kind)
            self._records[kind] = cached
        return cached

    def _copy_records(self, kind: int) -> list:
        count = self.count(kind)
        if count == 0:
            return []
        structure = _capi.RECORD_TYPES[kind]
        size = ctypes.sizeof(structure)
        buffer = bytearray(count * size)
        target = (ctypes.c_char * len(buffer)).from_buffer(buffer)
        check(self.handle, _capi.lib.se2arc_records(self.handle, kind, 0, count, target, size))
        with _no_cycle_collection():
            return _CONVERTERS[kind](_layout(structure).iter_unpack(buffer))

    @property
    def entities(self) -> List[Entity]:
        """Every entity in file order (entries taken out are skipped)."""
        count = _capi.lib.se2arc_order_count(self.handle)
        order = (_capi.Entry * count)()
        if count:
            check(self.handle, _capi.lib.se2arc_order(self.handle, 0, count, order))
        return [self.records(entry.kind)[entry.index] for entry in order if entry.kind in KINDS]

    def writer(self, replace: bool = False) -> Writer:
        """A Writer of commands for the host with a queue of its own, empty,
        its record of attributes started afresh. A writer made before it
        loses its queue and refuses every call (CourseError). replace=True
        writes characters that the file's encoding cannot hold as "?"
        instead of raising UnencodableText."""
        self._writer = Writer(self, replace)
        return self._writer

    def _is_current(self, writer: Writer) -> bool:
        return self._writer is writer

    def __repr__(self) -> str:
        counts = ", ".join(
            f"{name} {self.count(kind)}" for kind, (name, _) in KINDS.items() if self.count(kind)
        )
        return f"<se2arc.Drawing {self.path!r}: {counts or 'no entity'}>"


def _records_property(kind: int, name: str):
    def get(self: Drawing) -> list:
        return self.records(kind)

    get.__name__ = name
    get.__doc__ = f"The drawing's {name}, in the order they were read."
    return property(get)


for _kind, (_name, _) in KINDS.items():
    setattr(Drawing, _name, _records_property(_kind, _name))


@contextmanager
def _no_cycle_collection():
    """Records hold no cycles, but the collector would pass over the
    million new objects again and again while they are made: a third of
    the time of a large read."""
    enabled = gc.isenabled()
    gc.disable()
    try:
        yield
    finally:
        if enabled:
            gc.enable()


@lru_cache(maxsize=None)
def _layout(structure: type):
    return _capi.flat_layout(structure)


# --- from C records to Python records ------------------------------------
#
# Each record unpacks into its leaf fields in the C struct's order, which is
# the dataclass's order: numbers go straight in, texts come as a pointer and
# a length.


def _plain(record_class: type):
    # starmap calls the class from C, without a Python loop around it: a
    # third less time than a list comprehension for a million records.
    def convert(rows) -> list:
        return list(starmap(record_class, rows))

    return convert


def _texts(rows) -> list:
    texts = _capi.text_at
    fonts: Dict[bytes, str] = {}
    records = []
    for row in rows:
        records.append(_text(row, texts, fonts))
    return records


def _text(row: Sequence, texts, fonts: Dict[bytes, str]) -> Text:
    font_pointer, font_length, text_pointer, text_length = row[17:21]
    font_bytes = ctypes.string_at(font_pointer, font_length) if font_length else b""
    font = fonts.get(font_bytes)
    if font is None:
        font = fonts[font_bytes] = font_bytes.decode("utf-8")
    return Text(*row[:17], font, texts(text_pointer, text_length))


def _dimensions(rows) -> list:
    fonts: Dict[bytes, str] = {}
    return [Dimension(*row[:7], Line(*row[7:19]), _text(row[19:40], _capi.text_at, fonts)) for row in rows]


def _blocks(rows) -> list:
    return [Block(*row[:9], _capi.text_at(row[9], row[10])) for row in rows]


_CONVERTERS = {
    _capi.KIND_LINE: _plain(Line),
    _capi.KIND_CIRCLE: _plain(Circle),
    _capi.KIND_ARC: _plain(Arc),
    _capi.KIND_TEXT: _texts,
    _capi.KIND_POINT: _plain(Point),
    _capi.KIND_MARK: _plain(Mark),
    _capi.KIND_DIM: _dimensions,
    _capi.KIND_BLOCK: _blocks,
    _capi.KIND_SOLID2: _plain(Solid2),
    _capi.KIND_SOLID3: _plain(Solid3),
    _capi.KIND_SOLID4: _plain(Solid4),
    _capi.KIND_SOLID_SC: _plain(SolidSC),
    _capi.KIND_SOLID_SE: _plain(SolidSE),
    _capi.KIND_SOLID_SO: _plain(SolidSO),
    _capi.KIND_SOLID_SG: _plain(SolidSG),
}
