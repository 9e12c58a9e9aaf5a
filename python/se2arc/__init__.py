"""se2arc: read, write and re-emit the transfer files of Jw_cad's external
transformations (JWC_TEMP.TXT).

    import se2arc

    drawing = se2arc.read(path)            # raises se2arc.ReadError
    for circle in drawing.circles:         # records per kind, in file order
        ...
    writer = drawing.writer()              # command lines for the host
    writer.delete_selection()              # "hd": the host deletes its selection
    left_out = writer.reemit()             # everything back; what the host cannot take is reported
    writer.line(0, 0, 1000, 0, layer=2, colour=5)
    writer.save(path)                      # in one step; raises se2arc.SaveError

Pure Python over the se2arc library's C interface (se2arc.h), which the
package carries for its platform.
"""
from ._capi import KIND_COUNT, library_path
from ._capi import lib as _lib
from .drawing import KINDS, Drawing, read
from .errors import (
    CourseError,
    Error,
    LossError,
    OutOfMemory,
    ReadError,
    SaveError,
    UnencodableText,
    ValueOutOfRange,
)
from .records import (
    SOLID_OWN_COLOUR,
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
    SolidArc,
    SolidRing,
    SolidSC,
    SolidSE,
    SolidSG,
    SolidSO,
    Text,
    TextKind,
)
from .writer import LeftOut, Rule, Writer, text_vector

__version__ = _lib.se2arc_version().decode()

__all__ = [
    "Arc",
    "Block",
    "Circle",
    "CourseError",
    "Current",
    "Dimension",
    "Drawing",
    "Entity",
    "Error",
    "IndicatedPoint",
    "KINDS",
    "KIND_COUNT",
    "LeftOut",
    "Line",
    "LossError",
    "Mark",
    "OutOfMemory",
    "SOLID_OWN_COLOUR",
    "Point",
    "ReadError",
    "Rule",
    "SaveError",
    "Solid2",
    "Solid3",
    "Solid4",
    "SolidArc",
    "SolidRing",
    "SolidSC",
    "SolidSE",
    "SolidSG",
    "SolidSO",
    "Text",
    "TextKind",
    "UnencodableText",
    "ValueOutOfRange",
    "Writer",
    "library_path",
    "read",
    "text_vector",
]
