"""The records of a drawing as sequences that make a record only when it is
indexed or iterated, and keep none: Records (one kind's) and Entities (every
entity in file order).

A million entities cost the library's copy of them and nothing more until a
caller looks at them; filters on the attributes (where, column) read the C
records' fields in place, and with numpy installed a kind's numbers come as
an array over the C records (array, coordinates).
"""
from collections.abc import Sequence
from itertools import compress, repeat
from operator import eq, index as as_index
from typing import Dict, Iterable, Iterator, List, Optional, Tuple

from . import _capi
from .kind_store import KindStore
from .records import ATTRIBUTE_NAMES

# The reals of each kind that are positions, as (x, y) pairs in the order of
# the record: a run of adjacent fields in every C record.
COORDINATES: Dict[int, Tuple[str, ...]] = {
    _capi.KIND_LINE: ("x1", "y1", "x2", "y2"),
    _capi.KIND_CIRCLE: ("cx", "cy"),
    _capi.KIND_ARC: ("cx", "cy"),
    _capi.KIND_TEXT: ("x1", "y1"),
    _capi.KIND_POINT: ("x", "y"),
    _capi.KIND_MARK: ("x", "y"),
    _capi.KIND_DIM: ("line.x1", "line.y1", "line.x2", "line.y2"),
    _capi.KIND_BLOCK: ("x", "y"),
    _capi.KIND_SOLID2: ("x1", "y1", "x2", "y2"),
    _capi.KIND_SOLID3: ("x1", "y1", "x2", "y2", "x3", "y3"),
    _capi.KIND_SOLID4: ("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"),
    _capi.KIND_SOLID_SC: ("cx", "cy"),
    _capi.KIND_SOLID_SE: ("cx", "cy"),
    _capi.KIND_SOLID_SO: ("cx", "cy"),
    _capi.KIND_SOLID_SG: ("cx", "cy"),
}


def _position(position: int, length: int) -> int:
    position = as_index(position)
    if position < 0:
        position += length
    if not 0 <= position < length:
        raise IndexError("record index out of range")
    return position


def _matches(column: List, wanted) -> Iterator[bool]:
    """Whether each value of a column is `wanted`: a number, or a collection
    of numbers any of which matches."""
    if isinstance(wanted, (int, float)):
        return map(eq, column, repeat(wanted))
    return map(wanted.__contains__, column)


class _SequenceOfRecords(Sequence):
    """What both sequences share: slices and comparisons as a list has them."""

    __slots__ = ()

    def __getitem__(self, position):
        if isinstance(position, slice):
            return [self._at(i) for i in range(*position.indices(len(self)))]
        return self._at(_position(position, len(self)))

    def _at(self, position: int):
        raise NotImplementedError

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, (list, tuple, _SequenceOfRecords)):
            return NotImplemented
        return len(self) == len(other) and all(map(eq, self, other))

    __hash__ = None  # type: ignore[assignment]

    def __add__(self, other: Iterable) -> list:
        return list(self) + list(other)

    def __radd__(self, other: Iterable) -> list:
        return list(other) + list(self)


class Records(_SequenceOfRecords):
    """The records of one kind, in the order they were read.

    A sequence as a list is for reading: len, indexing, slices (a list),
    iteration, `in`, `+` (a list), equality with a list. Each record is made
    when it is indexed or iterated, and not kept: a change to a record stays
    with that record; list(records) keeps records.

    where() selects records by their number fields and column() reads one
    field of every record, both without making records; with numpy,
    array() and coordinates() give the kind's numbers as arrays.
    """

    __slots__ = ("_store", "_indices")

    def __init__(self, store: KindStore, indices: Optional[List[int]] = None) -> None:
        self._store = store
        self._indices = indices

    def __len__(self) -> int:
        return self._store.count if self._indices is None else len(self._indices)

    def _at(self, position: int):
        return self._store.record(position if self._indices is None else self._indices[position])

    def __iter__(self) -> Iterator:
        store = self._store
        if self._indices is None:
            return iter(store)
        return map(store.record, self._indices)

    def __repr__(self) -> str:
        return f"<se2arc.Records: {len(self)} {self._store.record_class.__name__}>"

    @property
    def indices(self) -> List[int]:
        """Each record's place among its kind's records (a selection's are a part)."""
        return list(range(self._store.count)) if self._indices is None else list(self._indices)

    def column(self, name: str) -> list:
        """One number field of every record, in order: "colour", "layer",
        "x1", ... ("line.x1" inside a dimension). KeyError for a field that
        is not a number of this kind's records."""
        values = self._store.column(name)
        return values if self._indices is None else [values[i] for i in self._indices]

    def where(self, **conditions) -> "Records":
        """The records whose number fields have the given values, in order:
        lines.where(layer_group=0, layer=2), texts.where(colour={1, 5}). A
        value is a number or a collection of numbers (a set, a range), any
        of which matches. No record is made to choose them."""
        tests = [_matches(self.column(name), wanted) for name, wanted in conditions.items()]
        if not tests:
            return self
        chosen = tests[0] if len(tests) == 1 else map(all, zip(*tests))
        places = range(self._store.count) if self._indices is None else self._indices
        return Records(self._store, list(compress(places, chosen)))

    def array(self):
        """The records' number fields as a numpy structured array, named as
        the records name them ("line.x1" inside a dimension); texts are left
        out. A read-only view of one copy of the kind's C records, made
        once; a selection's array is a copy of its rows. Needs numpy."""
        import numpy

        store = self._store
        fields = list(store.fields.values())
        dtype = numpy.dtype(
            {
                "names": [f.name for f in fields],
                "formats": [numpy.dtype(f.code) for f in fields],
                "offsets": [f.offset for f in fields],
                "itemsize": store.size,
            }
        )
        records = numpy.frombuffer(store.whole(), dtype=dtype)
        return records if self._indices is None else records[self._indices]

    def coordinates(self):
        """The positions of the records as a numpy array of reals, one row a
        record, (x, y) pairs in the order of the record: a line's (x1, y1,
        x2, y2), a circle's centre, a text's (x1, y1), a solid's corners. A
        read-only view of one copy of the kind's C records, made once; a
        selection's is a copy of its rows. Needs numpy."""
        import numpy

        store = self._store
        names = COORDINATES[store.kind]
        first = store.fields[names[0]].offset
        if [store.fields[n].offset for n in names] != list(range(first, first + 8 * len(names), 8)):
            raise AssertionError(f"the coordinates of {store.record_class.__name__} are not adjacent")
        if store.count == 0:
            # An empty buffer has no offset to start at.
            empty = numpy.empty((0, len(names)))
            empty.flags.writeable = False
            return empty
        whole = numpy.ndarray(
            shape=(store.count, len(names)),
            dtype=numpy.float64,
            buffer=store.whole(),
            offset=first,
            strides=(store.size, 8),
        )
        return whole if self._indices is None else whole[self._indices]


class Entities(_SequenceOfRecords):
    """Every entity in file order, over the kinds' Records: each record is
    made when it is indexed or iterated, as there."""

    __slots__ = ("_stores", "_kinds", "_indices")

    def __init__(self, stores: Dict[int, KindStore], kinds: List[int], indices: List[int]) -> None:
        self._stores = stores
        self._kinds = kinds
        self._indices = indices

    def __len__(self) -> int:
        return len(self._kinds)

    def _record(self, kind: int, index: int):
        return self._stores[kind].record(index)

    def _at(self, position: int):
        return self._record(self._kinds[position], self._indices[position])

    def __iter__(self) -> Iterator:
        return map(self._record, self._kinds, self._indices)

    def __repr__(self) -> str:
        return f"<se2arc.Entities: {len(self)}>"

    @property
    def kinds(self) -> List[int]:
        """Each entity's kind code, in file order."""
        return list(self._kinds)

    def where(self, kind=None, **conditions) -> "Entities":
        """The entities of a kind code or a collection of kind codes
        (kind=1 for lines, kind={2, 3} for circles and arcs) whose attributes ("layer_group",
        "layer", "colour", ...) have the given values, as Records.where
        takes them, in file order. No record is made to choose them."""
        unknown = set(conditions) - set(ATTRIBUTE_NAMES)
        if unknown:
            raise KeyError(f"not an attribute of every entity: {', '.join(sorted(unknown))}")
        chosen = {}
        for code, store in self._stores.items():
            if kind is not None and not all(_matches([code], kind)):
                continue
            tests = [_matches(store.column(name), wanted) for name, wanted in conditions.items()]
            chosen[code] = list(map(all, zip(*tests))) if tests else None
        keep = [code in chosen and (chosen[code] is None or chosen[code][index])
                for code, index in zip(self._kinds, self._indices)]
        return Entities(self._stores, list(compress(self._kinds, keep)), list(compress(self._indices, keep)))
