"""Writes the wheel of a laid-out package, as the wheel format defines it.

Usage: make_wheel.py PACKAGE_DIR OUT_DIR VERSION

The wheel is for the interpreter that runs this script: its tag comes from
that interpreter's version and platform. Written here rather than by the
wheel package, which an interpreter may lack (and no package index may be
at hand to fetch it).
"""

import base64
import hashlib
import pathlib
import sys
import sysconfig
import zipfile

NAME = "quillex_canonical_json"
SUMMARY = "RFC 8785 canonical JSON from Python values and JSON text"


def tag():
    python = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{python}-{python}-{platform}"


def digest(data):
    hashed = base64.urlsafe_b64encode(hashlib.sha256(data).digest())
    return "sha256=" + hashed.rstrip(b"=").decode()


def main():
    package, out, version = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    info = f"{NAME}-{version}.dist-info"
    files = {}
    for path in sorted(package.iterdir()):
        if path.is_file() and path.suffix != ".pyc":
            files[f"{NAME}/{path.name}"] = path.read_bytes()
    files[f"{info}/METADATA"] = (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {version}\n"
        f"Summary: {SUMMARY}\n"
        "License: Apache-2.0\n"
        "Requires-Python: >=3.8\n").encode()
    files[f"{info}/WHEEL"] = (
        "Wheel-Version: 1.0\n"
        "Generator: quillex make_wheel.py\n"
        "Root-Is-Purelib: false\n"
        f"Tag: {tag()}\n").encode()
    files[f"{info}/top_level.txt"] = f"{NAME}\n".encode()
    record = [f"{name},{digest(data)},{len(data)}" for name, data in files.items()]
    record.append(f"{info}/RECORD,,")
    files[f"{info}/RECORD"] = ("\n".join(record) + "\n").encode()

    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob(f"{NAME}-*.whl"):
        old.unlink()
    wheel = out / f"{NAME}-{version}-{tag()}.whl"
    with zipfile.ZipFile(wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            entry.external_attr = 0o644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data)
    print(wheel)


if __name__ == "__main__":
    main()
