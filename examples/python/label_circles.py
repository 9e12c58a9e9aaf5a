"""Labels every selected circle with its radius: an external transformation
for Jw_cad, started by label_circles.bat as

    py -3 label_circles.py JWC_TEMP.TXT

Each label ("R=12.5") stands centred on its circle, in the circle's layer
group and layer, in the host's current text kind, and as long as the host
draws it. The selection itself stays as it is: the program writes no "hd",
only the labels, which the host adds to the drawing.
"""
import sys

import se2arc


def label_circles(path: str) -> int:
    try:
        drawing = se2arc.read(path)
    except se2arc.ReadError as error:
        print(error, file=sys.stderr)
        return 1
    writer = drawing.writer()
    if not drawing.circles:
        writer.comment("円が選択されていません")
        writer.save(path)
        return 0

    current = drawing.current
    kind = current.text_kind
    if kind in drawing.text_kinds:
        size = drawing.text_kinds[kind]
    else:
        kind = 0
        size = se2arc.TextKind(current.text_width, current.text_height, current.text_spacing, current.text_colour)
    for circle in drawing.circles:
        label = f"R={circle.r:g}"
        x2, y2 = se2arc.text_vector(label, size.width, size.spacing, drawing.scales[circle.layer_group])
        writer.text(
            circle.cx, circle.cy, x2, y2, label,
            kind=kind, char_width=size.width, char_height=size.height, char_spacing=size.spacing,
            colour=size.colour if kind == 0 else None, base_point=4, layer_group=circle.layer_group, layer=circle.layer,
        )
    writer.save(path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: label_circles.py JWC_TEMP.TXT", file=sys.stderr)
        sys.exit(2)
    sys.exit(label_circles(sys.argv[1]))
