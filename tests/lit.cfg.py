# lit configuration of the command-line tests of quillex-opcode-catalog.
import os

import lit.formats

config.name = "quillex-opcode-catalog"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.test_source_root = os.path.join(config.qx_source_root, "tests", "driver")
config.test_exec_root = os.path.join(config.qx_exec_root, "driver")

config.substitutions.append(("%catalog", config.qx_catalog))
config.substitutions.append(("%failing-catalog", config.qx_failing_catalog))
config.substitutions.append(("%python", config.python_executable))
config.environment["PATH"] = os.pathsep.join(
    [config.llvm_tools_dir, config.environment.get("PATH", "")])
