"""The package stays what a user on the host's platform can install without
a compiler or a network: Python 3.8's language and the standard library
only (the library itself comes inside the wheel)."""
import ast
import sys

import pytest
from conftest import REPOSITORY

SOURCES = sorted((REPOSITORY / "python" / "se2arc").glob("*.py"))


@pytest.mark.parametrize("source", SOURCES, ids=lambda p: p.name)
def test_source_is_python_3_8_with_the_standard_library_only(source):
    tree = ast.parse(source.read_text(encoding="utf-8"), feature_version=(3, 8))
    imported = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            imported |= {alias.name.split(".")[0] for alias in node.names}
        elif isinstance(node, ast.ImportFrom) and node.level == 0:
            imported.add(node.module.split(".")[0])
    assert imported <= set(sys.stdlib_module_names), imported - set(sys.stdlib_module_names)
