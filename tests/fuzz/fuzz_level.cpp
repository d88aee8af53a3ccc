// The level loader alone: the input is a level file.
#include <cstdlib>

#include "world/level.h"
#include "world/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // the title map (level 0) reads the hero's picture as plain tile, game levels as a marker
    level = size & 1;
    startf = 0;
    buildLevel(data, static_cast<int32_t>(size));
    freeLevel();
    return 0;
}
