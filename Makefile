# The two commands: `make run` prints the catalog document, `make test` runs
# every test. Both install missing Debian packages, configure and build first.
# Set-up output goes to standard error, so `make run > catalog.json` holds
# the document alone.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build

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
