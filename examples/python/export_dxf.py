"""Exports the selection to a DXF file with ezdxf: an external transformation
for Jw_cad, started by export_dxf.bat as

    py -3 export_dxf.py JWC_TEMP.TXT selection.dxf

(ezdxf: py -m pip install ezdxf). Lines, circles, arcs (elliptic ones as
ellipses), texts, points and solids of two to four corners keep their place
and size in drawing units; solids along arcs go out as their curves. Each
layer of the host becomes a DXF layer named "group-layer" in hexadecimal
("0-1", "f-a"), with the host's name as its description, and each entity
takes the host's display colour of its colour code. The drawing itself is
left as it was: the program tells the host so with a notice.
"""
import math
import sys
from typing import Tuple

import ezdxf
from ezdxf.enums import TextEntityAlignment

import se2arc

# The host's display colours of its colour codes 1 .. 9 and 101 .. 116.
DISPLAY_COLOURS = {
    1: (0, 192, 192), 2: (0, 0, 0), 3: (0, 192, 0), 4: (192, 192, 0), 5: (192, 0, 192),
    6: (0, 0, 255), 7: (0, 128, 128), 8: (255, 0, 128), 9: (255, 128, 255),
    101: (0, 0, 0), 102: (255, 0, 0), 103: (0, 255, 0), 104: (0, 0, 255), 105: (255, 255, 0),
    106: (255, 0, 255), 107: (0, 255, 255), 108: (0, 0, 0), 109: (192, 0, 128), 110: (192, 128, 64),
    111: (255, 128, 0), 112: (128, 192, 128), 113: (0, 128, 255), 114: (128, 64, 255),
    115: (192, 192, 192), 116: (128, 128, 128),
}

# The host's base points 0 .. 8 of a text.
ALIGNMENTS = [
    TextEntityAlignment.BOTTOM_LEFT, TextEntityAlignment.BOTTOM_CENTER, TextEntityAlignment.BOTTOM_RIGHT,
    TextEntityAlignment.MIDDLE_LEFT, TextEntityAlignment.MIDDLE_CENTER, TextEntityAlignment.MIDDLE_RIGHT,
    TextEntityAlignment.TOP_LEFT, TextEntityAlignment.TOP_CENTER, TextEntityAlignment.TOP_RIGHT,
]

FULL_TURN = 360.0


def layer_name(entity: se2arc.Entity) -> str:
    return f"{entity.layer_group:x}-{entity.layer:x}"


def attributes(entity: se2arc.Entity, colour: int = None) -> dict:
    rgb = DISPLAY_COLOURS.get(entity.colour if colour is None else colour)
    result = {"layer": layer_name(entity)}
    if rgb is not None:
        result["true_color"] = ezdxf.rgb2int(rgb)
    return result


def add_curve(msp, entity, cx, cy, r, flatness, tilt_degrees, start_degrees, span_degrees) -> None:
    """A circle, an arc, or an arc of an ellipse whose parameter runs from
    start over span (counter-clockwise, degrees), as the host draws them."""
    whole = span_degrees <= 0 or span_degrees >= FULL_TURN
    dxf = attributes(entity)
    if flatness == 1:
        if whole:
            msp.add_circle((cx, cy), r, dxfattribs=dxf)
        else:
            start = start_degrees + tilt_degrees
            msp.add_arc((cx, cy), r, start, start + span_degrees, dxfattribs=dxf)
        return
    # DXF wants the longer axis as the major one: a flatness above 1 turns
    # the ellipse's own frame by a quarter turn.
    tilt, start = math.radians(tilt_degrees), math.radians(start_degrees)
    major, ratio = r, abs(flatness)
    if ratio > 1:
        major, ratio, tilt, start = r * ratio, 1 / ratio, tilt + math.pi / 2, start - math.pi / 2
    end = start + (2 * math.pi if whole else math.radians(span_degrees))
    axis = (major * math.cos(tilt), major * math.sin(tilt))
    msp.add_ellipse((cx, cy), axis, ratio, start, end, dxfattribs=dxf)


def corners(solid) -> Tuple:
    names = [n for n in ("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4") if hasattr(solid, n)]
    return tuple((getattr(solid, x), getattr(solid, y)) for x, y in zip(names[::2], names[1::2]))


def export(drawing: se2arc.Drawing, target: str) -> None:
    doc = ezdxf.new("R2010")
    for group in range(16):
        for layer in range(16):
            name = f"{group:x}-{layer:x}"
            description = drawing.layer_names[group][layer] or drawing.layer_group_names[group]
            doc.layers.add(name).description = description
    msp = doc.modelspace()
    for line in drawing.lines:
        msp.add_line((line.x1, line.y1), (line.x2, line.y2), dxfattribs=attributes(line))
    for circle in drawing.circles:
        msp.add_circle((circle.cx, circle.cy), circle.r, dxfattribs=attributes(circle))
    for arc in drawing.arcs:
        span = (arc.end - arc.start) % FULL_TURN
        add_curve(msp, arc, arc.cx, arc.cy, arc.r, arc.flatness, arc.tilt, arc.start, span or FULL_TURN)
    for text in drawing.texts:
        if not text.text.strip():
            continue
        height = text.char_height * drawing.scales[text.layer_group]
        dxf = attributes(text)
        dxf.update(height=height, rotation=math.degrees(math.atan2(text.y2, text.x2)))
        entity = msp.add_text(text.text, dxfattribs=dxf)
        entity.set_placement((text.x1, text.y1), align=ALIGNMENTS[text.base_point % 9])
    for point in drawing.points:
        msp.add_point((point.x, point.y), dxfattribs=attributes(point))
    for solid in drawing.solids2 + drawing.solids3 + drawing.solids4:
        dxf = attributes(solid)
        if solid.colour == se2arc.SOLID_OWN_COLOUR:
            dxf["true_color"] = ezdxf.rgb2int((solid.rgb & 0xFF, solid.rgb >> 8 & 0xFF, solid.rgb >> 16 & 0xFF))
        points = list(corners(solid))
        if len(points) == 2:
            points.append(points[1])  # DXF wants three corners at least
        if len(points) == 4:
            points = [points[0], points[1], points[3], points[2]]  # DXF's order of a quadrilateral
        msp.add_solid(points, dxfattribs=dxf)
    for solid in drawing.solids_sc + drawing.solids_se + drawing.solids_so + drawing.solids_sg:
        # Angles in radians; a negative sweep covers the same ground from
        # start + sweep back to start.
        start, sweep = solid.start, solid.sweep
        if isinstance(solid, se2arc.SolidArc) and solid.code == 100:
            sweep = 2 * math.pi
        if sweep < 0:
            start, sweep = start + sweep, -sweep
        radii = [solid.r] + ([solid.inner_r] if isinstance(solid, se2arc.SolidRing) else [])
        for r in radii:
            add_curve(msp, solid, solid.cx, solid.cy, r, solid.flatness, math.degrees(solid.tilt),
                      math.degrees(start), math.degrees(sweep))
    doc.saveas(target)


def main(path: str, target: str) -> int:
    try:
        drawing = se2arc.read(path)
    except se2arc.ReadError as error:
        print(error, file=sys.stderr)
        return 1
    export(drawing, target)
    writer = drawing.writer()
    writer.comment(f"DXF に書き出しました: {target}")
    writer.save(path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: export_dxf.py JWC_TEMP.TXT OUT.dxf", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
