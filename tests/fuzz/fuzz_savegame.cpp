// The savegame reader: the input is savegame.dat; the level it gives is none (0) or 1..10.
#include "flow/savegame.h"
#include "fuzz_common.h"
#include "input/config.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::enterScratchFolder();
    getConfigFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::writeFile("savegame.dat", data, size);
    int reached = loadGame();
    if (reached < 0 || reached > 10) std::abort();
    return 0;
}
