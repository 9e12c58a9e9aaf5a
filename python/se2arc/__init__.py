"""se2arc: read, write and re-emit the transfer files of Jw_cad's external
transformations (JWC_TEMP.TXT).

    import se2arc

    drawing = se2arc.read(path)            # raises se2arc.ReadError
    for circle in drawing.circles:         # records per kind, in file order
        ...
    chosen = drawing.lines.where(layer=2, colour={1, 5})   # chosen without making records
    xy = drawing.lines.coordinates()       # with numpy: (x1, y1, x2, y2) per line, one array
    writer = drawing.writer()              # command lines for the host, a queue of its own
    writer.delete_selection()              # "hd", first: the host deletes its selection
    report = writer.reemit(                # everything back, by rules the library applies
        se2arc.Rule(layers=[3], colour=5), # layer 3 recoloured
        se2arc.Rule(kinds=["point"], drop=True),
    )
    writer.line(0, 0, 1000, 0, layer=2, colour=5)
    writer.save(path)                      # in one step; raises se2arc.LossError when
                                           # anything of the selection would be lost

What an author needs to know of the host: "hd" deletes the whole selection,
so everything that is to stay is re-emitted (block references cannot be:
keep them out with REM #ht10 in the batch file). The host's codes: layer
groups and layers 0 .. 15, colours 1 .. 9 and 101 .. 356 (10 only on solids,
with rgb=), line types 1 .. 9, 11 .. 19, 31 .. 62, widths 0 .. 30000, mark
codes -7 .. 11, text kinds 0 .. 10 (1 .. 10 the host's table with its
colour, 0 a free size with its own); a value outside raises
ValueOutOfRange. Flags 1, 2, 4, 8, 16 are the lines z1 .. z5 (REM #zz),
base points cc0 .. cc8 travel only with REM #zc, the points the user
indicated (REM #hp) are drawing.indicated_points, a four-corner solid takes
its corners in order round its outline, and "se" solids of codes 100 and 0
are what a program may write. Texts are written composed and in code page
932 (UnencodableText for a character it lacks; drawing.writer(replace=True)
writes "?" and counts them).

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
from .sequences import Entities, Records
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
    "Entities",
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
    "Records",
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
