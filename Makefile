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

SANITIZER_BUILD_DIR ?= build-sanitizers
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_BUILD_DIR ?= build-bench
WINDOWS_BUILD_DIR ?= build-windows
ASSERTIONS_BUILD_DIR ?= build-llvm-assertions
TSAN_BUILD_DIR ?= build-tsan
# FileCheck, count and lit for LLVMs built here, which have no tools.
HOST_LLVM_TOOLS := /usr/lib/llvm-14/bin

.PHONY: run test deps npm-deps build test-sanitizers fuzz package check-package bench \
  windows test-windows package-windows check-package-windows \
  test-llvm-assertions test-tsan

deps:
	@sh scripts/install-deps.sh $(LLVM_PACKAGES) >&2

# The npm packages that tests and benchmarks compare against.
npm-deps: deps
	@[ -d node_modules/canonicalize ] && [ -d node_modules/ajv ] || \
	  npm install --no-package-lock --no-audit --no-fund >&2

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(BUILD_DIR) -j $(JOBS) >&2

run: build
	@$(BUILD_DIR)/bin/quillex-opcode-catalog

test: build npm-deps
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole test suite built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test-sanitizers: npm-deps
	@sh scripts/install-deps.sh clang libclang-rt-dev >&2
	@cmake -S . -B $(SANITIZER_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQX_SANITIZERS=address,undefined $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(SANITIZER_BUILD_DIR) -j $(JOBS) >&2
	@ctest --test-dir $(SANITIZER_BUILD_DIR) --output-on-failure -j $(JOBS)

# Each libFuzzer harness for FUZZ_SECONDS seconds, from the seed corpus.
fuzz: deps
	@sh scripts/install-deps.sh clang libclang-rt-dev >&2
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQX_SANITIZERS=address,undefined -DQX_FUZZERS=ON \
	  $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) \
	  --target StringFuzzer DocumentFuzzer ReaderFuzzer >&2
	@sh scripts/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# Debian packages of the generator and of the library, in BUILD_DIR/packages.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB -B packages >&2

# Installs the generator's package with apt-get, runs it, removes it again.
check-package: package
	@sh scripts/check-package.sh $(BUILD_DIR)/packages

# The benchmarks: the generator against cat, the emitter against LLVM's
# writer and npm canonicalize. Prints every ratio.
bench: npm-deps
	@sh scripts/install-deps.sh libbenchmark-dev hyperfine time valgrind \
	  nlohmann-json3-dev rapidjson-dev >&2
	@cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DQX_BENCHMARKS=ON -DQX_BUILD_TESTS=OFF $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(BENCH_BUILD_DIR) -j $(JOBS) >&2
	@bash scripts/bench.sh $(BENCH_BUILD_DIR)

# Every program for x86_64 Windows, cross-compiled with mingw-w64 against
# LLVM Support built from Debian's source (cached), into WINDOWS_BUILD_DIR.
# Programs run during the build run under wine.
windows: deps
	@sh scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 \
	  llvm-14-tools libgtest-dev >&2
	@llvm=$$(sh scripts/llvm-support.sh mingw) && \
	  cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/platforms/MinGW-w64.cmake \
	  -DLLVM_DIR=$$llvm/lib/cmake/llvm -DQX_LLVM_TOOLS_DIR=$(HOST_LLVM_TOOLS) \
	  $(CMAKE_FLAGS) >&2
	@sh scripts/wine-session.sh start $(WINDOWS_BUILD_DIR)
	@status=0; cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) >&2 || status=$$?; \
	  sh scripts/wine-session.sh stop $(WINDOWS_BUILD_DIR); exit $$status

# The whole suite built for Windows, run under wine.
test-windows: windows npm-deps
	@sh scripts/wine-session.sh start $(WINDOWS_BUILD_DIR)
	@status=0; ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure \
	  -j $(JOBS) || status=$$?; \
	  sh scripts/wine-session.sh stop $(WINDOWS_BUILD_DIR); exit $$status

# A zip of the Windows programs, in WINDOWS_BUILD_DIR/packages, and one of
# the library; each unpacks into one folder.
package-windows: windows
	@cd $(WINDOWS_BUILD_DIR) && cpack -G ZIP -B packages \
	  -D CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY=ON >&2

# Unpacks the zip and runs the generator from it under wine.
check-package-windows: package-windows
	@sh scripts/check-package-windows.sh $(WINDOWS_BUILD_DIR)

# The whole suite against LLVM Support built with assertions (and so the
# checks that every Error and Expected is looked at), and without RTTI,
# LLVM's default. NDEBUG stays undefined, so LLVM's headers assert too.
test-llvm-assertions: deps npm-deps
	@sh scripts/install-deps.sh llvm-14-tools >&2
	@llvm=$$(sh scripts/llvm-support.sh assertions) && \
	  cmake -S . -B $(ASSERTIONS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 \
	  -DLLVM_DIR=$$llvm/lib/cmake/llvm -DQX_LLVM_TOOLS_DIR=$(HOST_LLVM_TOOLS) \
	  $(CMAKE_FLAGS) >&2
	@cmake --build $(ASSERTIONS_BUILD_DIR) -j $(JOBS) >&2
	@ctest --test-dir $(ASSERTIONS_BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole suite built with clang under ThreadSanitizer.
test-tsan: npm-deps
	@sh scripts/install-deps.sh clang libclang-rt-dev >&2
	@cmake -S . -B $(TSAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQX_SANITIZERS=thread $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) >&2
	@ctest --test-dir $(TSAN_BUILD_DIR) --output-on-failure -j $(JOBS)
