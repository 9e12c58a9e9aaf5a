"""Failures come as the documented exceptions and write nothing: a read
that cannot take the whole file raises ReadError naming the file and the
cause, a save that fails raises SaveError and leaves every file as it was,
and memory that runs out under a limit ends in an exception, never in a
crash or half a file.
"""
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest
import se2arc
from conftest import REPOSITORY, generate

LINES = b"hq\r\nlg0\r\nly1\r\n#\r\n 0 0 10 0\r\nci 0 0 5\r\n"

READ_FAILURES = [
    ("a missing file", None, ["no such"]),
    ("a NUL byte mid-file", LINES[:12] + b"\0" + LINES[12:], ["NUL"]),
    # Read as code page 932, its second byte is a NUL.
    ("UTF-16 without its byte-order mark", LINES.decode().encode("utf-16-le"), ["UTF-16 without"]),
]


@pytest.mark.parametrize("content, words", [(r[1], r[2]) for r in READ_FAILURES], ids=[r[0] for r in READ_FAILURES])
def test_read_failures_raise_read_error_naming_file_and_cause(tmp_path: Path, content, words):
    path = tmp_path / "JWC_TEMP.TXT"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(se2arc.ReadError) as raised:
        se2arc.read(path)
    error = raised.value
    assert error.path == str(path)
    assert str(path) in str(error)
    assert any(word.lower() in error.cause.lower() for word in words), error.cause
    assert error.code != 0
    assert sorted(p.name for p in tmp_path.iterdir()) == ([] if content is None else ["JWC_TEMP.TXT"])
    if content is not None:
        assert path.read_bytes() == content


def test_a_save_into_a_missing_folder_raises_save_error_and_writes_nothing(tmp_path: Path):
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(LINES)
    target = tmp_path / "missing" / "JWC_TEMP.TXT"
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.delete_selection()
        writer.reemit()
        with pytest.raises(se2arc.SaveError) as raised:
            writer.save(target)
        assert raised.value.path == str(target)
        assert str(target) in str(raised.value)
        # The queue stays: a save elsewhere still writes it.
        writer.save(source)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["JWC_TEMP.TXT"]
    assert source.read_bytes().startswith(b"hd\r\n")


def test_a_failed_save_keeps_the_old_file(tmp_path: Path):
    source = tmp_path / "JWC_TEMP.TXT"
    source.write_bytes(LINES)
    folder_as_target = tmp_path / "a folder"
    folder_as_target.mkdir()
    with se2arc.read(source) as drawing:
        writer = drawing.writer()
        writer.line(0, 0, 1, 1)
        with pytest.raises(se2arc.SaveError):
            writer.save(folder_as_target)
    assert folder_as_target.is_dir() and not list(folder_as_target.iterdir())
    assert source.read_bytes() == LINES


# Reads, takes every record, re-emits and saves over TARGET with the address space limited to
# what the process has after importing se2arc plus LIMIT_MB; exit 3 and the
# exception's name when memory runs out.
UNDER_A_LIMIT = textwrap.dedent(
    """
    import resource, sys
    sys.path.insert(0, sys.argv[4])
    import se2arc
    size = next(int(l.split()[1]) for l in open("/proc/self/status") if l.startswith("VmSize"))
    limit = size * 1024 + int(sys.argv[3]) * 1024 * 1024
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    try:
        drawing = se2arc.read(sys.argv[1])
        records = sum(len(getattr(drawing, name)) for name, _ in se2arc.KINDS.values())
        writer = drawing.writer()
        writer.delete_selection()
        writer.reemit()
        writer.save(sys.argv[2], allow_loss=True)
    except (se2arc.ReadError, se2arc.OutOfMemory, MemoryError) as error:
        print(type(error).__name__, error)
        sys.exit(3)
    print("whole", records)
    """
)


def test_memory_limits_end_in_exceptions_and_leave_the_file(tmp_path: Path):
    source = generate(tmp_path / "big.txt", "--seed", "5", "--entities", "200000", "--solids", "0.2")
    original = source.read_bytes()
    outcomes = set()
    for limit_mb in (2, 8, 20, 40, 80, 160, 400):
        target = tmp_path / "JWC_TEMP.TXT"
        target.write_bytes(original)
        result = subprocess.run(
            [sys.executable, "-c", UNDER_A_LIMIT, str(source), str(target), str(limit_mb), str(REPOSITORY / "python")],
            capture_output=True,
            text=True,
        )
        assert result.returncode in (0, 3), f"{limit_mb} MB: exit {result.returncode}: {result.stderr[-500:]}"
        if result.returncode == 3:
            assert target.read_bytes() == original, f"{limit_mb} MB: {result.stdout}"
        else:
            assert target.read_bytes().startswith(b"hd\r\n")
        assert sorted(p.name for p in tmp_path.iterdir()) == ["JWC_TEMP.TXT", "big.txt"]
        outcomes.add(result.stdout.split()[0])
    # The ladder reaches both ends: failures under the low limits, the whole
    # run under the highest.
    assert "whole" in outcomes and len(outcomes) > 1, outcomes
