"""What the Writer refuses and how it keeps its course, case by case: a value
the host would misread raises ValueError naming the argument and its range,
a text the file cannot hold raises UnencodableText naming the character, a
call out of course raises CourseError, and a save after "hd" that would lose
entities raises LossError; each leaves the queue as it was."""
import math
from pathlib import Path

import pytest
import se2arc

SELECTION = (
    b"hq\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n#\r\n 0 0 10 0\r\nci 5 5 3\r\n"
    b"ly2\r\n 0 1 10 1\r\ncn1\r\nch 0 0 10 0 \"old words\r\n"
)


@pytest.fixture
def source(tmp_path: Path) -> Path:
    path = tmp_path / "JWC_TEMP.TXT"
    path.write_bytes(SELECTION)
    return path


REFUSALS = [
    ("NaN", lambda w: w.line(math.nan, 0, 1, 0), se2arc.ValueOutOfRange, "x1 is NaN"),
    ("infinity", lambda w: w.circle(0, 0, math.inf), se2arc.ValueOutOfRange, "r is infinite"),
    ("layer 16", lambda w: w.line(0, 0, 1, 0, layer=16), se2arc.ValueOutOfRange, "layer 16 is outside 0 .. 15"),
    ("layer group -1", lambda w: w.line(0, 0, 1, 0, layer_group=-1), se2arc.ValueOutOfRange, "layer group -1"),
    ("colour 999", lambda w: w.line(0, 0, 1, 0, colour=999), se2arc.ValueOutOfRange, "colour 999 is outside"),
    ("colour 10 on a line", lambda w: w.line(0, 0, 1, 0, colour=10), se2arc.ValueOutOfRange, "colour 10"),
    ("line type 99", lambda w: w.line(0, 0, 1, 0, line_type=99), se2arc.ValueOutOfRange, "line type 99"),
    ("mark code 99", lambda w: w.mark(0, 0, 1, 0, 99), se2arc.ValueOutOfRange, "mark code 99"),
    ("flags 64", lambda w: w.line(0, 0, 1, 0, flags=64), se2arc.ValueOutOfRange, "flags 64"),
    ("text kind 11", lambda w: w.text(0, 0, 10, 0, "A", kind=11), se2arc.ValueOutOfRange, "text kind 11"),
    (
        "kind 0 without sizes",
        lambda w: w.text(0, 0, 10, 0, "A", kind=0, colour=5),
        se2arc.ValueOutOfRange,
        "width of text kind 0 must be above 0",
    ),
    ("a colour without a kind or sizes", lambda w: w.text(0, 0, 10, 0, "A", colour=5), ValueError, "char_width"),
    ("a colour on a kind of the table", lambda w: w.text(0, 0, 10, 0, "A", kind=3, colour=5), ValueError, "kind=3"),
    ("a wave dash", lambda w: w.text(0, 0, 10, 0, "a〜b"), se2arc.UnencodableText, "'〜' (U+301C) at position 1"),
    ("an emoji in a comment", lambda w: w.comment("ok 😀"), se2arc.UnencodableText, "comment"),
    ("a lone surrogate", lambda w: w.text(0, 0, 10, 0, "A\ud800"), ValueError, "text 'A\\ud800'"),
    ("hd after a line", lambda w: w.delete_selection(), se2arc.CourseError, "first line"),
    ("hd as a raw line after a line", lambda w: w.raw("hd"), se2arc.CourseError, "first line"),
]


@pytest.mark.parametrize("call, error, words", [r[1:] for r in REFUSALS], ids=[r[0] for r in REFUSALS])
def test_refused_calls_name_what_they_are_about_and_change_nothing(source: Path, call, error, words):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.line(0, 0, 5, 0, colour=3)
        with pytest.raises(error) as raised:
            call(writer)
        assert words in str(raised.value)
        assert writer.lines == ["lc3", "0 0 5 0"]


def test_a_queue_takes_one_reemission(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.reemit()
        lines = writer.lines
        with pytest.raises(se2arc.CourseError, match="already re-emitted"):
            writer.reemit(se2arc.Rule(colour=5))
        assert writer.lines == lines


def test_text_vector_names_the_text_not_a_handle():
    with pytest.raises(ValueError, match="holds a lone surrogate"):
        se2arc.text_vector("A\udc00", 3, 0)
    with pytest.raises(se2arc.ValueOutOfRange, match="width is NaN"):
        se2arc.text_vector("A", math.nan, 0)
    # Measured as written: "m? 30℃ ?", seven half-width characters and ℃.
    assert se2arc.text_vector("m² 30℃ ♥", 3, 0) == (13.5, 0.0)


def test_texts_are_composed_and_fonts_bracketed(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.text(0, 0, 10, 0, "か\u3099", font="ＭＳ 明朝")
        assert writer.lines[-2:] == ['cn"$<ＭＳ 明朝>', 'ch 0 0 10 0 "が']


def test_the_replace_mode_writes_question_marks_and_counts_them(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer(replace=True)
        writer.text(0, 0, 10, 0, "〜−‖¢£¬")
        assert writer.lines[-1] == 'ch 0 0 10 0 "??????'
        assert writer.replaced == 6


def test_a_new_writer_starts_clean_and_the_old_one_is_done(source: Path, tmp_path: Path):
    with se2arc.read(source) as drawing:
        first = drawing.writer()
        first.raw("he an error of the first writer")
        second = drawing.writer()
        assert second.lines == []
        with pytest.raises(se2arc.CourseError, match="newer"):
            first.line(0, 0, 1, 0)
        second.delete_selection()
        second.reemit()
        second.clear()
        assert second.lines == []
        second.delete_selection()  # a cleared queue starts again with hd
        second.reemit()
        second.save(source)
    assert source.read_bytes().startswith(b"hd\r\n")
    assert b"he" not in source.read_bytes()


def test_a_save_after_hd_refuses_to_lose_entities(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.delete_selection()
        for entity in drawing.entities[:2]:
            writer.write(entity)
        with pytest.raises(se2arc.LossError) as raised:
            writer.save(source)
        assert "4 entities of it would be lost: 2 line, 1 circle, 1 text (not re-emitted)" in raised.value.cause
        assert source.read_bytes() == SELECTION
        writer.save(source, allow_loss=True)
    assert source.read_bytes().startswith(b"hd\r\n")


def test_rules_recolour_a_layer_and_drop_on_purpose(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.delete_selection()
        report = writer.reemit(
            se2arc.Rule(kinds=["circle"], drop=True),
            se2arc.Rule(layers=[1], colour=5),
            se2arc.Rule(kinds=["text"], replace=("old", "新しい")),
        )
        assert (report.written, report.dropped, bool(report)) == (3, {"circle": 1}, False)
        lines = writer.lines
        writer.save(source)
    assert lines[:6] == ["hd", "lg0", "ly1", "lc5", "lt1", "0 0 10 0"]
    assert not any(line.startswith("ci") for line in lines)
    assert 'ch 0 0 10 0 "新しい words' in lines
    with se2arc.read(source) as back:
        assert [line.colour for line in back.lines] == [5, 2]


def test_write_ends_on_the_hosts_current_layer(source: Path):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        for entity in drawing.entities:
            writer.write(entity)
        writer.save(source)
        current = (drawing.current.layer_group, drawing.current.layer)
    lines = source.read_bytes().decode("cp932").split("\r\n")
    assert lines[-3:] == ['ch 0 0 10 0 "old words', "ly%X" % current[1], ""], "the layer group is already the current one"
    assert [line for line in lines if line.startswith("lg")] == ["lg%X" % current[0]]
