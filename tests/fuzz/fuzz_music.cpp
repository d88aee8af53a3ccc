// The module loader: the input is a tracker module, loaded as the game loads its tunes and
// rendered for a few buffers as the music hook renders it.
#include "fuzz_common.h"
#include "sound/music.h"

enum { BUFFERS = 16, BUFFER_BYTES = 4096 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MusicModule *module = MP_LoadMusic(data, static_cast<int>(size), 1);
    if (!module) return 0;
    static uint8_t stream[BUFFER_BYTES];
    for (int i = 0; i < BUFFERS; i++) MP_HookMusic(module, stream, sizeof stream);
    MP_HaltMusic();
    MP_FreeMusic(module);
    return 0;
}
