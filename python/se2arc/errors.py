"""The exceptions of the se2arc package.

Every failure of the library comes as an Error with the library's code and
message; a read and a save name the file as well. Bad content is no error:
the library reads what it can, and the Drawing's attributes say whether the
file looked as the host writes it.
"""
from typing import Optional

from . import _capi


class Error(Exception):
    """A call into the se2arc library failed; `code` is the library's code."""

    def __init__(self, message: str, code: int = 0) -> None:
        super().__init__(message)
        self.code = code


class ReadError(Error):
    """A transfer file could not be read whole.

    `path` is the file, `cause` the library's words for what went wrong
    (missing, cut by a NUL byte, UTF-16 without a byte-order mark, out of
    memory, ...). Nothing was kept of the file.
    """

    def __init__(self, path: str, cause: str, code: int = 0) -> None:
        super().__init__(f"{path}: {cause}", code)
        self.path = path
        self.cause = cause


class SaveError(Error):
    """The commands could not be saved; the file is exactly as it was."""

    def __init__(self, path: str, cause: str, code: int = 0) -> None:
        super().__init__(f"{path}: {cause}", code)
        self.path = path
        self.cause = cause


class OutOfMemory(Error, MemoryError):
    """The library ran out of memory; the object is as it was before the call."""


def error_for(code: int, message: str, path: Optional[str] = None, kind: type = Error) -> Error:
    """The exception for a failed call: out of memory, or `kind` with the file's name."""
    if kind in (ReadError, SaveError) and path is not None:
        return kind(path, message, code)
    return kind(message, code)


def check(handle: Optional[int], code: int) -> None:
    """Raises the exception for a failed call on `handle`."""
    if code == _capi.OK:
        return
    message = _capi.lib.se2arc_errmsg(handle).decode("utf-8", "replace")
    if code == _capi.NOMEM:
        raise OutOfMemory(message, code)
    raise Error(message, code)
