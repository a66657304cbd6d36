"""RFC 8785 canonical JSON, on the quillex canonical_json library.

    dumps(obj)            the canonical bytes of a Python value
    canonicalize(data)    the canonical bytes of a JSON text, read strictly
    is_canonical(data)    whether a JSON text is canonical already
    canonicalize_lines(x) the canonical records of JSON Lines, one by one

A refusal raises CanonicalJsonError (a ValueError) with kind, message and,
for text, offset, line and column.
"""

from ._native import CanonicalJsonError, canonicalize, dumps, is_canonical
from ._native import _LinesWorker

__all__ = ["CanonicalJsonError", "canonicalize", "canonicalize_lines",
           "dumps", "is_canonical"]
__version__ = "0.5.0"

# A file is read this much at a time; memory holds one block and the line
# it leaves unfinished.
_BLOCK = 1 << 16


def canonicalize_lines(lines, **options):
    """Yields the canonical text (bytes, no LF) of each record of JSON Lines.

    lines is an iterable of lines (bytes or str, each with or without its
    LF) or a binary file object. Blank lines are skipped. A refused record
    raises CanonicalJsonError with its line and column in the whole input,
    and the iteration ends there. Takes the options of canonicalize().
    """
    worker = _LinesWorker(**options)
    read = getattr(lines, "read", None)
    blocks = _as_lines(lines) if read is None else _as_blocks(read)
    for block in blocks:
        records, refusal = worker.feed(block)
        yield from records
        if refusal is not None:
            raise refusal
    records, refusal = worker.finish()
    yield from records
    if refusal is not None:
        raise refusal


def _as_blocks(read):
    """The blocks of a file object, up to its end."""
    while True:
        block = read(_BLOCK)
        if not block:
            return
        yield block


def _as_lines(lines):
    """Each item of an iterable of lines, ended with LF if it was not."""
    for line in lines:
        if isinstance(line, str):
            if not line.endswith("\n"):
                line += "\n"
        elif isinstance(line, (bytes, bytearray, memoryview)):
            line = bytes(line)
            if not line.endswith(b"\n"):
                line += b"\n"
        else:
            raise TypeError("canonicalize_lines() lines must be bytes or "
                            f"str, not {type(line).__name__}")
        yield line
