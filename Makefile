# Kelvora: the two set-up commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
# `make run` starts on the home screen; ARGS passes flags, e.g. ARGS="--level my.json".
ARGS ?=
# Paths in ARGS are the caller's: make -C keeps the shell's PWD in the environment.
CALLER_DIR := $(or $(PWD),$(CURDIR))
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
CLANG_DIR := build/clang-release
# Seconds per fuzz target; tests/fuzz/<target>.args holds a target's own libFuzzer flags.
FUZZ_SECONDS ?= 60
FORMAT_FILES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h' 2>/dev/null)

.PHONY: setup run test build-debug build-release bench cross-check clang-check fuzz format format-check clean web web-serve web-test web-bench

setup:
	@bash scripts/setup.sh

$(DEBUG_DIR)/build.ninja:
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVORA_SANITIZE=ON

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVORA_TESTS=OFF

build-debug: setup $(DEBUG_DIR)/build.ninja
	cmake --build $(DEBUG_DIR) -j $(JOBS)

build-release: setup $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: build-debug format-check
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build-release
	cd "$(CALLER_DIR)" && "$(abspath $(RELEASE_DIR))/kelvora" $(ARGS)

bench: build-release
	cmake --build $(RELEASE_DIR) --target bench_all -j $(JOBS)
	@# The solver and the linter are timed on two cores, as on the smallest CI machine.
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; \
	  case $$b in *bench_solver) pin="taskset -c 0,1";; *) pin="";; esac; $$pin $$b || exit 1; done
	@bash scripts/bench-startup.sh $(RELEASE_DIR)/kelvora
	@bash bench/compare-prediction.sh $(RELEASE_DIR)/bench/cpp_floor_predict $(RELEASE_DIR)/bench/bench_flight

# Flights flown by the x86-64 debug and release builds and by an aarch64 build under
# qemu must agree byte for byte (sets up the cross compiler on first use).
cross-check: build-debug build-release
	JOBS=$(JOBS) bash scripts/cross-check.sh $(DEBUG_DIR)/kelvora-cli $(RELEASE_DIR)/kelvora-cli

# Everything the release build makes (the game, the tools), built by clang with the same
# warnings as errors: the design wants both compilers (CI runs it; tests and benchmarks stay off).
clang-check: setup
	cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF
	cmake --build $(CLANG_DIR) -j $(JOBS)

fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O1 -DKELVORA_FUZZ=ON -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for f in $(FUZZ_DIR)/tests/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; n=$$(basename $$f); mkdir -p $(FUZZ_DIR)/corpus/$$n; \
	  cp -n tests/fuzz/corpus/$$n/* $(FUZZ_DIR)/corpus/$$n/ 2>/dev/null || true; \
	  echo "== $$n"; $$f -max_total_time=$(FUZZ_SECONDS) $$(cat tests/fuzz/$$n.args 2>/dev/null) \
	    $(FUZZ_DIR)/corpus/$$n || exit 1; done

format:
	clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES)

# The web build: WebAssembly libraries from Debian's sources (cached by version
# outside build/, see scripts/build-web-deps.sh), the game into build/web/.
WEB_DIR := build/web
WEB_BUILD_DIR := build/web-build
WEB_PORT ?= 8080
WEB_ENV := NODE_PATH=/usr/share/nodejs

web:
	@bash scripts/setup-web.sh
	@deps=$$(JOBS=$(JOBS) bash scripts/build-web-deps.sh | tail -n 1) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF -DKELVORA_WEB_DEPS="$$deps" \
	    -DKELVORA_WEB_OUT="$(abspath $(WEB_DIR))" >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_DIR) $(WEB_PORT)

web-test: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test

web-bench: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node bench-web.mjs

clean:
	rm -rf build
