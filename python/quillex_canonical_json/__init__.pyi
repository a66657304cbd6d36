from typing import IO, Iterable, Iterator, Optional, Union

__version__: str

JsonText = Union[bytes, bytearray, memoryview, str]

class CanonicalJsonError(ValueError):
    """A text or value without canonical form. str() is "LINE:COLUMN:
    MESSAGE" for text, "MESSAGE" for values."""

    kind: str
    """The fault's name, such as "duplicate_member_name"."""
    message: str
    """The library's message without prefix or position."""
    offset: Optional[int]
    """For text, the fault's byte offset in the UTF-8 text, from 0."""
    line: Optional[int]
    """For text, the fault's line, from 1."""
    column: Optional[int]
    """For text, the fault's column in bytes, from 1."""

def dumps(
    obj: object,
    /,
    *,
    allow_negative_zero: bool = ...,
    safe_integers: bool = ...,
    max_output_bytes: Optional[int] = ...,
    max_depth: Optional[int] = ...,
    max_structural_work: Optional[int] = ...,
    max_string_bytes: Optional[int] = ...,
    max_total_string_bytes: Optional[int] = ...,
    max_array_elements: Optional[int] = ...,
    max_object_members: Optional[int] = ...,
) -> bytes: ...
def canonicalize(
    data: JsonText,
    /,
    *,
    allow_negative_zero: bool = ...,
    safe_integers: bool = ...,
    max_output_bytes: Optional[int] = ...,
    max_depth: Optional[int] = ...,
    max_structural_work: Optional[int] = ...,
    max_string_bytes: Optional[int] = ...,
    max_total_string_bytes: Optional[int] = ...,
    max_array_elements: Optional[int] = ...,
    max_object_members: Optional[int] = ...,
) -> bytes: ...
def is_canonical(
    data: JsonText,
    /,
    *,
    allow_negative_zero: bool = ...,
    safe_integers: bool = ...,
    max_output_bytes: Optional[int] = ...,
    max_depth: Optional[int] = ...,
    max_structural_work: Optional[int] = ...,
    max_string_bytes: Optional[int] = ...,
    max_total_string_bytes: Optional[int] = ...,
    max_array_elements: Optional[int] = ...,
    max_object_members: Optional[int] = ...,
) -> bool: ...
def canonicalize_lines(
    lines: Union[Iterable[Union[bytes, str]], IO[bytes]],
    *,
    allow_negative_zero: bool = ...,
    safe_integers: bool = ...,
    max_output_bytes: Optional[int] = ...,
    max_depth: Optional[int] = ...,
    max_structural_work: Optional[int] = ...,
    max_string_bytes: Optional[int] = ...,
    max_total_string_bytes: Optional[int] = ...,
    max_array_elements: Optional[int] = ...,
    max_object_members: Optional[int] = ...,
) -> Iterator[bytes]: ...
