# lit configuration of the command-line tests of quillex-opcode-catalog.
import os
import platform

import lit.formats

config.name = "quillex"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
# The command-line tests of the two programs: tests/driver/ and
# tests/canonicalize/.
config.test_source_root = os.path.join(config.qx_source_root, "tests")
config.test_exec_root = config.qx_exec_root
config.excludes = ["Inputs"]

# The programs under test run through the emulator, when there is one; the
# tests' own helpers (python, FileCheck, the shell) run here.
def target_program(path):
    return (config.qx_emulator + " " + path).strip()


config.substitutions.append(("%catalog", target_program(config.qx_catalog)))
config.substitutions.append(
    ("%failing-catalog", target_program(config.qx_failing_catalog)))
config.substitutions.append(
    ("%canonicalize", target_program(config.qx_canonicalize)))
if config.qx_allocator_probe:
    config.available_features.add("process-allocator")
    config.substitutions.append(
        ("%allocator-probe", target_program(config.qx_allocator_probe)))
# The man page, where the build makes one (help2man, not for Windows).
if config.qx_man_page:
    config.available_features.add("man-page")
    config.substitutions.append(("%man-page", config.qx_man_page))
# Where the target platform behaves differently the tests say so: features
# "windows" or "linux", and check prefixes of the same names.
config.qx_target = "windows" if config.qx_target_os == "Windows" else "linux"
config.available_features.add(config.qx_target)
config.substitutions.append(("%target", config.qx_target))
# Tests that read the processor's registers (under gdb) need an x86-64 host.
if platform.machine() in ("x86_64", "AMD64"):
    config.available_features.add("host-x86_64")
config.substitutions.append(("%python", config.python_executable))
# LeakSanitizer cannot run in a process traced by gdb or strace: a test
# that traces a program starts the tracer through this, which turns the
# leak check off for that run alone (harmless where there is no sanitizer).
config.substitutions.append(("%traced", "env ASAN_OPTIONS=detect_leaks=0"))
# A line as the programs end it on standard error: standard error keeps the
# platform's text mode, and Windows' ends lines in CR LF.
config.substitutions.append(
    ("%print-error-line", config.python_executable + " " +
     os.path.join(config.qx_source_root, "tests", "support", "print-line.py") +
     (" --crlf" if config.qx_target == "windows" else " --lf")))
config.environment["PATH"] = os.pathsep.join(
    [config.llvm_tools_dir, config.environment.get("PATH", "")])
