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

.PHONY: run test deps npm-deps build test-sanitizers fuzz package check-package bench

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
	  --target StringFuzzer DocumentFuzzer >&2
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
	@sh scripts/install-deps.sh libbenchmark-dev hyperfine time valgrind >&2
	@cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DQX_BENCHMARKS=ON -DQX_BUILD_TESTS=OFF $(LLVM_FLAGS) $(CMAKE_FLAGS) >&2
	@cmake --build $(BENCH_BUILD_DIR) -j $(JOBS) >&2
	@bash scripts/bench.sh $(BENCH_BUILD_DIR)
