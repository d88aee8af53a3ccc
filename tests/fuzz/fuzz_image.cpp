// The image loader: the input is a BMP entry. A picture it accepts is converted with and without
// its colour key and drawn onto the back buffer, as the game uses it.
#include "fuzz_common.h"
#include "gfx/image.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::openFuzzScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (int keyed = 0; keyed <= 1; keyed++) {
        Surface *image = decodeImage(data, static_cast<int32_t>(size), keyed, 255, 0, 255);
        if (!image) return 0;
        blitImage(image, -3, 5, screen);
        blitPart(image, 1, 1, 40, 40, screen, 100, 100);
        freeSurface(image);
    }
    return 0;
}
