# the platform backend: sdl12 (the default, in build/) or sdl2 (in build-sdl2/)
BACKEND ?= sdl12
ifeq ($(BACKEND),sdl2)
BUILD ?= build-sdl2
# its tests compare the game with the SDL 1.2 build's, found in build/
BACKEND_FLAGS = -DGLUMP_BACKEND=sdl2 -DGLUMP_SDL12_BUILD=$(CURDIR)/build
DEPS_GROUPS = sdl2
else
BUILD ?= build
BACKEND_FLAGS = -DGLUMP_BACKEND=$(BACKEND)
DEPS_GROUPS =
endif
SANITIZE_BUILD ?= build-sanitize
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CCACHE := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# a finding of any sanitizer fails the test that made it; only system libraries' leaks are let be
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# ARCH=arm64, armhf or s390x: make cross and make test build into build-ARCH with Debian's cross
# compiler and run the tests under qemu-user; the data comes from the host build's tools
ARCH ?=
CROSS_BUILD = build-$(ARCH)
# what a big-endian run checks: every file reader and writer, the world checks, and the routes
FORMAT_TESTS = Archive|Config|ReplayFormat|Hiscore|Savegame|Image|Png|Mapc|Tmx|ShippedMaps|GfxAssets|Music|ModuleCheck|ModWriter|TuneTest|SfxSynth|PortableMath|WorldChecksum|Sdl12ByteOrder|Route\.|same_data_as_host|route_level
CROSS_TESTS_s390x = $(FORMAT_TESTS)
CROSS_ENV_s390x = QEMU_LD_PREFIX=$(or $(XDG_CACHE_HOME),$(HOME)/.cache)/glump4-cross/sysroot-s390x

# ctest gives every test the dummy drivers itself (cmake/tests.cmake); it is started without them
# so that test_environment shows when it does not
CTEST = env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ctest

.PHONY: all deps build run test bench preview tiled clean sanitize-build check-sanitize fuzz cross

all: deps build

deps:
	@bash scripts/install-deps.sh $(DEPS_GROUPS)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(BACKEND_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	cd $(BUILD) && ./glump4

ifeq ($(ARCH),)
test: deps-test build
	cd $(BUILD) && $(CTEST) --output-on-failure -j$(JOBS)
else
# TESTS=REGEX runs only the tests whose names match; TESTS=formats the file formats and routes
TESTS ?= $(CROSS_TESTS_$(ARCH))
CROSS_REGEX = $(if $(filter formats,$(TESTS)),$(FORMAT_TESTS),$(TESTS))
test: cross
	cd $(CROSS_BUILD) && $(CROSS_ENV_$(ARCH)) $(CTEST) --output-on-failure -j$(JOBS) \
		$(if $(CROSS_REGEX),-R '$(CROSS_REGEX)')
endif

cross: deps-test build
	@test -n "$(ARCH)" || { echo "make cross ARCH=arm64 (or armhf, s390x)"; exit 2; }
	@bash scripts/install-deps.sh cross-$(ARCH)
	cmake -S . -B $(CROSS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-$(ARCH).cmake -DGLUMP_HOST_BUILD=$(CURDIR)/$(BUILD)
	$(CROSS_ENV_$(ARCH)) cmake --build $(CROSS_BUILD) -j$(JOBS)

# the checkers of the installed game and its package (tests only, so `make run` stays lean)
.PHONY: deps-test deps-package install package
deps-test:
	@bash scripts/install-deps.sh test $(DEPS_GROUPS)

deps-package:
	@bash scripts/install-deps.sh package $(DEPS_GROUPS)

# make install PREFIX=/usr/local DESTDIR=
PREFIX ?= /usr/local
install: deps build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# glump4_<version>_<arch>.deb in this folder
package: deps-package build
	bash scripts/build-deb.sh $(BUILD) .

# speed measured against floors taken in the same run: the output scalers, the frame pacing
bench: deps build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bench/bench_scalers && bench/bench_pacing

preview: deps build
	cmake --build $(BUILD) --target preview

# the tileset and every level as Tiled maps in $(BUILD)/tiled (see assets/maps/README.md)
tiled: deps build
	cmake --build $(BUILD) --target tiled

# clang with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own; the
# fuzz targets share it
sanitize-build: deps-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DGLUMP_FUZZ=ON $(CCACHE)

check-sanitize: sanitize-build
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j$(JOBS)

fuzz: sanitize-build
	cmake --build $(SANITIZE_BUILD) --target fuzz_targets -j$(JOBS)
	bash tests/fuzz/run.sh $(SANITIZE_BUILD) $(FUZZ_SECONDS)

# the browser build: the game, its page and data in $(WEB_BUILD)/site (see "Play it in a browser"
# in README.md); the web libraries are built once into ~/.cache/glump4-web
.PHONY: deps-web web web-serve web-test
deps-web:
	@bash scripts/install-deps.sh web

web: deps deps-web
	bash scripts/build-web.sh $(BUILD) $(WEB_BUILD) $(JOBS)

web-serve: web
	python3 scripts/web-serve.py $(WEB_BUILD)/site $(WEB_PORT)

# the page in headless chromium against the desktop build (its game and route recordings)
web-test: web
	cmake --build $(BUILD) --target glump4 routes -j$(JOBS)
	bash tests/web/run.sh $(BUILD) $(WEB_BUILD)

# the handheld port: $(PORT_ZIP) in this folder, laid out for PortMaster (see "Building the port"
# in README.md); the game for each device architecture is built in build-port-ARCH against
# Debian 11's libraries, which are unpacked once into ~/.cache/glump4-port
PORT_ZIP ?= glump4-port.zip
PORT_ARCHS = arm64 armhf
.PHONY: deps-port port port-test port-host $(PORT_ARCHS:%=port-%)
deps-port:
	@bash scripts/install-deps.sh port

# of the host build only what the port takes: its data, its game and routes for the checks,
# and the screenshot's tool
port-host: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(BACKEND_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target glump4 data routes shotpng

$(PORT_ARCHS:%=port-%): port-%: port-host deps-port
	bash scripts/build-port-deps.sh $* >/dev/null
	cmake -S . -B build-port-$* -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUMP_BACKEND=sdl2 \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-port-$*.cmake -DGLUMP_HOST_BUILD=$(CURDIR)/$(BUILD)
	cmake --build build-port-$* -j$(JOBS) --target glump4

port: $(PORT_ARCHS:%=port-%)
	bash scripts/make-port.sh $(BUILD) $(PORT_ZIP)

# the zip's layout, files and binaries, and the aarch64 game replaying a route under qemu; then
# the checker on copies of the zip with one fault each
port-test: port
	bash tests/check_port.sh $(PORT_ZIP) $(BUILD)
	bash tests/check_port_cases.sh $(PORT_ZIP) $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WEB_BUILD) $(PORT_ARCHS:%=build-port-%) build-port-stage $(PORT_ZIP)
