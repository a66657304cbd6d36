# The two commands: `make run` prints the catalog document, `make test` runs
# every test. Both install missing Debian packages, configure and build first.
# Set-up output goes to standard error, so `make run > catalog.json` holds
# the document alone.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

SANITIZER_BUILD_DIR ?= build-sanitizers
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test deps build test-sanitizers fuzz

deps:
	@sh scripts/install-deps.sh >&2
	@[ -d tests/node_modules/canonicalize ] || \
	  npm install --prefix tests --no-package-lock --no-audit --no-fund >&2

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >&2
	@cmake --build $(BUILD_DIR) -j $(JOBS) >&2

run: build
	@$(BUILD_DIR)/bin/quillex-opcode-catalog

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole test suite built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test-sanitizers: deps
	@sh scripts/install-deps.sh clang libclang-rt-dev >&2
	@cmake -S . -B $(SANITIZER_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQX_SANITIZERS=address,undefined $(CMAKE_FLAGS) >&2
	@cmake --build $(SANITIZER_BUILD_DIR) -j $(JOBS) >&2
	@ctest --test-dir $(SANITIZER_BUILD_DIR) --output-on-failure -j $(JOBS)

# Each libFuzzer harness for FUZZ_SECONDS seconds, from the seed corpus.
fuzz: deps
	@sh scripts/install-deps.sh clang libclang-rt-dev >&2
	@cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQX_SANITIZERS=address,undefined -DQX_FUZZERS=ON $(CMAKE_FLAGS) >&2
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) \
	  --target StringFuzzer DocumentFuzzer >&2
	@sh scripts/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)
