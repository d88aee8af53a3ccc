// The hiscore reader: the input is hiscores.dat. Whatever it holds, the table loaded is one the
// game can show: names of at most eight characters, scores of 0..9999.
#include "fuzz_common.h"
#include "hiscore/hiscores.h"
#include "input/config.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::enterScratchFolder();
    getConfigFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::writeFile("hiscores.dat", data, size);
    loadHiscores(0);
    for (const HiscoreEntry &e : hiscores)
        if (e.name[8] != 0 || e.score < 0 || e.score > HISCORE_MAX || e.source > HISCORE_REJECTED)
            std::abort();
    return 0;
}
