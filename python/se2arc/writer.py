"""Command lines for the host: Drawing.writer() -> Writer.

A Writer queues lines in its drawing and save() writes them over a file in
one step. Attribute lines are written only where a value changes, so the
entity methods take their attributes as keyword arguments (layer_group,
layer, colour, line_type, width, flags), each in the host's own codes, and
write only what differs from what was written last. An entity the host
would draw as nothing (coinciding points, no radius, a blank text, a code
the host does not take) is refused: the method queues nothing and returns
False.
"""
import ctypes
import math
import os
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Dict, Iterable, List, Optional, Sequence, Tuple, Union

from . import _capi
from ._calls import PathLike, check, encode_path, encode_text, message
from .errors import CourseError, LossError, SaveError
from .records import (
    Arc,
    Block,
    Circle,
    Dimension,
    Entity,
    Line,
    Mark,
    Point,
    Solid2,
    Solid3,
    Solid4,
    SolidArc,
    SolidRing,
    SolidSC,
    SolidSE,
    SolidSG,
    SolidSO,
    Text,
)

if TYPE_CHECKING:
    from .drawing import Drawing

CODES = 0  # mode 0 of the attribute calls: the host's codes as given

KIND_NAMES: Dict[int, str] = {
    kind: _capi.lib.se2arc_kind_name(kind).decode() for kind in range(1, _capi.KIND_COUNT)
}


KIND_CODES: Dict[str, int] = {name: kind for kind, name in KIND_NAMES.items()}


@dataclass(frozen=True)
class LeftOut:
    """What a re-emission did not write: how many entities, by kind name
    ("block", "solid-se", ...) and reason ("block reference", "degenerate",
    "code not taken", "no record"). True when anything was left out.
    `dropped` counts by kind name what a rule dropped on purpose, `written`
    the entities written."""

    counts: Dict[Tuple[str, str], int]
    stopped_by_esc: bool = False
    dropped: Dict[str, int] = field(default_factory=dict)
    written: int = 0

    @property
    def total(self) -> int:
        return sum(self.counts.values())

    def by_kind(self) -> Dict[str, int]:
        kinds: Dict[str, int] = {}
        for (kind, _), count in self.counts.items():
            kinds[kind] = kinds.get(kind, 0) + count
        return kinds

    def __bool__(self) -> bool:
        return bool(self.counts) or self.stopped_by_esc


@dataclass(frozen=True)
class Rule:
    """A rule of Writer.reemit(): which entities it takes and what it does
    with them, applied by the library to every entity.

    Which: kinds (names such as "line", "text", "solid-se", or kind codes),
    layer_groups, layers and colours (host codes; a dimension's is its
    line's); an empty one takes every value, the others must all hold the
    entity's. What: drop=True leaves the entity out on purpose (counted as
    dropped, not lost); otherwise it is written with the given attributes
    (layer_group, layer, colour, line_type, width, text_colour, base_point;
    rgb the own colour of solids with colour=10), and replace=(old, new)
    replaces each `old` in a text or a dimension's value by `new`."""

    kinds: Sequence[Union[int, str]] = ()
    layer_groups: Sequence[int] = ()
    layers: Sequence[int] = ()
    colours: Sequence[int] = ()
    drop: bool = False
    layer_group: Optional[int] = None
    layer: Optional[int] = None
    colour: Optional[int] = None
    line_type: Optional[int] = None
    width: Optional[int] = None
    text_colour: Optional[int] = None
    base_point: Optional[int] = None
    rgb: Optional[int] = None
    replace: Optional[Tuple[str, str]] = None


def _bits(values: Iterable[int], what: str, top: int) -> int:
    bits = 0
    for value in values:
        if not 0 <= value <= top:
            raise ValueError(f"{what} {value} is outside 0 .. {top}")
        bits |= 1 << value
    return bits


def _kind_code(kind: Union[int, str]) -> int:
    if isinstance(kind, str):
        if kind not in KIND_CODES:
            raise ValueError(f"kind {kind!r} is none of {', '.join(KIND_CODES)}")
        return KIND_CODES[kind]
    return kind


def _plain_rule(rule: Rule, keep: list) -> "_capi.Rule":
    """The library's form of a rule; `keep` holds what its pointers point to."""
    def own(value: Optional[int]) -> int:
        return -1 if value is None else value

    plain = _capi.Rule()
    plain.kinds = _bits((_kind_code(k) for k in rule.kinds), "kind", _capi.KIND_COUNT - 1)
    plain.layer_groups = _bits(rule.layer_groups, "layer group", 15)
    plain.layers = _bits(rule.layers, "layer", 15)
    colours = (_capi.i32 * len(rule.colours))(*rule.colours)
    keep.append(colours)
    plain.colours = ctypes.cast(colours, ctypes.POINTER(_capi.i32))
    plain.colour_count = len(rule.colours)
    plain.drop = 1 if rule.drop else 0
    plain.overrides = _capi.Overrides(
        own(rule.layer_group), own(rule.layer), own(rule.colour), own(rule.line_type), own(rule.width),
        own(rule.text_colour), own(rule.base_point), rule.rgb or 0,
    )
    if rule.replace is not None:
        old, new = (encode_text(rule.replace[0], "replace's old text"), encode_text(rule.replace[1], "replace's new text"))
        keep.extend((old, new))
        plain.find, plain.find_len = old, len(old)
        plain.replace, plain.replace_len = new, len(new)
    return plain


class Writer:
    """Queues command lines for the host in a drawing; save() writes them."""

    def __init__(self, drawing: "Drawing", replace: bool = False) -> None:
        """Made by Drawing.writer(), which starts the drawing's queue afresh."""
        self._drawing = drawing
        self._flags = 0
        # write() leaves the host on the entities' layers; save() then puts
        # it back on its current layer group and layer, as reemit() does.
        self._ends_off_current = False
        handle = drawing.handle
        check(handle, _capi.lib.se2arc_writer_init(handle))
        check(handle, _capi.lib.se2arc_set_text_mode(handle, _capi.TEXT_REPLACE if replace else _capi.TEXT_STRICT))

    # --- plumbing -----------------------------------------------------------

    @property
    def _handle(self) -> int:
        handle = self._drawing.handle
        if not self._drawing._is_current(self):
            raise CourseError("this writer's queue is gone: a newer drawing.writer() replaced it", _capi.COURSE)
        return handle

    def _call(self, function, *arguments) -> None:
        handle = self._handle
        check(handle, function(handle, *arguments))

    def _entity(self, function, *arguments) -> bool:
        handle = self._handle
        # The flag lines hold for the next entity only, so they come last,
        # right before it.
        flags, self._flags = self._flags, 0
        if flags:
            self._call(_capi.lib.se2arc_write_flags, flags)
        code = function(handle, *arguments)
        if code == _capi.REFUSED:
            return False
        check(handle, code)
        return True

    def _attributes(
        self,
        layer_group: Optional[int] = None,
        layer: Optional[int] = None,
        colour: Optional[int] = None,
        line_type: Optional[int] = None,
        width: Optional[int] = None,
        flags: Optional[int] = None,
        *,
        point_colour: bool = False,
        rgb: Optional[int] = None,
    ) -> None:
        lib = _capi.lib
        if layer_group is not None:
            self._call(lib.se2arc_write_layer_group, layer_group)
        if layer is not None:
            self._call(lib.se2arc_write_layer, layer)
        if rgb is not None:
            self._call(lib.se2arc_write_solid_colour, rgb)
        elif colour is not None and point_colour:
            self._call(lib.se2arc_write_point_colour, colour, CODES)
        elif colour is not None:
            self._call(lib.se2arc_write_colour, colour, CODES)
        if line_type is not None:
            self._call(lib.se2arc_write_line_type, line_type, CODES)
        if width is not None:
            self._call(lib.se2arc_write_width, width)
        self._flags = flags or 0

    def _text_style(self, kind, char_width, char_height, char_spacing, colour, base_point, font) -> None:
        # A text's colour is its kind's: kinds 1 .. 10 take the host's
        # table's colour, a colour of its own needs the free size (kind 0)
        # with its sizes, which a colour without a kind then chooses.
        if colour is not None and kind is None:
            if not (char_width > 0 and char_height > 0):
                raise ValueError(
                    f"colour={colour} without a kind needs char_width and char_height for kind 0, "
                    "the free size; kinds 1 .. 10 take the colour of the host's table"
                )
            kind = 0
        if colour is not None and kind not in (None, 0):
            raise ValueError(f"kind={kind} takes the colour of the host's table, not colour={colour}; use kind=0")
        if kind == 0 and colour is None:
            raise ValueError("kind=0, the free size, needs its colour")
        lib = _capi.lib
        if kind is not None:
            self._call(
                lib.se2arc_write_text_kind, kind, char_width, char_height, char_spacing, colour or 0, CODES
            )
        if base_point is not None:
            self._call(lib.se2arc_write_base_point, base_point)
        if font is not None:
            data = encode_text(font, "font")
            self._call(lib.se2arc_write_font, data, len(data))

    # --- the whole drawing ----------------------------------------------------

    def clear(self) -> None:
        """Empties the queue and starts the writer afresh, as a new writer
        starts: the next lines may begin with "hd" and a re-emission."""
        self._call(_capi.lib.se2arc_queue_clear)
        self._flags = 0
        self._ends_off_current = False

    def delete_selection(self) -> None:
        """Queues "hd": the host deletes the entities it handed over. Only as
        the first line (CourseError otherwise); save() then refuses to lose
        any entity of the selection (LossError)."""
        self._call(_capi.lib.se2arc_delete_selection)

    def reemit(self, *rules: Rule, grouped: bool = False) -> LeftOut:
        """Queues every entity of the drawing in file order, with its own
        attributes, or as the first of `rules` that takes it says (dropped,
        other attributes, a word replaced); once per queue.

        grouped=False writes every line of a polyline on its own; True
        writes the other entities first and then each polyline as one "pl"
        group. Returns what was left out because the host cannot take it
        (block references, ...), what the rules dropped and how many
        entities were written.
        """
        handle = self._handle
        keep: list = []
        plain = (_capi.Rule * len(rules))(*(_plain_rule(rule, keep) for rule in rules))
        self._call(_capi.lib.se2arc_reemit_rules, plain, len(rules), 1 if grouped else 0)
        self._ends_off_current = False
        report = _capi.LeftOut()
        check(handle, _capi.lib.se2arc_left_out_get(handle, ctypes.byref(report)))
        counts = {
            (KIND_NAMES[kind], reason): report.count[kind][index]
            for kind in KIND_NAMES
            for index, reason in enumerate(_capi.LEFT_OUT_REASONS)
            if report.count[kind][index]
        }
        done = _capi.ReemitReport()
        check(handle, _capi.lib.se2arc_reemit_report_get(handle, ctypes.byref(done)))
        dropped = {KIND_NAMES[kind]: done.dropped[kind] for kind in KIND_NAMES if done.dropped[kind]}
        return LeftOut(counts, bool(report.stopped_by_esc), dropped, done.written)

    @property
    def replaced(self) -> int:
        """How many characters that the file's encoding cannot hold were
        written as "?" (drawing.writer(replace=True)) since the queue started."""
        return _capi.lib.se2arc_replaced_count(self._handle)

    def raw(self, line: str) -> None:
        """Queues one command line as it is."""
        data = encode_text(line, "line")
        self._call(_capi.lib.se2arc_write_raw, data, len(data))

    def comment(self, text: str) -> None:
        """Queues "h#" and a text, which the host shows on its status line."""
        data = encode_text(text, "comment")
        self._call(_capi.lib.se2arc_write_comment, data, len(data))

    # --- entities -------------------------------------------------------------
    #
    # Attributes as keyword arguments, in the host's codes: layer_group,
    # layer, colour, line_type, width, flags (1, 2, 4, 8, 16 for "z1" ..
    # "z5", for this entity only). Each returns False when the host would
    # draw nothing and the entity was refused.

    def line(self, x1: float, y1: float, x2: float, y2: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_line, x1, y1, x2, y2)

    def point(self, x: float, y: float, **attributes) -> bool:
        """A point; its colour is the host's point colour."""
        self._attributes(point_colour=True, **attributes)
        return self._entity(_capi.lib.se2arc_write_point, x, y)

    def mark(self, x: float, y: float, scale: float, angle: float, code: int, **attributes) -> bool:
        """The host's symbol `code` (-7 .. 11); its colour is the point colour."""
        self._attributes(point_colour=True, **attributes)
        return self._entity(_capi.lib.se2arc_write_mark, x, y, scale, angle, code)

    def circle(self, cx: float, cy: float, r: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_circle, cx, cy, r)

    def arc(
        self,
        cx: float,
        cy: float,
        r: float,
        start: float,
        end: float,
        flatness: float = 1.0,
        tilt: float = 0.0,
        **attributes,
    ) -> bool:
        """An arc from `start` to `end` in degrees, counter-clockwise."""
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_arc, cx, cy, r, start, end, flatness, tilt)

    def text(
        self,
        x1: float,
        y1: float,
        x2: float,
        y2: float,
        text: str,
        *,
        keyword: int = 0,
        kind: Optional[int] = None,
        char_width: float = 0.0,
        char_height: float = 0.0,
        char_spacing: float = 0.0,
        colour: Optional[int] = None,
        base_point: Optional[int] = None,
        font: Optional[str] = None,
        **attributes,
    ) -> bool:
        """A text at (x1, y1) along the vector (x2, y2).

        The host draws the text as long as its vector: text_vector() gives
        one of the drawn length. kind 1 .. 10 is an entry of the host's
        table of text kinds; kind 0 a free size of char_width, char_height
        and char_spacing (paper millimetres) in `colour`. base_point 0 .. 8
        is the point of the text at (x1, y1); font "" is the host's current
        font. Each is written only when given.
        """
        self._attributes(**attributes)
        self._text_style(kind, char_width, char_height, char_spacing, colour, base_point, font)
        data = encode_text(text)
        return self._entity(_capi.lib.se2arc_write_text, keyword, x1, y1, x2, y2, data, len(data))

    def dimension(
        self,
        line: Sequence[float],
        text_at: Sequence[float],
        text: str = "",
        *,
        kind: Optional[int] = None,
        char_width: float = 0.0,
        char_height: float = 0.0,
        char_spacing: float = 0.0,
        text_colour: Optional[int] = None,
        base_point: Optional[int] = None,
        font: Optional[str] = None,
        **attributes,
    ) -> bool:
        """A dimension: its line (x1, y1, x2, y2) and its value's place and
        vector (x1, y1, x2, y2); a blank text becomes the measured length.
        The text style as in text(), its colour as text_colour."""
        self._attributes(**attributes)
        self._text_style(kind, char_width, char_height, char_spacing, text_colour, base_point, font)
        data = encode_text(text, "dimension text")
        return self._entity(_capi.lib.se2arc_write_dim, *line, *text_at, data, len(data))

    # Solids take a line colour, or their own colour `rgb` (0xBBGGRR), which
    # the host shows as colour 10.

    def solid2(self, x1: float, y1: float, x2: float, y2: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid2, x1, y1, x2, y2)

    def solid3(self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid3, x1, y1, x2, y2, x3, y3)

    def solid4(
        self, x1: float, y1: float, x2: float, y2: float, x3: float, y3: float, x4: float, y4: float, **attributes
    ) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid4, x1, y1, x2, y2, x3, y3, x4, y4)

    def solid_sc(self, cx, cy, r, flatness, tilt, start, sweep, code: int, **attributes) -> bool:
        """An "sc" solid; code 0, 5, 100 or -1."""
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid_sc, cx, cy, r, flatness, tilt, start, sweep, code)

    def solid_se(self, cx, cy, r, flatness, tilt, start, sweep, code: int, **attributes) -> bool:
        """An "se" circumference solid, angles in radians; code 100 (with
        flatness 1 a full circle) or 0."""
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid_se, cx, cy, r, flatness, tilt, start, sweep, code)

    def solid_so(self, cx, cy, r, flatness, tilt, start, sweep, inner_r: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid_so, cx, cy, r, flatness, tilt, start, sweep, inner_r)

    def solid_sg(self, cx, cy, r, flatness, tilt, start, sweep, inner_r: float, **attributes) -> bool:
        self._attributes(**attributes)
        return self._entity(_capi.lib.se2arc_write_solid_sg, cx, cy, r, flatness, tilt, start, sweep, inner_r)

    def polyline(self, points: Iterable[Sequence[float]], closed: bool = False, **attributes) -> bool:
        """The segments between consecutive points as one "pl" group (a
        single segment as a line); closed joins the last point to the first."""
        corners = [(float(p[0]), float(p[1])) for p in points]
        if closed and len(corners) > 2:
            corners.append(corners[0])
        self._attributes(**attributes)
        lib = _capi.lib
        self._call(lib.se2arc_polyline_reset)
        for (x1, y1), (x2, y2) in zip(corners, corners[1:]):
            self._call(lib.se2arc_polyline_add, x1, y1, x2, y2)
        return self._entity(lib.se2arc_write_polyline)

    def write(self, record: Entity, **overrides) -> bool:
        """Writes a record of a drawing with its own attributes, or those
        in `overrides` (layer_group, layer, colour, line_type, width,
        flags). A block reference is refused: the host takes none back."""
        a = {
            "layer_group": record.layer_group,
            "layer": record.layer,
            "colour": record.colour,
            "line_type": record.line_type,
            "width": record.width,
            "flags": record.flags,
        }
        a.update(overrides)
        self._ends_off_current = True
        r = record
        if isinstance(r, Line):
            return self.line(r.x1, r.y1, r.x2, r.y2, **a)
        if isinstance(r, Circle):
            return self.circle(r.cx, r.cy, r.r, **a)
        if isinstance(r, Arc):
            return self.arc(r.cx, r.cy, r.r, r.start, r.end, r.flatness, r.tilt, **a)
        if isinstance(r, (Point, Mark, Solid2, Solid3, Solid4, SolidArc, SolidRing)):
            del a["line_type"]  # drawn without one
        if isinstance(r, Point):
            return self.point(r.x, r.y, **a)
        if isinstance(r, Mark):
            return self.mark(r.x, r.y, r.scale, r.angle, r.code, **a)
        if isinstance(r, Text):
            return self._write_text(r, a, free_size="colour" in overrides)
        if isinstance(r, Dimension):
            return self._write_dimension(r, overrides)
        if isinstance(r, Block):
            return False
        if a["colour"] == 10:
            a["rgb"] = overrides.get("rgb", r.rgb)
        if isinstance(r, Solid2):
            return self.solid2(r.x1, r.y1, r.x2, r.y2, **a)
        if isinstance(r, Solid3):
            return self.solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, **a)
        if isinstance(r, Solid4):
            return self.solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4, **a)
        arc = (r.cx, r.cy, r.r, r.flatness, r.tilt, r.start, r.sweep)
        if isinstance(r, SolidSE):
            return self.solid_se(*arc, r.code, **a)
        if isinstance(r, SolidSC):
            return self.solid_sc(*arc, r.code, **a)
        if isinstance(r, SolidSG):
            return self.solid_sg(*arc, r.inner_r, **a)
        if isinstance(r, SolidSO):
            return self.solid_so(*arc, r.inner_r, **a)
        raise TypeError(f"not a record of se2arc: {record!r}")

    def _write_text(self, t: Text, a: dict, free_size: bool) -> bool:
        # A text's colour is its text kind's: another colour makes it a text
        # of the free size (kind 0), at its own size.
        colour = a.pop("colour")
        del a["line_type"], a["width"]
        kind = 0 if free_size else t.kind
        return self.text(
            t.x1, t.y1, t.x2, t.y2, t.text,
            keyword=t.keyword, kind=kind, char_width=t.char_width, char_height=t.char_height,
            char_spacing=t.char_spacing, colour=colour if kind == 0 else None, base_point=t.base_point, font=t.font,
            **a,
        )

    def _write_dimension(self, d: Dimension, overrides: dict) -> bool:
        line, t = d.line, d.text
        a = {
            "layer_group": d.layer_group,
            "layer": d.layer,
            "colour": line.colour,
            "line_type": line.line_type,
            "width": line.width,
            "flags": d.flags,
        }
        a.update(overrides)
        return self.dimension(
            (line.x1, line.y1, line.x2, line.y2), (t.x1, t.y1, t.x2, t.y2), t.text,
            kind=t.kind, char_width=t.char_width, char_height=t.char_height, char_spacing=t.char_spacing,
            text_colour=t.colour if t.kind == 0 else None, base_point=t.base_point, font=t.font, **a,
        )

    # --- the queue ----------------------------------------------------------------

    @property
    def lines(self) -> List[str]:
        """The command lines queued so far."""
        handle = self._handle
        count = _capi.lib.se2arc_queue_count(handle)
        text = ctypes.c_void_p()
        length = _capi.size_t()
        lines = []
        for index in range(count):
            check(handle, _capi.lib.se2arc_queue_line(handle, index, ctypes.byref(text), ctypes.byref(length)))
            lines.append(_capi.text_at(text.value or 0, length.value))
        return lines

    def save(self, path: PathLike, allow_loss: bool = False) -> None:
        """Writes the queued lines over `path` in one step ("hq", nothing to
        do, when nothing is queued): UTF-8 with its mark when the read file
        was UTF-8, else code page 932; CR LF after every line. After write()
        it first puts the host back on its current layer group and layer.

        A queue that starts with "hd" must write back every entity of the
        selection (reemit()) or drop it on purpose: otherwise save() raises
        LossError, counting what would be lost, and the file is as it was.
        allow_loss=True saves such a queue anyway.

        Raises SaveError naming the file and the cause; the file is then as
        it was, unless the code is DAMAGED (a folder that takes no new file
        made the save overwrite it in place, and that write failed)."""
        handle = self._handle
        if self._ends_off_current:
            current = self._drawing.current
            self._call(_capi.lib.se2arc_write_layer_group, current.layer_group)
            self._call(_capi.lib.se2arc_write_layer, current.layer)
            self._ends_off_current = False
        encoded = encode_path(path)
        save = _capi.lib.se2arc_save_losing if allow_loss else _capi.lib.se2arc_save
        code = save(handle, encoded, len(encoded))
        if code == _capi.OK:
            return
        words = message(handle)
        cause = words[len(os.fspath(path)) + 2 :] if words.startswith(os.fspath(path) + ": ") else words
        raise (LossError if code == _capi.LOSS else SaveError)(os.fspath(path), cause, code)


def text_vector(text: str, char_width: float, char_spacing: float, scale: float = 1.0, degrees: float = 0.0) -> Tuple[float, float]:
    """The vector (x2, y2) of a text as long as the host draws it.

    Full-width characters are char_width wide, half-width ones (ASCII and
    half-width katakana) half that, with char_spacing between characters,
    all in paper millimetres; `scale` is the layer group's (100 for 1:100)
    and turns them into drawing units.
    """
    data = encode_text(text)
    length = ctypes.c_double()
    check(None, _capi.lib.se2arc_text_length(data, len(data), char_width, char_spacing, scale, ctypes.byref(length)))
    length = length.value
    angle = math.radians(degrees)
    return (length * math.cos(angle), length * math.sin(angle))
