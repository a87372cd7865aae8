# The front door. On a fresh Debian machine:
#   make run     builds the program and the host stand-in and shows the crosshair (under Wine)
#   make test    builds and runs every test layer
# Each target installs the Debian packages it needs when they are missing.
#
#   build/native          the pure core and its tests, natively with the sanitizers (g++)
#   build/windows         the program, the host stand-in and every test, for Windows (MinGW-w64 g++)
#   build/clang-windows   the program and the host stand-in with clang, warnings as errors (no tests)
#   build/lint            the clang build for Windows, configured only: clang-tidy's compile database
#   build/bench           the benchmarks, natively and for Windows, with the program they measure

NATIVE  := build/native
WINDOWS := build/windows
CLANG   := build/clang-windows
JOBS    ?= 2
MAKEFLAGS += --no-print-directory
ARGS    ?=
SCENE   ?=
RIG     := tools/rig

.PHONY: all build build-native build-windows build-program build-clang configure-windows \
        test test-native test-windows test-fuzz lint format run screenshots dist test-bundle bench build-bench fuzz clean

all: build

build: build-native build-windows

build-native:
	@$(RIG)/install-deps.sh build
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(NATIVE) -j$(JOBS)

configure-windows:
	@$(RIG)/install-deps.sh build
	@cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null

build-windows: configure-windows
	@cmake --build $(WINDOWS) -j$(JOBS)
	@echo "The program: $(WINDOWS)/TQCrossHair.exe"

# The program, the host stand-in and the scene only: what `make run` needs.
build-program: configure-windows
	@cmake --build $(WINDOWS) -j$(JOBS) --target TQCrossHair TQHost TQScene
	@echo "The program: $(WINDOWS)/TQCrossHair.exe"

# The second compiler: clang for x86_64-w64-mingw32 builds the program and the host stand-in with
# warnings as errors.
build-clang:
	@$(RIG)/install-deps.sh clang
	@cmake -S . -B $(CLANG) -DCMAKE_TOOLCHAIN_FILE=cmake/clang-mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	    -DTQ_BUILD_TESTS=OFF -DTQ_WERROR=ON >/dev/null
	@cmake --build $(CLANG) -j$(JOBS) --target TQCrossHair TQHost
	@echo "Built with clang: $(CLANG)/TQCrossHair.exe"

test: test-native test-windows test-fuzz

# The pure core natively, with AddressSanitizer and UndefinedBehaviorSanitizer.
test-native: build-native
	@ctest --test-dir $(NATIVE) --output-on-failure

# Every layer cross-compiled and run under Wine, inside one private X server and Wine prefix.
test-windows: build-windows
	@$(RIG)/install-deps.sh test
	@TQ_RIG_DIR=$(CURDIR)/$(WINDOWS)/rig $(RIG)/session.sh ctest --test-dir $(WINDOWS) --output-on-failure

# The libFuzzer targets (fuzz/), natively with clang in build/fuzz: a few seconds each on the corpus
# here, FUZZ_SECONDS each with `make fuzz`.
FUZZ_SECONDS ?= 60
test-fuzz:
	@fuzz/run.sh 3

fuzz:
	@fuzz/run.sh $(FUZZ_SECONDS)

# The style checks: clang-format over every C++ file (.clang-format), clang-tidy over the program's
# sources (.clang-tidy); `make format` formats every C++ file in place.
lint:
	@JOBS=$(JOBS) $(RIG)/lint.sh format tidy

format:
	@JOBS=$(JOBS) $(RIG)/lint.sh fix

run: build-program
	@$(RIG)/install-deps.sh run
	@TQ_SCENE=$(SCENE) $(RIG)/run.sh $(WINDOWS) $(ARGS)

# The README's pictures in docs/, over the made-up desktop of TQScene.exe, each in a private session.
screenshots: build-windows
	@$(RIG)/install-deps.sh run
	@$(RIG)/screenshots.sh $(WINDOWS) docs

# The release: build/dist/TQCrossHair-<version>-win64.zip with its SHA-256 sum, checked under Wine from
# a folder of its own.
dist: build-windows
	@$(RIG)/install-deps.sh run
	@$(RIG)/dist.sh $(WINDOWS) build/dist

# The tests for a Windows machine: build/dist/TQCrossHair-<version>-tests-win64.zip with its SHA-256 sum.
# Unpacked anywhere on a Windows desktop, its run-tests.cmd runs every Windows test program and ends
# with "N passed, M failed, K skipped" (tests/rig/BundleTest.sh runs it under Wine's cmd).
test-bundle: build-windows
	@$(RIG)/install-deps.sh run
	@$(RIG)/test-bundle.sh $(WINDOWS) build/dist

# The benchmarks: every program built (build-bench, what CI builds), then run under Wine in private
# sessions, ending with one summary table. TQ_BENCH_BEFORE=<git revision> runs that commit's program
# beside this one, in turns in the same session.
bench:
	@bench/run.sh

build-bench:
	@bench/build.sh

clean:
	rm -rf build
