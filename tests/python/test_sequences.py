"""The records as sequences that make each record when it is asked for: they
equal the C++ store's across the library's runs of records and after the
drawing is closed; where() and column() choose the same records as a filter
over the records would; numpy's arrays hold the records' numbers bit for
bit; the package imports and reads without numpy.

Run by tests/python/run.sh with Debian's /usr/bin/python3, which has numpy
where Debian's python3-numpy is installed (the numpy tests skip otherwise);
the test without numpy runs that same interpreter in a fresh venv.
"""
import gc
import os
import subprocess
from itertools import islice
from operator import attrgetter

import pytest
import se2arc
from conftest import REPOSITORY, corpus_files, generate
from se2arc.kind_store import RUN, _split
from se2arc.sequences import COORDINATES
from store_dump import LISTS, dump, flatten

KIND_OF_LIST = {list_name: kind for kind, list_name in zip(se2arc.KINDS, LISTS)}


@pytest.fixture(scope="module")
def large(tmp_path_factory):
    """A file with more lines than a run of records, texts of every kind
    among them."""
    path = generate(tmp_path_factory.mktemp("large") / "large.txt", "--seed", "7", "--entities", str(3 * RUN))
    with se2arc.read(path) as drawing:
        assert len(drawing.lines) > RUN
    return path


def kind_rows(drawing):
    return {name: [flatten(r) for r in drawing.records(KIND_OF_LIST[name])] for name in LISTS}


def test_records_equal_the_store_across_runs_by_index_and_after_close(large):
    store = dump([large])[str(large)]
    drawing = se2arc.read(large)
    lines = drawing.lines
    # Indexing out of order: each index may fall in another run than the last.
    places = [0, RUN - 1, RUN, len(lines) - 1, 1, RUN + 1, -1, -len(lines)]
    expected = store.lists["EntLine"]
    assert [flatten(lines[p]) for p in places] == [expected[p] for p in places]
    assert [flatten(r) for r in lines[RUN - 2 : RUN + 2]] == expected[RUN - 2 : RUN + 2]
    assert [flatten(r) for r in lines[::-RUN]] == expected[::-RUN]
    # Iterations of one kind side by side, and indexing amid them, each on a
    # run of its own.
    pairs = zip(lines, islice(lines, RUN - 1, None), map(lines.__getitem__, range(len(lines))))
    assert [tuple(map(flatten, pair)) for pair in pairs] == list(zip(expected, expected[RUN - 1 :], expected))
    texts = drawing.texts
    assert flatten(texts[-1]) == store.lists["EntText"][-1]
    assert kind_rows(drawing) == {name: store.lists[name] for name in LISTS}
    entities = drawing.entities
    drawing.close()
    # What was asked for stays readable, texts included, in file order too.
    assert kind_rows(drawing) == {name: store.lists[name] for name in LISTS}
    assert flatten(lines[RUN]) == expected[RUN] and flatten(texts[0]) == store.lists["EntText"][0]
    by_kind = {name: list(drawing.records(KIND_OF_LIST[name])) for name in LISTS}
    names = list(LISTS)
    assert list(entities) == [by_kind[names[kind - 1]][index] for kind, index in store.lists["EntNo"] if kind]
    with pytest.raises(IndexError):
        lines[len(lines)]
    # Records outlive a Drawing that is let go without close(): they keep
    # the library's handle.
    orphans = se2arc.read(large).texts
    gc.collect()
    assert [flatten(r) for r in orphans] == store.lists["EntText"]
    # A kind not asked for before the drawing closed is not there to be read.
    other = se2arc.read(large)
    other.lines
    other.close()
    for closed in (lambda: other.count(1), lambda: other.arcs, lambda: other.entities):
        with pytest.raises(se2arc.Error):
            closed()


def test_records_compare_add_and_stay_apart_as_a_list_of_records_would(large):
    with se2arc.read(large) as drawing:
        circles = drawing.circles
        as_list = list(circles)
        assert circles == as_list and as_list == circles and circles == drawing.records(2)
        assert circles != as_list[:-1] and circles != drawing.arcs
        assert circles[0] in circles and circles.index(circles[5]) == 5
        assert circles + drawing.arcs == as_list + list(drawing.arcs)
        assert [] + circles == as_list
        # A record is made anew each time: a change stays with it.
        first = circles[0]
        first.colour += 1
        assert circles[0].colour == first.colour - 1


CONDITIONS = [
    ("lines", {"layer_group": 1}),
    ("lines", {"layer_group": 1, "layer": 2}),
    ("lines", {"colour": {1, 5, 9}}),
    ("lines", {"layer": range(4, 8), "line_type": 1}),
    ("circles", {"r": 0.0}),
    ("texts", {"colour": 2, "keyword": 0}),
    ("dimensions", {"line.layer": range(0, 3)}),
    ("solids_se", {"code": 100, "flatness": 1}),
    ("blocks", {}),
]


@pytest.mark.parametrize("name, conditions", CONDITIONS, ids=lambda value: str(value))
def test_where_chooses_what_a_filter_over_the_records_does(large, name, conditions):
    with se2arc.read(large) as drawing:
        records = getattr(drawing, name)

        def wanted(record):
            for field, value in conditions.items():
                found = attrgetter(field)(record)
                if not (found in value if isinstance(value, (set, range)) else found == value):
                    return False
            return True

        expected = [(i, r) for i, r in enumerate(records) if wanted(r)]
        chosen = records.where(**conditions)
        assert list(chosen) == [r for _, r in expected]
        assert chosen.indices == [i for i, _ in expected]
        if expected:
            assert chosen[-1] == expected[-1][1]
        # A choice within a choice, and a column of a choice.
        again = chosen.where(layer_group=range(0, 8))
        assert list(again) == [r for _, r in expected if r.layer_group < 8]
        assert chosen.column("colour") == [r.colour for _, r in expected]


def test_column_and_where_refuse_what_is_not_a_number_field(large):
    with se2arc.read(large) as drawing:
        for records, name in ((drawing.texts, "text"), (drawing.lines, "x9"), (drawing.dimensions, "line")):
            with pytest.raises(KeyError):
                records.column(name)
        with pytest.raises(KeyError):
            drawing.entities.where(x1=0)


def test_entities_where_chooses_by_kind_and_attribute_in_file_order(large):
    with se2arc.read(large) as drawing:
        entities = drawing.entities
        class_of = {kind: record_class for kind, (_, record_class) in se2arc.KINDS.items()}
        cases = [
            ({"kind": 1}, lambda k, r: k == 1),
            ({"kind": {2, 3}, "layer_group": 0}, lambda k, r: k in (2, 3) and r.layer_group == 0),
            ({"colour": range(1, 4), "layer": 3}, lambda k, r: 1 <= r.colour < 4 and r.layer == 3),
        ]
        for conditions, wanted in cases:
            expected = [r for k, r in zip(entities.kinds, entities) if wanted(k, r)]
            chosen = entities.where(**conditions)
            assert list(chosen) == expected, conditions
            assert all(type(r) is class_of[k] for k, r in zip(chosen.kinds, chosen))


def test_texts_of_a_block_split_at_their_own_lengths_where_a_text_holds_a_nul():
    cases = [
        (b"", 0, []),
        (b"a\0\xe3\x81\x82\0\0", 3, ["a", "\u3042", ""]),
        (b"a\0b\0c\0", 2, ["a\0b", "c"]),
    ]
    for block, count, texts in cases:
        lengths = [len(t.encode("utf-8")) for t in texts]
        assert _split(block, count, lambda: lengths) == texts, block


def numpy_differences(path, numpy) -> list:
    """Where the numpy arrays of a file's kinds differ from its records."""
    found = []
    with se2arc.read(path) as drawing:
        for kind, (name, _) in se2arc.KINDS.items():
            records = drawing.records(kind)
            array = records.array()
            for field in array.dtype.names:
                column = numpy.array(records.column(field), dtype=array.dtype[field])
                if array[field].tobytes() != column.tobytes() or column.tolist() != [attrgetter(field)(r) for r in records]:
                    found.append(f"{name}.{field}")
            coordinates = records.coordinates()
            expected = numpy.array([attrgetter(*COORDINATES[kind])(r) for r in records], dtype=float)
            expected = expected.reshape(len(records), len(COORDINATES[kind]))
            if coordinates.tobytes() != expected.tobytes():
                found.append(f"{name} coordinates")
            if coordinates.flags.writeable or array.flags.writeable:
                found.append(f"{name} arrays writeable")
            chosen = records.where(layer_group=range(0, 8))
            if chosen.coordinates().tobytes() != expected[chosen.indices].tobytes():
                found.append(f"{name} coordinates of a choice")
    return found


def test_numpy_arrays_hold_the_records_numbers_bit_for_bit(large, generated):
    numpy = pytest.importorskip("numpy", reason="numpy is not installed (Debian: python3-numpy)")
    problems = []
    for path in [large, *generated.values(), *corpus_files()]:
        try:
            problems += [f"{path.name}: {p}" for p in numpy_differences(path, numpy)]
        except se2arc.ReadError:
            pass
    assert not problems, problems[:20]
    with se2arc.read(large) as drawing:
        lines = drawing.lines.coordinates()
    # The arrays and the records stay readable after the drawing is closed.
    assert lines.tobytes() == drawing.lines.coordinates().tobytes()
    assert drawing.lines[0].x1 == lines[0, 0]


def test_package_reads_without_numpy_and_never_imports_it(tmp_path, large):
    environment = tmp_path / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--without-pip", str(environment)], check=True)
    script = """
import sys
import se2arc
drawing = se2arc.read(sys.argv[1])
assert sum(1 for _ in drawing.lines) == len(drawing.lines) > 0
assert len(drawing.texts.where(colour=range(0, 100))) == len(drawing.texts)
try:
    drawing.lines.coordinates()
except ImportError:
    pass
else:
    raise AssertionError("coordinates without numpy")
circles = drawing.circles
drawing.close()
assert circles[0] == list(circles)[0]
assert "numpy" not in sys.modules
print("read without numpy")
"""
    python = environment / "bin" / "python"
    found = subprocess.run([python, "-c", "import numpy"], capture_output=True)
    assert found.returncode != 0, "the venv sees a numpy"
    result = subprocess.run(
        [python, "-c", script, large],
        capture_output=True,
        env=dict(os.environ, PYTHONPATH=str(REPOSITORY / "python")),
    )
    assert result.returncode == 0, result.stderr.decode()
    assert result.stdout == b"read without numpy\n"
