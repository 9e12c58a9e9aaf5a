"""Writer.reemit gives the bytes of the C++ re-emission (S_EntAll and
S_EntAllp with every override -1), plain and grouped, after "hd", on the
files of the differential corpus: generated files of every encoding and
line end, the reader's edges, the test data, the fuzzers' seeds and the
host samples. What it reports as left out is what the host cannot take.
"""
import subprocess
from pathlib import Path
from typing import List

import pytest
import se2arc
from conftest import REFERENCE, corpus_files

FORMS = ("plain", "grouped")


def python_reemission(source: Path, target: Path, form: str):
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.delete_selection()
        left_out = writer.reemit(grouped=form == "grouped")
        writer.save(target)
        return left_out


def differences(files: List[Path], folder: Path) -> List[str]:
    problems = []
    for source in files:
        for form in FORMS:
            expected, actual = folder / "cpp.txt", folder / "python.txt"
            for stale in (expected, actual):
                stale.unlink(missing_ok=True)
            cpp = subprocess.run([str(REFERENCE), "reemit", str(source), str(expected), form], capture_output=True)
            try:
                python_reemission(source, actual, form)
            except se2arc.ReadError:
                if cpp.returncode == 0:
                    problems.append(f"{source.name} {form}: ReadError, while C++ read it whole")
                continue
            if cpp.returncode != 0:
                problems.append(f"{source.name} {form}: read, while C++ did not ({cpp.stderr!r})")
            elif expected.read_bytes() != actual.read_bytes():
                problems.append(f"{source.name} {form}: other bytes than C++")
    return problems


def test_generated_files(generated, tmp_path):
    problems = differences(list(generated.values()), tmp_path)
    assert not problems, "\n".join(problems[:20])


def test_repository_files_and_host_samples(tmp_path):
    problems = differences(corpus_files(), tmp_path)
    assert not problems, "\n".join(problems[:20])


@pytest.mark.parametrize("form", FORMS)
def test_left_out_names_what_the_host_cannot_take(tmp_path, form):
    """A block reference, which no command makes, is reported and not
    written; the solids the entity commands refuse came from the host and are
    written back as it wrote them, like everything else."""
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(
        b"\r\n".join(
            [
                b"hq",
                b"lg0",
                b"ly1",
                b"lc2",
                b"lt1",
                b"#",
                b" 0 0 10 0",
                b"BL 0 0 part",
                b"se 0 0 5 1 0 0 3.14 7",  # a code "se" does not take
                b"so 0 0 5 1 0 0 3.14 5",  # inner radius not below the outer
                b"ci 0 0 5",
            ]
        )
        + b"\r\n"
    )
    target = tmp_path / "out.txt"
    left_out = python_reemission(source, target, form)
    names = se2arc.writer.KIND_NAMES
    assert left_out.counts == {(names[8], "block reference"): 1}
    assert left_out.by_kind() == {names[8]: 1} and left_out.total == 1
    written = target.read_bytes().split(b"\r\n")
    assert b"ci 0 0 5" in written
    assert b"se 0 0 5 1 0 0 3.14 7" in written
    assert b"so 0 0 5 1 0 0 3.14 5" in written
    assert not [line for line in written if line.startswith(b"BL")]
