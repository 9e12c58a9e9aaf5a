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
from functools import partial
from itertools import chain, starmap
from operator import add, itemgetter
from typing import Callable, Dict, Iterator, List, Optional, Sequence, Tuple

from . import _capi
from ._calls import check
from .errors import Error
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
# them) into an iterator of records; a kind with texts takes them decoded,
# one tuple of strings per record, from its run's block of texts.

Strings = Tuple[str, ...]


def _plain(record_class: type):
    def make(rows, strings: Optional[Sequence[Strings]]) -> Iterator:
        # starmap calls the class from C, without a Python loop around it.
        return starmap(record_class, rows)

    return make


# The record types' numbers in a row. Records are made from C with starmap
# over the numbers joined to the texts (operator.add of two tuples), without
# a Python function per record: half the time of one.
_TEXT_NUMBERS = itemgetter(slice(0, 17))
_DIM_ATTRIBUTES = itemgetter(slice(0, 7))
_DIM_LINE = itemgetter(slice(7, 19))
_DIM_TEXT_NUMBERS = itemgetter(slice(19, 36))
_BLOCK_NUMBERS = itemgetter(slice(0, 9))


def _texts(rows, strings: Sequence[Strings]) -> Iterator:
    return starmap(Text, map(add, map(_TEXT_NUMBERS, rows), strings))


def _dimensions(rows, strings: Sequence[Strings]) -> Iterator:
    rows = list(rows)
    lines = starmap(Line, map(_DIM_LINE, rows))
    texts = starmap(Text, map(add, map(_DIM_TEXT_NUMBERS, rows), strings))
    return starmap(Dimension, map(add, map(_DIM_ATTRIBUTES, rows), zip(lines, texts)))


def _blocks(rows, strings: Sequence[Strings]) -> Iterator:
    return starmap(Block, map(add, map(_BLOCK_NUMBERS, rows), strings))


# Kind -> the maker of its records and the places of its texts' lengths in a
# row, for the kinds with texts.
_TEXT_KINDS = {
    _capi.KIND_TEXT: (_texts, (18, 20)),
    _capi.KIND_DIM: (_dimensions, (37, 39)),
    _capi.KIND_BLOCK: (_blocks, (10,)),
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
        # The whole kind once copied, and its texts once the drawing closes.
        self._whole: Optional[memoryview] = None
        self._all_strings: Optional[List[Strings]] = None
        # The run of the record last asked for: its first record and texts.
        self._cached: Optional[bytearray] = None
        self._cached_first = -1
        self._cached_strings: Optional[List[Strings]] = None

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

    def _rows(self, first: int, buffer: bytearray) -> memoryview:
        """The C records of the run that starts at `first` (a multiple of
        RUN), copied into `buffer` unless the whole kind is copied."""
        count = min(RUN, self.count - first)
        if self._whole is not None:
            return self._whole[first * self.size : (first + count) * self.size]
        self._copy(buffer, first, count)
        return memoryview(buffer)[: count * self.size]

    def _strings(self, first: int, rows: memoryview) -> Optional[List[Strings]]:
        if not self._length_places:
            return None
        if self._all_strings is not None:
            return self._all_strings[first : first + RUN]
        return self._texts(first, rows)

    def _run_buffer(self) -> bytearray:
        return bytearray(min(RUN, self.count) * self.size)

    def _records_of_run(self, buffer: bytearray, first: int) -> Iterator:
        rows = self._rows(first, buffer)
        return self._make(self._layout.iter_unpack(rows), self._strings(first, rows))

    def __iter__(self) -> Iterator:
        """Every record, made as it is reached. The iteration has a buffer of
        its own, which takes the next run once the last is used up."""
        runs = map(partial(self._records_of_run, self._run_buffer()), range(0, self.count, RUN))
        return chain.from_iterable(runs)

    def record(self, index: int):
        """Record `index` (0 .. count - 1), made anew from the run last used
        for a record, or its own run copied."""
        first = index - index % RUN
        if self._cached_first != first:
            self._cached_first = -1
            if self._cached is None:
                self._cached = self._run_buffer()
            rows = self._rows(first, self._cached)
            self._cached_strings = self._strings(first, rows)
            self._cached_first = first
        rows = self._whole if self._whole is not None else memoryview(self._cached)
        offset = index * self.size if self._whole is not None else (index - first) * self.size
        row = self._layout.unpack_from(rows, offset)
        strings = self._cached_strings
        return next(self._make((row,), None if strings is None else strings[index - first : index - first + 1]))

    # --- columns -----------------------------------------------------------

    def column(self, name: str) -> list:
        """One number field of every record, in order."""
        field = self.fields.get(name)
        if field is None:
            raise KeyError(f"{self.record_class.__name__} has no number field {name!r}")
        if self._whole is not None:
            return _column_of(self._whole, field, self.size)
        buffer = self._run_buffer()
        values: list = []
        for first in range(0, self.count, RUN):
            values += _column_of(self._rows(first, buffer), field, self.size)
        return values

    # --- the whole kind ----------------------------------------------------

    def whole(self) -> memoryview:
        """Every C record of the kind in one read-only buffer, copied once."""
        if self._whole is None:
            buffer = bytearray(self.count * self.size)
            if self.count:
                self._copy(buffer, 0, self.count)
            self._whole = memoryview(buffer).toreadonly()
            self._cached, self._cached_first = None, -1
        return self._whole

    def detach(self) -> None:
        """Keeps the records readable without the library, texts included:
        called before the drawing closes."""
        if self._library is not None and self._library.value is not None:
            whole = self.whole()
            if self._length_places and self._all_strings is None:
                self._all_strings = self._texts(0, whole)
            self._cached_first = -1
        self._library = None


def _column_of(rows: memoryview, field: Field, size: int) -> list:
    width = struct.calcsize(field.code)
    if field.offset % width == 0 and size % width == 0:
        # A strided view of the field: read at C speed without a tuple per record.
        return rows.cast("B").cast(field.code)[field.offset // width :: size // width].tolist()
    layout = struct.Struct(f"@{field.offset}x{field.code}{size - field.offset - width}x")
    return [value for (value,) in layout.iter_unpack(rows)]
