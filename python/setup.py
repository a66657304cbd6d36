"""Builds the extension with the repository's CMake build, for the
interpreter that runs this: the module's one build, whoever calls it."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        llvm = subprocess.check_output(["llvm-config", "--cmakedir"], text=True).strip()
        subprocess.check_call([
            "cmake", "-S", str(HERE.parent), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DQX_PYTHON=ON", f"-DPYTHON_EXECUTABLE={sys.executable}", "-DQX_BUILD_TESTS=OFF",
            f"-DLLVM_DIR={llvm}"])
        subprocess.check_call(["cmake", "--build", str(build), "--target", "qx_python_module",
                               "-j", os.environ.get("JOBS", "2")])
        built, = (build / "python" / "quillex_canonical_json").glob("_native*")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    packages=["quillex_canonical_json"],
    package_data={"quillex_canonical_json": ["py.typed", "__init__.pyi"]},
    ext_modules=[Extension("quillex_canonical_json._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
