"""What the module's tests share: where the oracles are, and how to run them.

The oracle of canonical bytes is npm's canonicalize run in node, on
canonicalize(JSON.parse(text)); the oracle of a refused text's position is
the command quillex-canonicalize of the same build.
"""

import os
import pathlib
import shutil
import subprocess
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_DIR = pathlib.Path(os.environ.get("QX_SOURCE_DIR", HERE.parent.parent))
BUILD_DIR = pathlib.Path(os.environ.get("QX_BUILD_DIR", SOURCE_DIR / "build"))
NODE = os.environ.get("QX_NODE") or shutil.which("node")
# Under AddressSanitizer every call costs more: heavy tests run fewer rounds.
SANITIZED = bool(os.environ.get("QX_SANITIZED"))


# What a program this test starts runs in: not under the sanitizer runtime
# that the interpreter was given.
CHILD_ENVIRONMENT = {name: value for name, value in os.environ.items()
                     if name not in ("LD_PRELOAD", "ASAN_OPTIONS")}


def rounds(count):
    """count, or a tenth of it under a sanitizer."""
    return max(1, count // 10) if SANITIZED else count


def npm_canonicalize(texts):
    """npm canonicalize(JSON.parse(text)) of each JSON text, as bytes."""
    if not NODE or not (SOURCE_DIR / "node_modules" / "canonicalize").is_dir():
        raise unittest.SkipTest("node and node_modules/canonicalize are needed (make npm-deps)")
    lines = "".join(text + "\n" for text in texts).encode()
    result = subprocess.run([NODE, str(HERE / "npm_canonicalize.mjs")], input=lines,
                            stdout=subprocess.PIPE, check=True, env=CHILD_ENVIRONMENT)
    out = result.stdout.split(b"\n")
    assert out[-1] == b"" and len(out) == len(texts) + 1, "node wrote another count of lines"
    return out[:-1]


def command_position(text):
    """(line, column, message) that quillex-canonicalize reports for text."""
    command = BUILD_DIR / "bin" / "quillex-canonicalize"
    if not command.exists():
        raise unittest.SkipTest(f"{command} is not built")
    result = subprocess.run([str(command), "-"], input=text, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=CHILD_ENVIRONMENT)
    assert result.returncode != 0, "the command accepted the text"
    # <stdin>:LINE:COLUMN: error: MESSAGE
    _, line, column, rest = result.stderr.decode().strip().split(":", 3)
    return int(line), int(column), rest.removeprefix(" error: ")
