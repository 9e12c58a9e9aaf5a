"""A transfer file read into records: se2arc.read(path) -> Drawing.

The header facts are read once, with the file; a kind's records are made
from the library's C records when they are indexed or iterated
(sequences.py). The library's handle is released by close() (or at the end
of a with block), or when neither the Drawing nor any of its records is
left.
"""
import ctypes
import os
from itertools import compress
from typing import Dict, Optional, Tuple

from . import _capi
from ._calls import PathLike, check, encode_path
from .errors import Error, ReadError
from .kind_store import KindStore, LibraryHandle
from .records import (
    Arc,
    Block,
    Circle,
    Current,
    Dimension,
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
from .sequences import Entities, Records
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
    library = LibraryHandle(handle.value)
    try:
        encoded = encode_path(path)
        code = _capi.lib.se2arc_read(library.value, encoded, len(encoded))
        if code != _capi.OK:
            message = _capi.lib.se2arc_errmsg(library.value).decode("utf-8", "replace")
            raise ReadError(name, _cause(message), code)
        return Drawing(library, name)
    except BaseException:
        library.close()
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

    def __init__(self, library: LibraryHandle, path: str) -> None:
        self._library = library
        self._records: Dict[int, Records] = {}
        self._entities: Optional[Entities] = None
        self._writer: Optional[Writer] = None
        self.path = path
        handle = self.handle
        report = _capi.ReadReport()
        check(handle, _capi.lib.se2arc_read_report_get(handle, ctypes.byref(report)))
        self.encoding: str = ENCODINGS.get(report.encoding, "cp932")
        self.replaced_bytes: bool = bool(report.replaced_bytes)
        self.from_host: bool = bool(report.from_host)
        self._read_header(handle)

    # --- the handle -------------------------------------------------------

    @property
    def handle(self) -> int:
        if self._library.value is None:
            raise Error("the drawing is closed", _capi.MISUSE)
        return self._library.value

    def close(self) -> None:
        """Releases the library's handle. The records of the kinds already
        asked for (and of every kind, once the entities were) are copied
        first and stay readable."""
        for records in self._records.values():
            records._store.detach()
        self._library.close()

    def __enter__(self) -> "Drawing":
        return self

    def __exit__(self, *exception: object) -> None:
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
        check(self.handle, function(self.handle, *arguments, ctypes.byref(text), ctypes.byref(length)))
        return _capi.text_at(text.value or 0, length.value)

    # --- records ----------------------------------------------------------

    def count(self, kind: int) -> int:
        """How many entities of a kind code (1 .. 15) the drawing holds."""
        return _capi.lib.se2arc_count(self.handle, kind)

    def records(self, kind: int) -> Records:
        """The records of a kind code (1 .. 15), each made when it is asked for."""
        records = self._records.get(kind)
        if records is None:
            if kind not in KINDS:
                raise KeyError(f"no kind {kind}")
            records = Records(KindStore(self._library, kind, KINDS[kind][1]))
            self._records[kind] = records
        return records

    @property
    def entities(self) -> Entities:
        """Every entity in file order (entries taken out are skipped)."""
        if self._entities is None:
            count = _capi.lib.se2arc_order_count(self.handle)
            order = (_capi.Entry * count)()
            if count:
                check(self.handle, _capi.lib.se2arc_order(self.handle, 0, count, order))
            pairs = memoryview(order).cast("B").cast("i")
            kinds, indices = pairs[0::2].tolist(), pairs[1::2].tolist()
            known = [kind in KINDS for kind in kinds]
            stores = {kind: self.records(kind)._store for kind in KINDS}
            self._entities = Entities(stores, list(compress(kinds, known)), list(compress(indices, known)))
        return self._entities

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
    def get(self: Drawing) -> Records:
        return self.records(kind)

    get.__name__ = name
    get.__doc__ = f"The drawing's {name}, in the order they were read."
    return property(get)


for _kind, (_name, _) in KINDS.items():
    setattr(Drawing, _name, _records_property(_kind, _name))
