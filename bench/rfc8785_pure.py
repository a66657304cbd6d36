"""A pure-Python RFC 8785 serializer, written from the RFC's rules as the
pure-Python packages are: the peer that dumps() is measured against.

    serialize(value) -> bytes

Members sorted by their names' UTF-16 code units; numbers as ECMAScript's
Number.prototype.toString writes the binary64 value (repr's shortest digits
reshaped); strings with JSON.stringify's escapes; ints beyond 2^53 - 1 as
their nearest binary64 value.
"""

import math

_ESCAPES = {'"': '\\"', "\\": "\\\\", "\b": "\\b", "\f": "\\f", "\n": "\\n",
            "\r": "\\r", "\t": "\\t"}
for _code in range(0x20):
    _ESCAPES.setdefault(chr(_code), f"\\u{_code:04x}")


def _string(text):
    for char in text:
        if "\ud800" <= char <= "\udfff":
            raise ValueError("lone surrogate")
    return '"' + "".join(_ESCAPES.get(char, char) for char in text) + '"'


def _number(value):
    if not math.isfinite(value):
        raise ValueError("non-finite number")
    if value == 0:
        return "0"
    sign = "-" if value < 0 else ""
    # repr gives the shortest digits that read back as the value.
    mantissa, _, exponent = repr(abs(value)).partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    point = len(whole.lstrip("0")) + int(exponent or 0)
    if not whole.lstrip("0"):  # 0.000ddd
        point = -(len(fraction) - len(fraction.lstrip("0"))) + int(exponent or 0)
    digits = digits.rstrip("0")
    if fraction == "0":
        digits = whole.rstrip("0") or "0"
    count = len(digits)
    # ECMAScript: n is the position of the point after the digits' first.
    if count <= point <= 21:
        return sign + digits + "0" * (point - count)
    if 0 < point <= 21:
        return sign + digits[:point] + "." + digits[point:]
    if -6 < point <= 0:
        return sign + "0." + "0" * -point + digits
    exponent = point - 1
    mark = "+" if exponent >= 0 else "-"
    head = digits[0] + ("." + digits[1:] if count > 1 else "")
    return f"{sign}{head}e{mark}{abs(exponent)}"


def _write(value, out):
    if value is None:
        out.append("null")
    elif value is True:
        out.append("true")
    elif value is False:
        out.append("false")
    elif isinstance(value, str):
        out.append(_string(value))
    elif isinstance(value, int):
        out.append(str(value) if abs(value) < 2**53 else _number(float(value)))
    elif isinstance(value, float):
        out.append(_number(value))
    elif isinstance(value, (list, tuple)):
        out.append("[")
        for index, item in enumerate(value):
            if index:
                out.append(",")
            _write(item, out)
        out.append("]")
    elif isinstance(value, dict):
        out.append("{")
        for index, name in enumerate(sorted(value, key=lambda n: n.encode("utf-16-be"))):
            if not isinstance(name, str):
                raise TypeError("names must be str")
            if index:
                out.append(",")
            out.append(_string(name))
            out.append(":")
            _write(value[name], out)
        out.append("}")
    else:
        raise TypeError(f"{type(value).__name__} has no JSON form")


def serialize(value):
    out = []
    _write(value, out)
    return "".join(out).encode("utf-8")
