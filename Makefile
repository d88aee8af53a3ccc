BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps test-deps build run test bench preview tiled clean

all: deps build

deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	cd $(BUILD) && ./glump4

test: test-deps build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS)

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
