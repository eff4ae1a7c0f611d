# Lumvex: the two commands a new user needs.
#   make demo   packs a sample engineering machine and installs it on a sample
#               target machine, all under Wine, and prints a report
#   make test   builds both Windows targets and runs every test under Wine,
#               and each fuzz target natively for 30 seconds
#   make fuzz   runs each fuzz target for 5 minutes (FUZZ_SECONDS=N to change)
# Both install what is missing first (apt, non-interactive).

.PHONY: all setup build build64 build32 test fuzz demo bench clean format

all: build

setup:
	./scripts/setup.sh

build64: setup
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 -j2

build32: setup
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j2

build: build64 build32

test: build
	ctest --preset win64

FUZZ_SECONDS ?= 300
fuzz: setup
	./scripts/fuzz.sh --seconds $(FUZZ_SECONDS)

demo: build64
	./scripts/demo.sh build/win64

# Not part of test: times lvp against zip/unzip and a floor program, and
# measures its peak memory (about 15 minutes; see README, Benchmark).
bench: build64
	./scripts/bench.sh build/win64

clean:
	rm -rf build

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
