#include <SDL.h>
#include <gtest/gtest.h>

#include "gfx/scalers.h"
#include "gfx/video.h"

namespace {

// screen and fscreen in a 5-6-5 format without a window, as the doubled modes make them
class Scalers : public ::testing::Test {
  protected:
    void SetUp() override {
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        fscreen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(screen, nullptr, 0);
    }
    void TearDown() override {
        SDL_FreeSurface(screen);
        SDL_FreeSurface(fscreen);
        screen = fscreen = nullptr;
    }
    static void put(int x, int y, Uint16 v) {
        reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(screen->pixels) + y * screen->pitch)[x] = v;
    }
    static Uint16 out(int x, int y) {
        return reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(fscreen->pixels) + y * fscreen->pitch)[x];
    }
};

TEST_F(Scalers, PlainDoublingAndScanlines) {
    put(10, 20, 0xFFFF);
    put(11, 20, 0x7BEF);
    zoom2();
    EXPECT_EQ(out(20, 40), 0xFFFF);
    EXPECT_EQ(out(21, 41), 0xFFFF);
    EXPECT_EQ(out(22, 41), 0x7BEF);
    Scanline2x();
    EXPECT_EQ(out(21, 40), 0xFFFF);
    EXPECT_EQ(out(20, 41), 0x2104);  // the top bit of each channel, two places down
    EXPECT_EQ(out(22, 40), 0x7BEF);
    EXPECT_EQ(out(22, 41), 0x0000);  // every channel just below half: gone
}

TEST_F(Scalers, BilinearAveragesAndRepeatsTheLastColumnAndRow) {
    SDL_FillRect(screen, nullptr, 0xFFFF);
    put(319, 239, 0x001F);
    Bilinear2();
    EXPECT_EQ(out(100, 100), 0xFFFF);  // a copied pixel keeps its colour
    EXPECT_EQ(out(101, 100), 0xF7DF);  // an interpolated one loses the lowest bits
    EXPECT_EQ(out(639, 478), 0x001F);
    EXPECT_EQ(out(638, 479), 0x001F);
    EXPECT_EQ(out(636, 479), 0xFFFF);
}

TEST_F(Scalers, Scale2XKeepsSinglePixelsAndSmoothsDiagonals) {
    put(50, 50, 0xF800);
    for (int i = 0; i < 4; i++) put(100 + i, 100 + i, 0x07E0);
    Scale2X();
    for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++) EXPECT_EQ(out(100 + dx, 100 + dy), 0xF800);
    EXPECT_EQ(out(99, 100), 0);
    // beside the diagonal, the empty pixel's corner toward the line is filled, the others not:
    // the staircase becomes a thin continuous line
    EXPECT_EQ(out(204, 203), 0x07E0);
    EXPECT_EQ(out(204, 202), 0x0000);
    EXPECT_EQ(out(205, 202), 0x0000);
    EXPECT_EQ(out(205, 203), 0x0000);
}

TEST_F(Scalers, EveryMethodFillsTheWholeOutput) {
    for (int method = 0; method <= 5; method++) {
        SDL_FillRect(fscreen, nullptr, 0x1234);
        SDL_FillRect(screen, nullptr, 0xFFFF);
        runScaler(method);
        bool whole = true;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 5) whole = whole && out(x, y) != 0x1234;
        EXPECT_TRUE(whole) << "method " << method;
    }
}

}  // namespace
