# The two commands: `make run` prints the catalog document, `make test` runs
# every test. Both install missing Debian packages, configure and build first.
# Set-up output goes to standard error, so `make run > catalog.json` holds
# the document alone.

# The LLVM to build against: Debian's default (llvm-dev, whose llvm-config
# names it), or with LLVM_VERSION=19 Debian's llvm-19-dev (in build-llvm19).
# CMake alone would take the newest LLVM installed.
LLVM_VERSION ?=
ifneq ($(LLVM_VERSION),)
BUILD_DIR ?= build-llvm$(LLVM_VERSION)
# libzstd-dev: the LLVMSupport target of newer LLVM links zstd.
LLVM_PACKAGES := llvm-$(LLVM_VERSION)-dev llvm-$(LLVM_VERSION)-tools libzstd-dev
LLVM_FLAGS := -DLLVM_DIR=/usr/lib/llvm-$(LLVM_VERSION)/lib/cmake/llvm
else
LLVM_FLAGS := -DLLVM_DIR=$$(llvm-config --cmakedir)
endif
BUILD_DIR ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The LLVM that scripts/llvm-support.sh builds Support of, from Debian's
# source, for Windows and for the assertions flavour; its lit and FileCheck
# (llvm-N-tools) run those flavours' tests, since such a build has no tools.
SOURCE_LLVM_VERSION := $(or $(LLVM_VERSION),14)
HOST_LLVM_TOOLS := /usr/lib/llvm-$(SOURCE_LLVM_VERSION)/bin
FUZZ_SECONDS ?= 60
# The interpreter the Python module is built for (make python), and what
# building it needs: pybind11, and Debian's interpreter headers for the
# Debian package.
PYTHON ?= python3
PYTHON_PACKAGES := pybind11-dev python3-dev
PYTHON_FLAGS = -DQX_PYTHON=ON \
  -DPYTHON_EXECUTABLE=$$($(PYTHON) -c 'import sys; print(sys.executable)')
CLANG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

# Build flavours. Each NAME has a folder (NAME_DIR), Debian packages beyond
# the common ones (NAME_PACKAGES), CMake flags (NAME_FLAGS), and optionally
# a shell prefix run before CMake configures (NAME_SETUP), the targets to
# build (NAME_TARGETS, default all) and a command that the build and the
# tests run inside (NAME_WRAP). $(call flavour,NAME) below makes the rules
# configure.NAME, build.NAME and ctest.NAME of each: a new flavour is one
# entry here.
default_DIR := $(BUILD_DIR)
default_PACKAGES := $(if $(LLVM_VERSION),,$(PYTHON_PACKAGES))
default_FLAGS = -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(LLVM_FLAGS) \
  $(if $(LLVM_VERSION),,$(PYTHON_FLAGS))

# The whole suite built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
sanitizers_DIR ?= build-sanitizers
sanitizers_PACKAGES := clang libclang-rt-dev $(PYTHON_PACKAGES)
sanitizers_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) \
  -DQX_SANITIZERS=address,undefined $(LLVM_FLAGS) $(PYTHON_FLAGS)

# The libFuzzer harnesses, under the same sanitizers.
fuzz_DIR ?= build-fuzz
fuzz_PACKAGES := clang libclang-rt-dev
fuzz_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) \
  -DQX_SANITIZERS=address,undefined -DQX_FUZZERS=ON $(LLVM_FLAGS)
fuzz_TARGETS := --target StringFuzzer DocumentFuzzer ReaderFuzzer \
  JsonLinesFuzzer Utf16Fuzzer

# The benchmarks, a release build without tests.
bench_DIR ?= build-bench
# jq is the whole-process peer of quillex-canonicalize; iso-codes holds
# public JSON documents that the text benchmark reads.
bench_PACKAGES := libbenchmark-dev hyperfine time valgrind \
  nlohmann-json3-dev rapidjson-dev libsimdjson-dev jq iso-codes $(PYTHON_PACKAGES)
bench_FLAGS = -DCMAKE_BUILD_TYPE=Release -DQX_BENCHMARKS=ON \
  -DQX_BUILD_TESTS=OFF $(LLVM_FLAGS) $(PYTHON_FLAGS)

# Every program for x86_64 Windows, cross-compiled with mingw-w64 against
# LLVM Support built from Debian's source (cached). Programs run during the
# build and the tests under wine, inside one wine session.
windows_DIR ?= build-windows
windows_PACKAGES := g++-mingw-w64-x86-64-posix wine64 \
  llvm-$(SOURCE_LLVM_VERSION)-tools libgtest-dev
windows_SETUP = llvm=$$(QX_LLVM_VERSION=$(SOURCE_LLVM_VERSION) \
  sh scripts/llvm-support.sh mingw) &&
windows_FLAGS = -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/platforms/MinGW-w64.cmake \
  -DLLVM_DIR=$$llvm/lib/cmake/llvm -DQX_LLVM_TOOLS_DIR=$(HOST_LLVM_TOOLS)
windows_WRAP = sh scripts/wine-session.sh run $(windows_DIR)
# Now and then wine fails to start a program and says nothing (seen once in
# CI: a test that passes everywhere failed in 0.07 s, less than wine takes
# to start, with no output at all). A test that fails under wine runs once
# more; a fault of the code fails both times.
windows_CTEST_FLAGS = --repeat until-pass:2

# Against LLVM Support built with assertions (and so the checks that every
# Error and Expected is looked at), and without RTTI, LLVM's default.
# NDEBUG stays undefined, so LLVM's headers assert too.
assertions_DIR ?= build-llvm-assertions
assertions_PACKAGES := llvm-$(SOURCE_LLVM_VERSION)-tools
assertions_SETUP = llvm=$$(QX_LLVM_VERSION=$(SOURCE_LLVM_VERSION) \
  sh scripts/llvm-support.sh assertions) &&
assertions_FLAGS = -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DLLVM_DIR=$$llvm/lib/cmake/llvm -DQX_LLVM_TOOLS_DIR=$(HOST_LLVM_TOOLS)

# The whole suite built with clang under ThreadSanitizer.
tsan_DIR ?= build-tsan
tsan_PACKAGES := clang libclang-rt-dev
tsan_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) \
  -DQX_SANITIZERS=thread $(LLVM_FLAGS)

FLAVOURS := default sanitizers fuzz bench windows assertions tsan

define flavour
.PHONY: configure.$(1) build.$(1) ctest.$(1)
configure.$(1): deps
	@$$(if $$($(1)_PACKAGES),sh scripts/install-deps.sh $$($(1)_PACKAGES) >&2)
	@$$($(1)_SETUP) cmake -S . -B $$($(1)_DIR) $$($(1)_FLAGS) $$(CMAKE_FLAGS) >&2
build.$(1): configure.$(1)
	@$$($(1)_WRAP) cmake --build $$($(1)_DIR) -j $$(JOBS) $$($(1)_TARGETS) >&2
ctest.$(1): build.$(1) npm-deps
	@$$($(1)_WRAP) ctest --test-dir $$($(1)_DIR) --output-on-failure -j $$(JOBS) \
	  $$($(1)_CTEST_FLAGS)
endef
$(foreach name,$(FLAVOURS),$(eval $(call flavour,$(name))))

.PHONY: run test deps npm-deps bench-data build node test-node test-sanitizers fuzz package check-package bench \
  windows test-windows package-windows check-package-windows \
  test-llvm-assertions test-tsan python

deps:
	@sh scripts/install-deps.sh $(LLVM_PACKAGES) >&2

# The npm packages that tests and benchmarks compare against.
npm-deps: deps
	@[ -d node_modules/canonicalize ] && [ -d node_modules/ajv ] || \
	  npm install --no-package-lock --no-audit --no-fund >&2

# The public documents of the text benchmark: the npm packages pinned in
# bench/data/package.json, in the bench build's folder.
bench-data: deps
	@mkdir -p $(bench_DIR)/bench-data
	@cp bench/data/package.json $(bench_DIR)/bench-data/package.json
	@cd $(bench_DIR)/bench-data && \
	  npm install --no-package-lock --no-audit --no-fund >&2

build: build.default

run: build.default
	@$(BUILD_DIR)/bin/quillex-opcode-catalog

# The Python module for $(PYTHON), importable with
# PYTHONPATH=$(BUILD_DIR)/python, and its wheel in $(BUILD_DIR)/python/dist.
python: build.default
	@ls $(BUILD_DIR)/python/dist/*.whl >&2

# The Node.js package's tests run with the default LLVM only.
test: ctest.default $(if $(LLVM_VERSION),,test-node)

# The Node.js package quillex-canonical-json (node/): node-addon-api and
# node-gyp from npm, then the addon, built against the installed Node.js's
# own headers, in node/build/Release.
node: deps
	@[ -d node/node_modules/node-addon-api ] && [ -d node/node_modules/node-gyp ] || \
	  (cd node && npm install --ignore-scripts --no-package-lock --no-audit --no-fund >&2)
	@cd node && JOBS=$(JOBS) node scripts/build.js build >&2

# Its tests, with Node's own test runner; QX_NODE_PACKAGE_TEST=0 leaves out
# the one that packs the tarball and installs it in an empty project.
test-node: node npm-deps bench-data build.default
	@JOBS=$(JOBS) node --test node/test/

test-sanitizers: ctest.sanitizers

# Each libFuzzer harness for FUZZ_SECONDS seconds, from the seed corpus.
fuzz: build.fuzz
	@sh scripts/run-fuzzers.sh $(fuzz_DIR) $(FUZZ_SECONDS)

# Debian packages of the generator, of the command and of the library, in
# BUILD_DIR/packages, and of the Python module for Debian's python3 (built in
# build-python-deb).
package: build.default
	@cd $(BUILD_DIR) && cpack -G DEB -B packages >&2
	@JOBS=$(JOBS) sh python/scripts/make-deb.sh $(BUILD_DIR)/packages \
	  build-python-deb $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2

# Installs the three packages with apt-get, runs each program, builds a
# project against the library, removes them again.
check-package: package
	@sh scripts/check-package.sh $(BUILD_DIR)/packages
	@sh python/scripts/check-deb.sh $(BUILD_DIR)/packages

# The benchmarks: the generator against cat, the emitter against LLVM's
# writer, nlohmann, RapidJSON and npm canonicalize, and canonical text from
# text against node, simdjson and jq, on generated and public documents.
# Prints every ratio.
bench: build.bench npm-deps bench-data node
	@bash scripts/bench.sh $(bench_DIR)

windows: build.windows

# The whole suite built for Windows, run under wine.
test-windows: ctest.windows

# The Windows zips, in build-windows/packages: the generator's, the
# command's and the library's; each unpacks into one folder.
package-windows: build.windows
	@cd $(windows_DIR) && cpack -G ZIP -B packages \
	  -D CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY=ON >&2

# Unpacks each zip and runs its program under wine, or builds a project
# against the library.
check-package-windows: package-windows
	@sh scripts/check-package-windows.sh $(windows_DIR)

test-llvm-assertions: ctest.assertions

test-tsan: ctest.tsan
