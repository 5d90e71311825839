# Korvane: `make run` sets up and starts the editor, `make test` sets up and
# runs every test (unit, headless GUI, real window under Xvfb, then the same
# suite, real window included, under AddressSanitizer and UndefinedBehaviorSanitizer).

JOBS ?= $(shell nproc)
PACKAGES = cmake make g++ pkg-config libsdl2-dev libimgui-dev libstb-dev nlohmann-json3-dev \
           libgtest-dev libbenchmark-dev xvfb xdotool x11-utils libx11-dev imagemagick \
           pasmo z80asm openmsx cbios clang libclang-rt-14-dev \
           sdcc libpng-dev libgif-dev fonts-dejavu-core desktop-file-utils openbox wmctrl \
           dpkg-dev file shared-mime-info man-db
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PREFIX ?= /usr/local

.PHONY: deps build run test test-unit test-sanitize test-bench-build bench fuzz assets install deb clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/korvane

# make deps installs every program the tests run (openMSX, the assemblers,
# SDCC): a test that finds one missing fails instead of skipping.
test test-unit test-sanitize: export KORVANE_REQUIRE_TOOLS = 1

test-unit: build
	cd build && ctest --output-on-failure -j $(JOBS)

test: test-unit test-sanitize test-bench-build

# The benchmarks are run by hand (make bench); the tests see that they still build.
test-bench-build: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target korvane_bench korvane_programs_bench

test-sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE package

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target korvane_bench korvane_programs_bench
	./build-bench/bench/korvane_bench
	./build-bench/bench/korvane_programs_bench

FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TESTS=OFF -DKORVANE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_load fuzz_png make_fuzz_seeds
	mkdir -p build-fuzz/corpus build-fuzz/seeds build-fuzz/png-corpus && ./build-fuzz/fuzz/make_fuzz_seeds build-fuzz/seeds
	./build-fuzz/fuzz/fuzz_load -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -len_control=0 -dict=fuzz/project.dict \
	    -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus build-fuzz/seeds
	./build-fuzz/fuzz/fuzz_png -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -artifact_prefix=build-fuzz/png- \
	    build-fuzz/png-corpus fuzz/png_corpus

assets: build
	./build/make_grids Assets

# Installs into PREFIX (DESTDIR is honoured too).
install: build
	cmake --install build --prefix "$(PREFIX)"

# build/korvane_<version>_<arch>.deb
deb: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-bench build-fuzz
