"""Recolours the selected entities of the host's current layer: an external
transformation for Jw_cad, started by recolour_layer.bat as

    py -3 recolour_layer.py JWC_TEMP.TXT COLOUR

COLOUR is the host's colour code (1 .. 9, or 101 .. 356 for the extended
colours). Every selected entity on the current layer group and layer takes
it (texts as a free-size text kind of their own size, points and marks as
their point colour, solids as their line colour); every other entity is
written back as it was, and nothing of the selection is lost: what cannot be
written back makes the host change nothing. A file whose bytes did not all
read as characters is left alone: writing its texts back would damage them.
"""
import sys

import se2arc


def recolour_layer(path: str, colour: int) -> int:
    try:
        drawing = se2arc.read(path)
    except se2arc.ReadError as error:
        print(error, file=sys.stderr)
        return 1
    writer = drawing.writer()
    if drawing.replaced_bytes:
        writer.raw(f"he{drawing.encoding} として読めない文字があります。図面は変更しません")
        writer.save(path)
        return 1

    # One rule, applied by the library to every entity: the current layer's
    # take the colour, every other entity is written back as it came.
    group, layer = drawing.current.layer_group, drawing.current.layer
    on_layer = se2arc.Rule(layer_groups=[group], layers=[layer], colour=colour, text_colour=colour)
    writer.delete_selection()
    writer.reemit(on_layer)
    try:
        writer.save(path)
    except se2arc.LossError as error:
        # Something of the selection cannot be written back (a block
        # reference, without REM #ht10): change nothing and say so.
        writer.clear()
        writer.raw("he選択範囲に書き戻せない要素があります。図面は変更しません")
        writer.save(path)
        print(error, file=sys.stderr)
        return 1
    return 0

if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: recolour_layer.py JWC_TEMP.TXT COLOUR", file=sys.stderr)
        sys.exit(2)
    sys.exit(recolour_layer(sys.argv[1], int(sys.argv[2])))
