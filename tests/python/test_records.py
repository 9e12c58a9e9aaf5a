"""The records and header facts that se2arc.read gives equal the C++ store's,
field for field and in file order, while the drawing is open and after it
is closed, on the host samples, generated files of every encoding and the
repository's own transfer files (test data, the fuzzers' seeds). A file the
C++ reader does not read whole raises ReadError.
"""
from typing import List

import pytest
import se2arc
from conftest import corpus_files, host_samples
from store_dump import LISTS, Store, canonical, dump, flatten, header_of, header_of_store

ENCODING_CODES = {"cp932": 0, "utf-8": 1, "utf-16-le": 2, "utf-16-be": 3}


def differences(path, store: Store) -> List[str]:
    """What the Drawing of `path` holds otherwise than the C++ store."""
    if not store.result["result"]:
        try:
            se2arc.read(path)
        except se2arc.ReadError:
            return []
        return ["read whole, while the C++ reader stopped"]
    with se2arc.read(path) as drawing:
        found = []
        report = (ENCODING_CODES[drawing.encoding], int(drawing.replaced_bytes), int(drawing.from_host))
        expected = (store.result["encoding"], store.result["replacedBytes"], store.result["fromHost"])
        if report != expected:
            found.append(f"report {report}, C++ {expected}")
        if header_of(drawing) != header_of_store(store):
            mine, theirs = header_of(drawing), header_of_store(store)
            found.append("header " + ", ".join(f"{k}: {mine[k]!r} != {theirs[k]!r}" for k in mine if mine[k] != theirs[k]))
        by_kind = {}
        for list_name, attribute in LISTS.items():
            records = getattr(drawing, attribute)
            by_kind[list_name] = records
            rows = [flatten(r) for r in records]
            if rows != store.lists[list_name]:
                first = next((i for i, (a, b) in enumerate(zip(rows, store.lists[list_name])) if a != b), None)
                found.append(f"{attribute}: {len(rows)} records, C++ {len(store.lists[list_name])}; first differing {first}")
        kinds = list(LISTS)
        expected_order = [
            flatten(by_kind[kinds[kind - 1]][index]) for kind, index in store.lists["EntNo"] if kind
        ]
        if [flatten(r) for r in drawing.entities] != expected_order:
            found.append("entities in file order differ")
        facts = {
            "LGrpScale": [(canonical(s),) for s in drawing.scales],
            "LGrpName": [(n,) for n in drawing.layer_group_names],
            "LayName": [(n,) for names in drawing.layer_names for n in names],
            "LGrpStat": [(s,) for s in drawing.layer_group_states],
            "LayStat": [(s,) for states in drawing.layer_states for s in states],
            "Mojisyu": [tuple(canonical(v) for v in (k.width, k.height, k.spacing, k.colour)) for k in drawing.text_kinds.values()],
        }
        expected_facts = {name: store.lists[name] for name in facts}
        expected_facts["Mojisyu"] = expected_facts["Mojisyu"][1:]
        for name in facts:
            if facts[name] != expected_facts[name]:
                found.append(f"{name} differs")
        points = {n: (canonical(p.x), canonical(p.y), p.mark) for n, p in drawing.indicated_points.items()}
        expected_points = {n: (x, y, mark) for n, (used, x, y, mark) in enumerate(store.lists["IPoints"]) if used}
        if points != expected_points:
            found.append(f"indicated points {points} != {expected_points}")
    # The records stay as they were once the library's handle is gone.
    for list_name, records in by_kind.items():
        if [flatten(r) for r in records] != store.lists[list_name]:
            found.append(f"{LISTS[list_name]} differ after close")
    return found


def check_all(files) -> None:
    stores = dump(files)
    problems = []
    for path in files:
        found = differences(path, stores[str(path)])
        problems += [f"{path.name}: {problem}" for problem in found]
    assert not problems, "\n".join(problems[:20])


def test_generated_files_of_every_encoding(generated):
    check_all(list(generated.values()))


def test_repository_transfer_files():
    check_all(corpus_files())


def test_host_samples():
    samples = host_samples()
    if not samples:
        pytest.skip("no ../shared/samples beside the repository")
    check_all(samples)

