"""The Python examples run as the host's batch files start them, on
generated files and the demo, and do what they say; their batch files are
what the host reads (code page 932, CR LF, the directives) and start the
program beside them.
"""
import math
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
import se2arc
from conftest import REPOSITORY, generate, host_samples

EXAMPLES = REPOSITORY / "examples" / "python"


def run_example(name: str, *arguments) -> subprocess.CompletedProcess:
    environment = dict(os.environ, PYTHONPATH=str(REPOSITORY / "python"))
    return subprocess.run(
        [sys.executable, str(EXAMPLES / name), *map(str, arguments)], capture_output=True, text=True, env=environment
    )


@pytest.fixture
def transfer_file(tmp_path):
    """A generated selection as the host writes it, in the example's folder."""
    return generate(tmp_path / "JWC_TEMP.TXT", "--seed", "7", "--entities", "600", "--solids", "0.2")


@pytest.mark.parametrize("batch", sorted(EXAMPLES.glob("*.bat")), ids=lambda p: p.name)
def test_batch_files_are_what_the_host_reads(batch: Path):
    data = batch.read_bytes()
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), "CR LF line ends only"
    lines = data.decode("cp932").split("\r\n")[:-1]
    directives = [line[4:] for line in lines if line.startswith("REM #")]
    assert directives[:2] == ["#jww", "#cd"] and directives[-1] == "#e"
    assert all(line.find("#") < 10 for line in lines if line.startswith("REM #"))
    started = [re.match(r'py -3 "%~dp0([^"]+\.py)"', line) for line in lines]
    programs = [match.group(1) for match in started if match]
    assert programs == [batch.stem + ".py"] and (EXAMPLES / programs[0]).is_file()
    assert not any(line.startswith("start") for line in lines), "the host waits only for the batch file itself"


def test_label_circles_labels_every_circle_with_its_radius(transfer_file: Path):
    with se2arc.read(transfer_file) as drawing:
        circles = drawing.circles
        scales = drawing.scales
        size = drawing.text_kinds[drawing.current.text_kind]
    assert circles
    result = run_example("label_circles.py", transfer_file)
    assert result.returncode == 0, result.stderr
    written = transfer_file.read_bytes()
    assert not written.startswith((b"hq", b"hd")), "labels are added, the selection stays"
    with se2arc.read(transfer_file) as labels:
        texts = labels.texts
    assert len(texts) == len(circles)
    for circle, text in zip(circles, texts):
        assert (text.x1, text.y1) == (circle.cx, circle.cy)
        assert text.text == f"R={circle.r:g}"
        assert (text.layer_group, text.layer, text.base_point) == (circle.layer_group, circle.layer, 4)
        # Half-width characters, each half the text kind's width.
        drawn = size.width / 2 * len(text.text) + size.spacing * (len(text.text) - 1)
        assert math.isclose(math.hypot(text.x2, text.y2), drawn * scales[circle.layer_group])


def test_label_circles_without_circles_says_so(tmp_path: Path):
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(b"hq\r\nlg0\r\nly0\r\n#\r\n 0 0 10 0\r\n")
    assert run_example("label_circles.py", source).returncode == 0
    assert source.read_bytes().startswith(b"h#")


def read_all(path: Path) -> dict:
    with se2arc.read(path) as drawing:
        return {name: getattr(drawing, name) for name, _ in se2arc.KINDS.values()}


def without_blocks(path: Path) -> Path:
    """The selection as a batch file with REM #ht10 hands it over: no block references."""
    lines = path.read_bytes().split(b"\r\n")
    path.write_bytes(b"\r\n".join(line for line in lines if not line.startswith(b"BL ")))
    return path


def test_recolour_layer_recolours_the_current_layer_only(transfer_file: Path, tmp_path: Path):
    """The output holds every entity of the selection, with the colour
    changed on the current layer only."""
    colour = 5
    without_blocks(transfer_file)
    reemitted = tmp_path / "reemitted.txt"
    with se2arc.read(transfer_file) as drawing:
        group, layer = drawing.current.layer_group, drawing.current.layer
        writer = drawing.writer()
        writer.reemit()
        writer.save(reemitted)
    before = read_all(reemitted)
    result = run_example("recolour_layer.py", transfer_file, colour)
    assert result.returncode == 0, result.stderr
    assert transfer_file.read_bytes().startswith(b"hd\r\n")
    after = read_all(transfer_file)
    changed = 0
    kinds = ("lines", "circles", "arcs", "points", "marks", "solids2", "solids3", "solids4")
    for name in kinds + ("solids_sc", "solids_se", "solids_so", "solids_sg", "texts"):
        assert len(after[name]) == len(before[name]), name
        for old, new in zip(before[name], after[name]):
            on_layer = (old.layer_group, old.layer) == (group, layer)
            changed += on_layer
            assert (new.layer_group, new.layer) == (old.layer_group, old.layer)
            assert new.colour == (colour if on_layer else old.colour), (name, old, new)
            if name == "texts":
                assert (new.text, new.x1, new.y1, new.char_height) == (old.text, old.x1, old.y1, old.char_height)
                assert new.kind == (0 if on_layer else old.kind)
                continue
            if name in ("lines", "circles", "arcs"):  # what has a line type
                assert new.line_type == old.line_type
            if isinstance(old, (se2arc.Solid2, se2arc.Solid3, se2arc.Solid4, se2arc.SolidArc, se2arc.SolidRing)):
                if new.colour == 10:
                    assert new.rgb == old.rgb
    assert changed > 0, "the generated file has entities on the current layer"
    assert len(after["dimensions"]) == len(before["dimensions"])
    for old, new in zip(before["dimensions"], after["dimensions"]):
        assert (new.line.x1, new.line.y1, new.line.x2, new.line.y2) == (old.line.x1, old.line.y1, old.line.x2, old.line.y2)
        assert (new.text.text, new.text.x1, new.text.y1) == (old.text.text, old.text.x1, old.text.y1)


def test_recolour_layer_loses_nothing_of_a_selection_with_a_block(tmp_path: Path):
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(b'hq\r\nlg0\r\nly0\r\n#\r\n 0 0 10 0\r\nBL 0 0 "part\r\n')
    result = run_example("recolour_layer.py", source, 5)
    assert result.returncode == 1
    assert "1 block (block reference)" in result.stderr
    assert source.read_bytes().startswith(b"he")


def test_recolour_layer_leaves_a_damaged_file_alone(tmp_path: Path):
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(b'hq\r\nlg0\r\nly0\r\n#\r\nch 0 0 10 0 "caf\xe9\r\n')
    assert run_example("recolour_layer.py", source, 5).returncode == 1
    assert source.read_bytes().startswith(b"he")


ezdxf = pytest.importorskip("ezdxf")


def dxf_sources(tmp_path: Path):
    sources = [generate(tmp_path / "gen.txt", "--seed", "11", "--entities", "800", "--solids", "0.3")]
    sources.append(REPOSITORY / "demo" / "JWC_TEMP.TXT")
    return sources + host_samples()


def test_export_dxf_holds_every_entity_at_its_place_and_size(tmp_path: Path):
    (tmp_path / "job").mkdir()
    for source in dxf_sources(tmp_path):
        work = tmp_path / "job" / source.name
        shutil.copyfile(source, work)
        target = tmp_path / "job" / (source.stem + ".dxf")
        result = run_example("export_dxf.py", work, target)
        assert result.returncode == 0, result.stderr
        assert work.read_bytes().startswith(b"h#"), "the host is told, the drawing stays"
        doc = ezdxf.readfile(target)
        auditor = doc.audit()
        assert not auditor.has_errors, [str(e) for e in auditor.errors]
        with se2arc.read(source) as drawing:
            check_dxf(drawing, doc.modelspace())


def close(a, b) -> bool:
    return all(math.isclose(x, y, rel_tol=1e-9, abs_tol=1e-9) for x, y in zip(a, b))


def check_dxf(drawing: se2arc.Drawing, msp) -> None:
    lines = msp.query("LINE")
    assert len(lines) == len(drawing.lines)
    for line, entity in zip(drawing.lines, lines):
        assert close((line.x1, line.y1, line.x2, line.y2), (*entity.dxf.start.vec2, *entity.dxf.end.vec2))
        assert entity.dxf.layer == f"{line.layer_group:x}-{line.layer:x}"
    circles = [c for c in msp.query("CIRCLE")][: len(drawing.circles)]
    for circle, entity in zip(drawing.circles, circles):
        assert close((circle.cx, circle.cy, circle.r), (*entity.dxf.center.vec2, entity.dxf.radius))
    round_arcs = [a for a in drawing.arcs if a.flatness == 1 and (a.end - a.start) % 360]
    dxf_arcs = msp.query("ARC")
    for arc, entity in zip(round_arcs, dxf_arcs):
        assert close((arc.cx, arc.cy, arc.r), (*entity.dxf.center.vec2, entity.dxf.radius))
        assert close((math.cos(math.radians(arc.start + arc.tilt)),), (math.cos(math.radians(entity.dxf.start_angle)),))
    texts = [t for t in drawing.texts if t.text.strip()]
    dxf_texts = msp.query("TEXT")
    assert len(dxf_texts) == len(texts)
    for text, entity in zip(texts, dxf_texts):
        assert entity.dxf.text == text.text
        align, point, _ = entity.get_placement()
        assert close((text.x1, text.y1), point.vec2)
        vertical, horizontal = divmod(text.base_point, 3)
        assert align.name == ("BOTTOM", "MIDDLE", "TOP")[vertical] + "_" + ("LEFT", "CENTER", "RIGHT")[horizontal]
        assert math.isclose(entity.dxf.height, text.char_height * drawing.scales[text.layer_group])
    points = msp.query("POINT")
    assert len(points) == len(drawing.points)
    for point, entity in zip(drawing.points, points):
        assert close((point.x, point.y), entity.dxf.location.vec2)
    solids = drawing.solids2 + drawing.solids3 + drawing.solids4
    dxf_solids = msp.query("SOLID")
    assert len(dxf_solids) == len(solids)
    for solid, entity in zip(solids, dxf_solids):
        corners = [getattr(solid, n) for n in ("x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4") if hasattr(solid, n)]
        vertices = [v for vertex in entity.vertices() for v in vertex.vec2]
        assert set(zip(corners[::2], corners[1::2])) == set(zip(vertices[::2], vertices[1::2]))
