// The game's frames have one layout on every machine (565 words; 24-bit pixels as the bytes blue,
// green, red), while SDL 1.2 lays a 3-byte pixel out by the machine's byte order: a frame
// presented on a big-endian machine must show the colours it holds, as on a little-endian one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// pixel (x, 0) of the output as SDL itself reads it back
Uint32 outputPixel(const SDL_Surface *out, int x) {
    const Uint8 *p = static_cast<const Uint8 *>(out->pixels) + x * out->format->BytesPerPixel;
    if (out->format->BytesPerPixel == 2) {
        Uint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return p[0] << 16 | p[1] << 8 | p[2];
    return p[0] | p[1] << 8 | p[2] << 16;
}

TEST(Sdl12ByteOrder, PresentedFramesShowTheirColoursOnEveryMachine) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(0, startVideo());
    for (int bpp : {16, 24}) {
        ASSERT_EQ(0, openOutput(4, 1, bpp, 0)) << platformError();
        Uint8 pixels[12] = {};
        if (bpp == 24) {
            const Uint8 bgr[3] = {100, 150, 200};
            std::memcpy(pixels + 3, bgr, 3);
        } else {
            Uint16 rgb565 = (200 >> 3) << 11 | (150 >> 2) << 5 | (100 >> 3);
            std::memcpy(pixels + 2, &rgb565, 2);
        }
        Frame frame = {pixels, 4, 1, 12, bpp / 8};
        presentFrame(&frame);
        SDL_Surface *out = SDL_GetVideoSurface();
        ASSERT_NE(out, nullptr);
        Uint8 r, g, b;
        SDL_GetRGB(outputPixel(out, 1), out->format, &r, &g, &b);
        EXPECT_EQ(r >> 3, 200 >> 3) << bpp << " bits";
        EXPECT_EQ(g >> 2, 150 >> 2) << bpp << " bits";
        EXPECT_EQ(b >> 3, 100 >> 3) << bpp << " bits";
        SDL_GetRGB(outputPixel(out, 0), out->format, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0) << bpp << " bits";
    }
    stopPlatform();
}

}  // namespace
