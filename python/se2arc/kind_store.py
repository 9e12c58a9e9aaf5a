"""One kind's C records as the library hands them out, read without making a
Python object per record: records are made for the runs a caller asks for,
and one field of every record (a column) is read straight from the C
records.

While the drawing is open, runs of records are copied from the library into
one small buffer, which stays in the processor's cache; a copy of the whole
kind (with its texts decoded) is made only where it is needed: before the
drawing closes, and for numpy arrays over the records.
"""
import ctypes
import dataclasses
import struct
from itertools import starmap
from typing import Callable, Dict, List, Optional, Sequence, Tuple

from . import _capi
from .errors import Error, check
from .records import Block, Dimension, Line, Text

# Records copied from the library per call: large enough that the call's
# cost vanishes, small enough that the buffer stays in the cache.
RUN = 4096


class LibraryHandle:
    """The library's handle of one drawing, closed by close() or when the
    last holder (the Drawing, or a kind's records) lets it go."""

    __slots__ = ("value",)

    def __init__(self, value: int) -> None:
        self.value: Optional[int] = value

    def close(self) -> None:
        if self.value is not None:
            _capi.lib.se2arc_close(self.value)
            self.value = None

    def __del__(self) -> None:
        self.close()


@dataclasses.dataclass(frozen=True)
class Field:
    """A number field of a kind's records: its name as the record has it
    ("line.x1" inside a dimension's line), its offset in the C record and
    its struct code ("i" or "d")."""

    name: str
    offset: int
    code: str


def number_fields(record_class: type, structure: type) -> List[Field]:
    """The number fields of a record class over its C struct, in order.

    The record's fields follow the C record's leaves one for one, except
    that a text is two leaves (pointer and length) and takes no column.
    """
    found: List[Field] = []
    _walk(record_class, iter(_capi.leaves(structure)), "", found)
    return found


def _walk(record_class: type, leaves, prefix: str, found: List[Field]) -> None:
    for field in dataclasses.fields(record_class):
        if dataclasses.is_dataclass(field.type):
            _walk(field.type, leaves, f"{prefix}{field.name}.", found)
        elif field.type is str:
            next(leaves), next(leaves)
        else:
            offset, code = next(leaves)
            found.append(Field(prefix + field.name, offset, code))


# --- from C records to Python records --------------------------------------
#
# A maker turns rows (a record's leaf fields in order, as struct unpacks
# them) into records; a kind with texts takes them decoded, one tuple of
# strings per record, from its run's block of texts.

Strings = Tuple[str, ...]


def _plain(record_class: type):
    def make(rows, strings: Optional[Sequence[Strings]]) -> list:
        # starmap calls the class from C, without a Python loop around it.
        return list(starmap(record_class, rows))

    return make


def _with_texts(build: Callable):
    def make(rows, strings: Optional[Sequence[Strings]]) -> list:
        return list(map(build, rows, strings))

    return make


def _text(row, strings: Strings) -> Text:
    return Text(*row[:17], *strings)


def _dimension(row, strings: Strings) -> Dimension:
    return Dimension(*row[:7], Line(*row[7:19]), Text(*row[19:36], *strings))


def _block(row, strings: Strings) -> Block:
    return Block(*row[:9], *strings)


# Kind -> the maker of its records and the places of its texts' lengths in a
# row, for the kinds with texts.
_TEXT_KINDS = {
    _capi.KIND_TEXT: (_with_texts(_text), (18, 20)),
    _capi.KIND_DIM: (_with_texts(_dimension), (37, 39)),
    _capi.KIND_BLOCK: (_with_texts(_block), (10,)),
}


def _split(block: bytes, records: int, lengths: Callable[[], List[int]]) -> List[str]:
    """A block of texts, each followed by a NUL, as its texts. `lengths`
    gives each text's length in bytes, for a block in which a text holds a
    NUL of its own."""
    pieces = block.decode("utf-8").split("\0")
    if len(pieces) == records + 1:
        return pieces[:-1]
    texts, start = [], 0
    for length in lengths():
        texts.append(block[start : start + length].decode("utf-8"))
        start += length + 1
    return texts


class KindStore:
    """The C records of one kind of one drawing."""

    def __init__(self, library: LibraryHandle, kind: int, record_class: type) -> None:
        self.kind = kind
        self.record_class = record_class
        self._library: Optional[LibraryHandle] = library
        self._structure = _capi.RECORD_TYPES[kind]
        self._layout = _capi.flat_layout(self._structure)
        self.size = self._layout.size
        self.count: int = _capi.lib.se2arc_count(self._handle(), kind)
        self._make, self._length_places = _TEXT_KINDS.get(kind, (_plain(record_class), ()))
        self.fields: Dict[str, Field] = {f.name: f for f in number_fields(record_class, self._structure)}
        # The whole kind once copied, and its texts.
        self._whole: Optional[memoryview] = None
        self._strings: Optional[List[Strings]] = None
        # The run last copied from the library, its first record and texts.
        self._run = bytearray()
        self._run_first = -1
        self._run_strings: Optional[List[Strings]] = None

    # --- from the library --------------------------------------------------

    def _handle(self) -> int:
        if self._library is None or self._library.value is None:
            raise Error("the drawing is closed", _capi.MISUSE)
        return self._library.value

    def _copy(self, target: bytearray, first: int, count: int) -> None:
        handle = self._handle()
        place = (ctypes.c_char * len(target)).from_buffer(target)
        try:
            check(handle, _capi.lib.se2arc_records(handle, self.kind, first, count, place, self.size))
        finally:
            del place

    def _texts(self, first: int, rows: memoryview) -> List[Strings]:
        """The texts of the records from `first` whose C records are `rows`,
        one tuple of strings per record."""
        handle = self._handle()
        count = len(rows) // self.size
        start, length = ctypes.c_void_p(), _capi.size_t()
        check(handle, _capi.lib.se2arc_record_texts(handle, self.kind, first, count, ctypes.byref(start), ctypes.byref(length)))
        block = ctypes.string_at(start.value, length.value) if length.value else b""
        places = self._length_places

        def lengths() -> List[int]:
            return [row[place] for row in self._layout.iter_unpack(rows) for place in places]

        texts = _split(block, count * len(places), lengths)
        return list(zip(*(texts[k :: len(places)] for k in range(len(places)))))

    # --- runs and records --------------------------------------------------

    def _rows_of_run(self, first: int) -> memoryview:
        """The C records of the run that starts at `first` (a multiple of RUN)."""
        count = min(RUN, self.count - first)
        if self._whole is not None:
            return self._whole[first * self.size : (first + count) * self.size]
        if self._run_first != first:
            if len(self._run) < count * self.size:
                self._run = bytearray(min(RUN, self.count) * self.size)
            self._run_first = -1
            self._copy(self._run, first, count)
            self._run_strings = None
            self._run_first = first
        return memoryview(self._run)[: count * self.size]

    def _strings_of_run(self, first: int, rows: memoryview) -> Optional[List[Strings]]:
        if not self._length_places:
            return None
        if self._strings is not None:
            return self._strings[first : first + RUN]
        if self._run_strings is None:
            self._run_strings = self._texts(first, rows)
        return self._run_strings

    def run(self, first: int) -> list:
        """The records of the run that starts at `first`, made anew."""
        rows = self._rows_of_run(first)
        strings = self._strings_of_run(first, rows)
        return self._make(self._layout.iter_unpack(rows), strings)

    def record(self, index: int):
        """Record `index` (0 .. count - 1), made anew."""
        first = index - index % RUN
        rows = self._rows_of_run(first)
        row = self._layout.unpack_from(rows, (index - first) * self.size)
        strings = self._strings_of_run(first, rows)
        return self._make((row,), None if strings is None else strings[index - first : index - first + 1])[0]

    # --- columns -----------------------------------------------------------

    def column(self, name: str) -> list:
        """One number field of every record, in order."""
        field = self.fields.get(name)
        if field is None:
            raise KeyError(f"{self.record_class.__name__} has no number field {name!r}")
        values: list = []
        for first in range(0, self.count, RUN):
            values += _column_of(self._rows_of_run(first), field, self.size)
        return values

    # --- the whole kind ----------------------------------------------------

    def whole(self) -> memoryview:
        """Every C record of the kind in one read-only buffer, copied once,
        with the texts decoded."""
        if self._whole is None:
            buffer = bytearray(self.count * self.size)
            if self.count:
                self._copy(buffer, 0, self.count)
            whole = memoryview(buffer).toreadonly()
            if self._length_places:
                self._strings = self._texts(0, whole)
            self._whole = whole
            self._run = bytearray()
            self._run_first = -1
            self._run_strings = None
        return self._whole

    def detach(self) -> None:
        """Keeps the records readable without the library: called before
        the drawing closes."""
        if self._library is not None and self._library.value is not None:
            self.whole()
        self._library = None


def _column_of(rows: memoryview, field: Field, size: int) -> list:
    width = struct.calcsize(field.code)
    if field.offset % width == 0 and size % width == 0:
        # A strided view of the field: read at C speed without a tuple per record.
        return rows.cast("B").cast(field.code)[field.offset // width :: size // width].tolist()
    layout = struct.Struct(f"@{field.offset}x{field.code}{size - field.offset - width}x")
    return [value for (value,) in layout.iter_unpack(rows)]
