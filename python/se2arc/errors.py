"""The exceptions of the se2arc package.

Every failure of the library comes as an Error with the library's code and
message; a read and a save name the file as well. Bad content is no error:
the library reads what it can, and the Drawing's attributes say whether the
file looked as the host writes it.
"""
from typing import Optional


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


class ValueOutOfRange(Error, ValueError):
    """A value the host would misread: a number that is not finite, a layer
    outside 0 .. 15, a colour, line type, width, mark code or text kind
    outside the host's codes. The message names the argument and its range;
    nothing was written."""


class UnencodableText(Error, ValueError):
    """A text holds a character that the file's encoding cannot hold (code
    page 932 unless the read file was UTF-8); the message names the character
    and its position. Writer(replace=True) writes such characters as "?"."""


class CourseError(Error):
    """A writer call out of the writer's course: "hd" after other lines, a
    second re-emission into one queue, a writer that a newer one replaced.
    Nothing was written."""


class LossError(SaveError):
    """The queue starts with "hd" (delete the selection) but does not write
    back every entity of the selection: saving it would lose them from the
    user's drawing. The cause counts them by kind and reason; the file is as
    it was. Writer.save(path, allow_loss=True) saves such a queue on purpose."""


class OutOfMemory(Error, MemoryError):
    """The library ran out of memory; the object is as it was before the call."""


def error_for(code: int, message: str, path: Optional[str] = None, kind: type = Error) -> Error:
    """The exception for a failed call: out of memory, or `kind` with the file's name."""
    if kind in (ReadError, SaveError) and path is not None:
        return kind(path, message, code)
    return kind(message, code)

