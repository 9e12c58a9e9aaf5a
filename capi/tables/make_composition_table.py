#!/usr/bin/python3
"""Writes capi/tables/Composition.inc: the canonical compositions whose
result code page 932 holds (a kana and its voiced mark, a Cyrillic letter and
its diaeresis or breve), as pairs (first, second) -> composed, sorted.

Made from Debian's Unicode data (package unicode-data); Python's cp932 codec
decides which characters the code page holds. Run with Debian's
/usr/bin/python3 from the repository's root:

    /usr/bin/python3 capi/tables/make_composition_table.py
"""
from pathlib import Path

DATA = Path("/usr/share/unicode")
OUT = Path(__file__).with_name("Composition.inc")


def exclusions() -> set:
    excluded = set()
    for line in (DATA / "CompositionExclusions.txt").read_text().splitlines():
        code = line.split("#")[0].strip()
        if code:
            excluded.add(int(code, 16))
    return excluded


def pairs() -> dict:
    """Every canonical decomposition of one character into two."""
    found = {}
    for line in (DATA / "UnicodeData.txt").read_text().splitlines():
        fields = line.split(";")
        decomposition = fields[5]
        if not decomposition or decomposition.startswith("<"):
            continue
        parts = [int(p, 16) for p in decomposition.split()]
        if len(parts) == 2:
            found[int(fields[0], 16)] = tuple(parts)
    return found


def held(code: int) -> bool:
    try:
        return chr(code).encode("cp932").decode("cp932") == chr(code)
    except UnicodeError:
        return False


def main() -> None:
    excluded = exclusions()
    decompositions = pairs()
    wanted = {c for c in decompositions if held(c) and c not in excluded}
    # A composed first part that the code page lacks is still a step on the
    # way to a character it holds.
    steps = set(wanted)
    while True:
        more = {decompositions[c][0] for c in steps if decompositions[c][0] in decompositions} - steps
        more = {c for c in more if c not in excluded}
        if not more:
            break
        steps |= more
    rows = sorted((decompositions[c][0], decompositions[c][1], c) for c in steps)
    lines = [
        "// Made by make_composition_table.py from Debian's Unicode data",
        "// (unicode-data): first, second, composed; sorted.",
    ]
    lines += [f"{{0x{a:04X}, 0x{b:04X}, 0x{c:04X}}}," for a, b, c in rows]
    OUT.write_text("\n".join(lines) + "\n")
    print(f"{len(rows)} compositions")


main()
