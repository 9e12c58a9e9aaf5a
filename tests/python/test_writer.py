"""The Writer's commands equal the C++ writer's: each row makes calls on a
Writer and names the C++ calls they stand for; python_reference makes
those on the same file, and both saved files must be the same bytes.
Attributes go out in the host's codes (mode 0), each only when it changes,
the flag lines right before their entity.
"""
from pathlib import Path

import pytest
import se2arc
from conftest import REFERENCE, REPOSITORY, run

SOURCE = REPOSITORY / "demo" / "JWC_TEMP.TXT"  # a host's file with widths

ROWS = [
    (
        "a line with every attribute",
        lambda w: w.line(0, 0, 100, 50, layer_group=3, layer=10, colour=5, line_type=2, width=3),
        ["S_LGrp 3", "S_Lay 10", "S_Col 5 0", "S_Ltp 2 0", "S_Wid 3", "S_Line 0 0 100 50"],
    ),
    (
        "attributes that do not change are not written again",
        lambda w: (w.line(0, 0, 1, 1, colour=5), w.line(1, 1, 2, 2, colour=5, layer=2)),
        ["S_Col 5 0", "S_Line 0 0 1 1", "S_Lay 2", "S_Col 5 0", "S_Line 1 1 2 2"],
    ),
    (
        "reals as they are, extremes included",
        lambda w: w.line(1e-300, -0.0, 123456789.123456789, 1 / 3),
        ["S_Line 1e-300 -0.0 123456789.12345679 0.3333333333333333"],
    ),
    (
        "flags come last, before their entity",
        lambda w: w.circle(1, 2, 3, flags=5, colour=4),
        ["S_Col 4 0", "S_Attr 5", "S_Circle 1 2 3"],
    ),
    ("an arc of flatness 1 and no tilt by default", lambda w: w.arc(0, 0, 10, 30, 120), ["S_Arc 0 0 10 30 120 1 0"]),
    ("an elliptic arc", lambda w: w.arc(5, 6, 10, -30, 200, 0.5, 15), ["S_Arc 5 6 10 -30 200 0.5 15"]),
    ("a point in a point colour", lambda w: w.point(5, 5, colour=3), ["S_PCol 3 0", "S_Ten 5 5"]),
    ("a mark", lambda w: w.mark(1, 2, 1.5, 45, 3, colour=2), ["S_PCol 2 0", "S_Mark 1 2 1.5 45 3"]),
    (
        "a text of a free size, base point and font",
        lambda w: w.text(
            0, 0, 30, 0, "半径 R=10", kind=0, char_width=3, char_height=3.5, char_spacing=0.5, colour=4,
            base_point=4, font="ＭＳ 明朝", layer=1,
        ),
        ["S_Lay 1", "S_Mjs 0 3 3.5 0.5 4 0", "S_Mbs 4", "S_Font <ＭＳ 明朝>", "S_Text 0 0 0 30 0 半径 R=10"],
    ),
    (
        "a text of a kind of the host's table, under another keyword",
        lambda w: w.text(10, 10, 0, 20, "abc", keyword=1, kind=3),
        ["S_Mjs 3 0 0 0 0 0", "S_Text 1 10 10 0 20 abc"],
    ),
    (
        "a dimension whose blank text becomes its length",
        lambda w: w.dimension((0, 0, 100, 0), (40, 5, 20, 0)),
        ["S_Dim 0 0 100 0 40 5 20 0 "],
    ),
    (
        "a dimension with its own text and style",
        lambda w: w.dimension((0, 0, 0, 50), (-5, 20, 0, 10), "50mm", kind=2, base_point=1, colour=3),
        ["S_Col 3 0", "S_Mjs 2 0 0 0 0 0", "S_Mbs 1", "S_Dim 0 0 0 50 -5 20 0 10 50mm"],
    ),
    ("a solid in a line colour", lambda w: w.solid2(0, 0, 10, 0, colour=4), ["S_Col 4 0", "S_Solid2 0 0 10 0"]),
    (
        "solids in their own colour",
        lambda w: (w.solid3(0, 0, 10, 0, 5, 5, rgb=0xFF), w.solid4(0, 0, 10, 0, 10, 10, 0, 10, rgb=0x00FF00)),
        ["S_SCol 255", "S_Solid3 0 0 10 0 5 5", "S_SCol 65280", "S_Solid4 0 0 10 0 10 10 0 10"],
    ),
    (
        "solids along arcs and rings",
        lambda w: (
            w.solid_sc(0, 0, 5, 1, 0, 0, 3.5, 0),
            w.solid_se(0, 0, 5, 1, 0, 0, 6.28, 100),
            w.solid_so(0, 0, 5, 1, 0, 0, 3.5, 2),
            w.solid_sg(0, 0, 5, 0.5, 10, 1, 3.5, 2),
        ),
        [
            "S_SolidC 0 0 5 1 0 0 3.5 0",
            "S_SolidD 0 0 5 1 0 0 6.28 100",
            "S_SolidO 0 0 5 1 0 0 3.5 2",
            "S_SolidG 0 0 5 0.5 10 1 3.5 2",
        ],
    ),
    (
        "a closed polyline as one group",
        lambda w: w.polyline([(0, 0), (10, 0), (10, 10)], closed=True, colour=6),
        ["S_Col 6 0", "S_PLineReset", "S_PLineSet 0 0 10 0", "S_PLineSet 10 0 10 10", "S_PLineSet 10 10 0 0", "S_PLine"],
    ),
    (
        "degenerate entities write nothing",
        lambda w: (w.line(1, 1, 1, 1), w.circle(0, 0, 0), w.text(0, 0, 0, 0, "x"), w.solid_so(0, 0, 5, 1, 0, 0, 1, 5)),
        ["S_Line 1 1 1 1", "S_Circle 0 0 0", "S_Text 0 0 0 0 0 x", "S_SolidO 0 0 5 1 0 0 1 5"],
    ),
    (
        "a comment and a line as it is",
        lambda w: (w.comment("注意: 未変換"), w.raw("h#raw")),
        ["S_Comment 注意: 未変換", "SendMem h#raw"],
    ),
    ("hd first", lambda w: (w.delete_selection(), w.line(0, 0, 1, 0)), ["SendMem hd", "S_Line 0 0 1 0"]),
]


@pytest.mark.parametrize("calls, cpp", [(row[1], row[2]) for row in ROWS], ids=[row[0] for row in ROWS])
def test_writer_equals_the_cpp_writer(tmp_path: Path, calls, cpp):
    script = tmp_path / "calls.txt"
    script.write_text("".join(script_line(call) + "\n" for call in cpp), encoding="utf-8")
    expected = tmp_path / "cpp.txt"
    run(REFERENCE, "commands", SOURCE, script, expected)
    actual = tmp_path / "python.txt"
    with se2arc.read(SOURCE) as drawing:
        writer = drawing.writer()
        calls(writer)
        # Lines compared with the C++ writer's: a queue after hd is saved as it is.
        writer.save(actual, allow_loss=True)
    assert actual.read_bytes() == expected.read_bytes()


def test_refused_entities_return_false_and_the_rest_true():
    with se2arc.read(SOURCE) as drawing:
        writer = drawing.writer()
        assert writer.line(1, 1, 1, 1) is False
        assert writer.circle(0, 0, 1e-11) is False
        assert writer.line(0, 0, 1, 0) is True
        assert writer.lines[-1].split() == ["0", "0", "1", "0"]


# The C++ calls whose last argument is a text, and how many come before it.
TEXT_ARGUMENTS = {"S_Text": 5, "S_Dim": 8, "S_Font": 0, "S_Comment": 0, "SendMem": 0}


def script_line(call: str) -> str:
    """A C++ call as python_reference reads it: name and arguments between tabs."""
    name, _, rest = call.partition(" ")
    if name in TEXT_ARGUMENTS:
        arguments = rest.split(" ", TEXT_ARGUMENTS[name])
    else:
        arguments = rest.split()
    return "\t".join([name] + arguments)
