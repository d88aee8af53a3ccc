BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench preview tiled clean

all: deps build

deps:
	@bash scripts/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	cd $(BUILD) && ./glump4

test: deps-test build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS)

# the checkers of the installed game and its package (tests only, so `make run` stays lean)
.PHONY: deps-test deps-package install package
deps-test:
	@bash scripts/install-deps.sh test

deps-package:
	@bash scripts/install-deps.sh package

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

clean:
	rm -rf $(BUILD)
