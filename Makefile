# The front door. On a fresh Debian machine:
#   make run     builds and shows the crosshair (under Wine)
#   make test    builds and runs every test layer
# Each target installs the Debian packages it needs when they are missing.

NATIVE  := build/native
WINDOWS := build/windows
JOBS    ?= 2
MAKEFLAGS += --no-print-directory
ARGS    ?=
RIG     := tools/rig

.PHONY: all build build-native build-windows test test-native test-windows test-fuzz run bench fuzz clean

all: build

build: build-native build-windows

build-native:
	@$(RIG)/install-deps.sh build
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(NATIVE) -j$(JOBS)

build-windows:
	@$(RIG)/install-deps.sh build
	@cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WINDOWS) -j$(JOBS)
	@echo "The program: $(WINDOWS)/TQCrossHair.exe"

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

run: build-windows
	@$(RIG)/install-deps.sh run
	@$(RIG)/run.sh $(WINDOWS) $(ARGS)

bench:
	@$(RIG)/install-deps.sh bench
	@bench/run.sh

clean:
	rm -rf build
