"""What every call into the library shares: arguments in the library's form
(paths and texts as UTF-8) and the exception for a failed call. The one home
of these helpers, below both the Drawing and the Writer."""
import os
from typing import Optional, Union

from . import _capi
from .errors import CourseError, Error, LossError, OutOfMemory, UnencodableText, ValueOutOfRange

PathLike = Union[str, "os.PathLike[str]"]

# Result codes and the exceptions they raise; any other code raises Error.
_EXCEPTIONS = {
    _capi.NOMEM: OutOfMemory,
    _capi.RANGE: ValueOutOfRange,
    _capi.UNENCODABLE: UnencodableText,
    _capi.COURSE: CourseError,
}


def encode_path(path: PathLike) -> bytes:
    """A path as the library takes it: UTF-8, on Windows as well."""
    return os.fspath(path).encode("utf-8", "surrogateescape")


def encode_text(text: str, what: str = "text") -> bytes:
    """A text as the library takes it: UTF-8. A lone surrogate, which no
    encoding holds, raises ValueError naming the text and its position."""
    try:
        return text.encode("utf-8")
    except UnicodeEncodeError as error:
        raise ValueError(
            f"{what} {text!r} holds a lone surrogate U+{ord(text[error.start]):04X} at position {error.start}"
        ) from None


def message(handle: Optional[int]) -> str:
    """The library's words for the last failed call on `handle`."""
    return _capi.lib.se2arc_errmsg(handle).decode("utf-8", "replace")


def check(handle: Optional[int], code: int) -> None:
    """Raises the exception for a failed call on `handle`."""
    if code == _capi.OK:
        return
    raise _EXCEPTIONS.get(code, Error)(message(handle), code)


__all__ = ["LossError", "PathLike", "check", "encode_path", "encode_text", "message"]
