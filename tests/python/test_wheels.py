"""The wheels that scripts/wheels makes: one per platform, each carrying the
library of its platform and bitness with the package and its metadata, the
same bytes when made twice; and the Linux wheel installed into a fresh
virtual environment, without a network, runs an example.
"""
import base64
import hashlib
import os
import re
import shutil
import struct
import zipfile
from pathlib import Path

import pytest
from conftest import REPOSITORY, run
from se2arc import _capi

VERSION = re.search(r"project\(se2arc VERSION ([0-9.]+)", (REPOSITORY / "CMakeLists.txt").read_text()).group(1)

# Wheel platform -> the library it carries, that library's machine, and the
# command that lists what it exports.
PLATFORMS = {
    "win_amd64": ("se2arc.dll", "PE x86-64", ["x86_64-w64-mingw32-objdump", "-p"]),
    "win32": ("se2arc.dll", "PE i386", ["i686-w64-mingw32-objdump", "-p"]),
    "linux_x86_64": ("libse2arc.so", "ELF x86-64", ["nm", "-D", "--defined-only"]),
}
PACKAGE_FILES = {
    "__init__.py",
    "_calls.py",
    "_capi.py",
    "drawing.py",
    "errors.py",
    "kind_store.py",
    "records.py",
    "sequences.py",
    "writer.py",
    "py.typed",
}


def machine(data: bytes) -> str:
    """The file format and machine of a library, from its own header."""
    if data[:4] == b"\x7fELF":
        elf_class, machine_code = data[4], struct.unpack_from("<H", data, 18)[0]
        return {(2, 62): "ELF x86-64", (1, 3): "ELF i386"}.get((elf_class, machine_code), "ELF other")
    if data[:2] == b"MZ":
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe : pe + 4] == b"PE\0\0"
        machine_code = struct.unpack_from("<H", data, pe + 4)[0]
        return {0x8664: "PE x86-64", 0x14C: "PE i386"}.get(machine_code, "PE other")
    return "unknown"


@pytest.fixture(scope="module")
def wheels(tmp_path_factory):
    folder = tmp_path_factory.mktemp("wheels")
    run(REPOSITORY / "scripts" / "wheels", folder)
    return folder


def wheel_path(folder: Path, platform: str) -> Path:
    return folder / f"se2arc-{VERSION}-py3-none-{platform}.whl"


@pytest.mark.parametrize("platform", PLATFORMS)
def test_wheel_carries_its_platforms_library_and_metadata(wheels: Path, platform: str):
    library, expected_machine, _ = PLATFORMS[platform]
    with zipfile.ZipFile(wheel_path(wheels, platform)) as wheel:
        names = set(wheel.namelist())
        dist_info = f"se2arc-{VERSION}.dist-info"
        assert {n for n in names if not n.startswith(dist_info)} == {f"se2arc/{f}" for f in PACKAGE_FILES | {library}}
        assert machine(wheel.read(f"se2arc/{library}")) == expected_machine
        metadata = wheel.read(f"{dist_info}/METADATA").decode()
        for line in ("Name: se2arc", f"Version: {VERSION}", "Requires-Python: >=3.8", "License: MIT"):
            assert line in metadata.splitlines()
        info = wheel.read(f"{dist_info}/WHEEL").decode().splitlines()
        assert f"Tag: py3-none-{platform}" in info and "Root-Is-Purelib: false" in info
        assert {f"{dist_info}/LICENSE", f"{dist_info}/NOTICES.txt"} <= names
        # Every file is in RECORD with its hash, as pip checks on install.
        for row in wheel.read(f"{dist_info}/RECORD").decode().splitlines():
            name, digest, _ = row.rsplit(",", 2)
            if digest:
                actual = base64.urlsafe_b64encode(hashlib.sha256(wheel.read(name)).digest()).rstrip(b"=").decode()
                assert digest == f"sha256={actual}", name


@pytest.mark.parametrize("platform", PLATFORMS)
def test_wheel_library_exports_every_function_the_package_calls(wheels: Path, platform: str, tmp_path: Path):
    """A name the package binds but the library lacks fails only on the
    platform that lacks it, at import: every wheel is checked here."""
    library, _, lister = PLATFORMS[platform]
    with zipfile.ZipFile(wheel_path(wheels, platform)) as wheel:
        path = tmp_path / library
        path.write_bytes(wheel.read(f"se2arc/{library}"))
    listing = run(*lister, path).stdout.decode()
    exported = set(re.findall(r"\b(se2arc_\w+)\b", listing))
    called = {name for name, _, _ in _capi._PROTOTYPES}
    assert called <= exported, sorted(called - exported)


def test_wheels_are_the_same_bytes_when_made_again(wheels: Path, tmp_path: Path):
    run(REPOSITORY / "scripts" / "wheels", tmp_path)
    for platform in PLATFORMS:
        assert wheel_path(tmp_path, platform).read_bytes() == wheel_path(wheels, platform).read_bytes(), platform


def test_linux_wheel_installs_into_a_fresh_environment_and_runs_an_example(wheels: Path, tmp_path: Path):
    environment = tmp_path / "venv"
    run("/usr/bin/python3", "-m", "venv", environment)
    python = environment / "bin" / "python"
    quiet = {k: v for k, v in os.environ.items() if k not in ("SE2ARC_LIBRARY", "PYTHONPATH")}
    run(python, "-m", "pip", "install", "-q", "--no-index", wheel_path(wheels, "linux_x86_64"), env=quiet)
    work = tmp_path / "job"
    work.mkdir()
    shutil.copyfile(REPOSITORY / "demo" / "JWC_TEMP.TXT", work / "JWC_TEMP.TXT")
    shutil.copyfile(REPOSITORY / "examples" / "python" / "label_circles.py", work / "label_circles.py")
    result = run(python, "-c", "import se2arc; print(se2arc.library_path())", cwd=work, env=quiet)
    assert str(environment) in result.stdout.decode()
    run(python, work / "label_circles.py", work / "JWC_TEMP.TXT", cwd=work, env=quiet)
    assert b'"R=' in (work / "JWC_TEMP.TXT").read_bytes()
