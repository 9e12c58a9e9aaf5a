"""What the Python package's tests share: the package from the source tree
over the build's libse2arc.so, the C++ tools of that build, and the files
they read (generated ones, the repository's test data, the host samples).

The build folder comes from SE2ARC_BUILD_DIR (tests/python/run.sh sets it),
build/native by default.
"""
import os
import subprocess
import sys
from pathlib import Path
from typing import Dict, List

import pytest

REPOSITORY = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("SE2ARC_BUILD_DIR", REPOSITORY / "build" / "native")).resolve()
SAMPLES = REPOSITORY.parent / "shared" / "samples"
TEST_DATA = REPOSITORY / "tests" / "data"


def _built(relative: str) -> Path:
    path = BUILD / relative
    if not path.exists():
        raise RuntimeError(f"{path} is not built: build the native preset first")
    return path


LIBRARY = _built("capi/libse2arc.so")
REFERENCE = _built("tests/python_reference")
GENERATE = _built("tools/generate/jwc-generate")

# The package from the source tree, over the build's library.
os.environ["SE2ARC_LIBRARY"] = str(LIBRARY)
sys.path.insert(0, str(REPOSITORY / "python"))


def run(*command, **options) -> subprocess.CompletedProcess:
    """Runs a program; fails the test with its output when it fails."""
    result = subprocess.run([str(c) for c in command], capture_output=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{command} exited {result.returncode}: {result.stderr!r}")
    return result


def generate(path: Path, *options: str) -> Path:
    run(GENERATE, *options, path)
    return path


def host_samples() -> List[Path]:
    """The files real hosts wrote, when ../shared/samples is beside the repository."""
    return sorted(p for p in SAMPLES.glob("*") if p.is_file()) if SAMPLES.is_dir() else []


@pytest.fixture(scope="session")
def generated(tmp_path_factory) -> Dict[str, Path]:
    """Generated transfer files of several seeds, sizes and encodings, and
    the edges a reader meets: other line ends, UTF-16, a lead byte at the
    end, no final line end."""
    folder = tmp_path_factory.mktemp("generated")
    files: Dict[str, Path] = {}
    for seed in (1, 2, 3, 4):
        entities = str(seed * 700)
        files[f"gen-{seed}"] = generate(folder / f"gen-{seed}.txt", "--seed", str(seed), "--entities", entities, "--solids", "0.2")
        files[f"gen-{seed}-utf8"] = generate(
            folder / f"gen-{seed}-utf8.txt", "--seed", str(seed), "--entities", entities, "--solids", "0.2", "--utf8"
        )
    base = files["gen-1"].read_bytes()
    text = base.decode("cp932")
    variants = {
        "gen-1-utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
        "gen-1-utf16be": b"\xfe\xff" + text.encode("utf-16-be"),
        "gen-1-lf": base.replace(b"\r\n", b"\n"),
        "gen-1-cr": base.replace(b"\r\n", b"\r"),
        "edge-no-final-line-end": base[:-2],
        "edge-lead-at-end": files["gen-2"].read_bytes() + b'ch 0 0 1 0 "\x82',
        "edge-nul-padding": files["gen-3"].read_bytes() + b"\0\0\0\0",
    }
    for name, data in variants.items():
        path = folder / f"{name}.txt"
        path.write_bytes(data)
        files[name] = path
    return files


def corpus_files() -> List[Path]:
    """The repository's own transfer files: the test data, the fuzzers'
    seeds, the demo, and the host samples."""
    files = sorted(TEST_DATA.glob("*.txt"))
    for folder in ("reader", "conversion"):
        files += sorted(p for p in (REPOSITORY / "fuzz" / "corpus" / folder).glob("*") if p.is_file())
    files.append(REPOSITORY / "demo" / "JWC_TEMP.TXT")
    return files + host_samples()
