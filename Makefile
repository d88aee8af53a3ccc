BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench preview clean

all: deps build

deps:
	@bash scripts/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	cd $(BUILD) && ./glump4

test: deps build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS)

# speed measured against floors taken in the same run: the output scalers, the frame pacing
bench: deps build
	cd $(BUILD) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bench/bench_scalers && bench/bench_pacing

preview: deps build
	cmake --build $(BUILD) --target preview

clean:
	rm -rf $(BUILD)
