// The effect loader: the input is a WAV entry, decoded for the mixer and played.
#include "platform/platform.h"

#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::startSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    decodeSFX(0, data, static_cast<int32_t>(size));
    playSFX(0);
    haltSamples();
    freeSFX(0);
    return 0;
}
