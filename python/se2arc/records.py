"""The records of a transfer file: one dataclass per kind of entity.

Every entity carries its attributes as the first fields (indicated point,
layer group, layer, colour, line type, width, flags), then its geometry in
the order of the library's C record. Lengths are drawing units; angles are
as the file gives them: degrees for arcs, radians for "se" solids.
"""
import sys
from dataclasses import dataclass
from typing import Tuple

# Slots keep a million records small where the dataclass module can make
# them (Python 3.10 and later); older Pythons get the same classes with a
# __dict__.
_record = dataclass(slots=True) if sys.version_info >= (3, 10) else dataclass

# The colour code under which a solid shows its own colour (its rgb field).
SOLID_OWN_COLOUR = 10


@_record
class Entity:
    """The attributes every entity carries.

    colour is the host's colour code (for points and marks their point
    colour; 10 on a solid: the solid shows its own rgb). flags holds the bits
    1, 2, 4, 8, 16 of the host's lines "z1" .. "z5". indicated_point is the
    indicated point tied to the entity, 0 for none.
    """

    indicated_point: int
    layer_group: int
    layer: int
    colour: int
    line_type: int
    width: int
    flags: int


@_record
class Line(Entity):
    """A straight line; polyline is its polyline block's number, 0 for a free line."""

    polyline: int
    x1: float
    y1: float
    x2: float
    y2: float


@_record
class Circle(Entity):
    cx: float
    cy: float
    r: float


@_record
class Arc(Entity):
    """An arc in degrees; an elliptic one has a flatness other than 1 and a tilt."""

    cx: float
    cy: float
    r: float
    start: float
    end: float
    flatness: float
    tilt: float


@_record
class Text(Entity):
    """A text.

    kind 1 .. 10 is an entry of the host's table of text kinds
    (Drawing.text_kinds), 0 a free size with its own width, height, spacing
    and colour. keyword is the code of the text's own line (0 "ch", the one a
    program makes; 2 "cs", a dimension's value). base_point is the point of
    the text at (x1, y1): 0 bottom left .. 8 top right. (x2, y2) runs along
    the base line, as long as the drawn text when the host wrote it.
    """

    keyword: int
    base_point: int
    kind: int
    char_width: float
    char_height: float
    char_spacing: float
    x1: float
    y1: float
    x2: float
    y2: float
    font: str
    text: str


@_record
class Point(Entity):
    x: float
    y: float


@_record
class Mark(Entity):
    """The host's symbol `code` (-7 .. 11) at (x, y), scaled and turned."""

    x: float
    y: float
    scale: float
    angle: float
    code: int


@_record
class Dimension(Entity):
    """A dimension: its line and its value text (keyword 2, "cs")."""

    line: Line
    text: Text


@_record
class Block(Entity):
    """A block reference; the host takes none back, so re-emission leaves it out."""

    x: float
    y: float
    name: str


@_record
class Solid2(Entity):
    """A solid of two corners; rgb (0xBBGGRR) shows when colour is 10."""

    rgb: int
    x1: float
    y1: float
    x2: float
    y2: float


@_record
class Solid3(Entity):
    rgb: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float


@_record
class Solid4(Entity):
    rgb: int
    x1: float
    y1: float
    x2: float
    y2: float
    x3: float
    y3: float
    x4: float
    y4: float


@_record
class SolidArc(Entity):
    """An "sc" or "se" solid along an (elliptic) arc: start and the angle swept from it."""

    rgb: int
    cx: float
    cy: float
    r: float
    flatness: float
    tilt: float
    start: float
    sweep: float
    code: int


@_record
class SolidRing(Entity):
    """An "so" or "sg" solid: a ring between r and inner_r."""

    rgb: int
    cx: float
    cy: float
    r: float
    flatness: float
    tilt: float
    start: float
    sweep: float
    inner_r: float


@_record
class SolidSC(SolidArc):
    """An "sc" solid; code 0, 5, 100 or -1."""


@_record
class SolidSE(SolidArc):
    """An "se" circumference solid, angles in radians; code 100 (with
    flatness 1 a full circle) or 0."""


@_record
class SolidSO(SolidRing):
    """An "so" solid."""


@_record
class SolidSG(SolidRing):
    """An "sg" solid."""


@_record
class TextKind:
    """An entry of the host's table of text kinds, in paper millimetres."""

    width: float
    height: float
    spacing: float
    colour: int


@_record
class IndicatedPoint:
    """A point the user indicated before the program started; mark 0 .. 4."""

    x: float
    y: float
    mark: int


@_record
class Current:
    """The host's current settings when it wrote the file."""

    layer_group: int
    layer: int
    colour: int
    line_type: int
    width: int
    text_kind: int
    text_width: float
    text_height: float
    text_spacing: float
    text_colour: int


ATTRIBUTE_NAMES: Tuple[str, ...] = (
    "indicated_point",
    "layer_group",
    "layer",
    "colour",
    "line_type",
    "width",
    "flags",
)
