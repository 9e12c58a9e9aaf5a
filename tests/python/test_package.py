"""The package stays what a user on the host's platform can install without
a compiler or a network: Python 3.8's language and the standard library
only (the library itself comes inside the wheel). numpy is used where it is
installed: imported only inside the functions that need it, never when the
package is."""
import ast
import sys

import pytest
from conftest import REPOSITORY

SOURCES = sorted((REPOSITORY / "python" / "se2arc").glob("*.py"))
OPTIONAL = {"numpy"}


def imported_modules(nodes) -> set:
    imported = set()
    for node in nodes:
        if isinstance(node, ast.Import):
            imported |= {alias.name.split(".")[0] for alias in node.names}
        elif isinstance(node, ast.ImportFrom) and node.level == 0:
            imported.add(node.module.split(".")[0])
    return imported


def module_level(tree: ast.Module):
    """The nodes that run when the module is imported: everything outside
    the bodies of functions."""
    waiting = list(tree.body)
    while waiting:
        node = waiting.pop()
        yield node
        if not isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda)):
            waiting.extend(ast.iter_child_nodes(node))


@pytest.mark.parametrize("source", SOURCES, ids=lambda p: p.name)
def test_source_is_python_3_8_with_the_standard_library_only(source):
    tree = ast.parse(source.read_text(encoding="utf-8"), feature_version=(3, 8))
    everywhere = imported_modules(ast.walk(tree))
    assert everywhere <= set(sys.stdlib_module_names) | OPTIONAL, everywhere - set(sys.stdlib_module_names)
    on_import = imported_modules(module_level(tree))
    assert not on_import & OPTIONAL, f"{source.name} imports {on_import & OPTIONAL} when the package is imported"
