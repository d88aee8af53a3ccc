#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "app/shell.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/scalers.h"
#include "gfx/surface.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "scaler_reference.h"
#include "world/draw.h"
#include "world/level.h"
#include "world/state.h"

namespace {

// screen and fscreen in a 5-6-5 format without a window, as the doubled modes make them
class Scalers : public ::testing::Test {
  protected:
    void SetUp() override {
        screen = createSurface(320, 240, &FORMAT_RGB565);
        fscreen = createSurface(640, 480, &FORMAT_RGB565);
    }
    void TearDown() override {
        freeSurface(screen);
        freeSurface(fscreen);
        screen = fscreen = nullptr;
    }
    static void put(int x, int y, uint16_t v) {
        reinterpret_cast<uint16_t *>(static_cast<uint8_t *>(screen->pixels) + y * screen->pitch)[x] = v;
    }
    static uint16_t out(int x, int y) {
        return reinterpret_cast<uint16_t *>(static_cast<uint8_t *>(fscreen->pixels) + y * fscreen->pitch)[x];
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
    fillSurface(screen, 0, 0, 320, 240, 0xFFFF);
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
        fillSurface(fscreen, 0, 0, 640, 480, 0x1234);
        fillSurface(screen, 0, 0, 320, 240, 0xFFFF);
        runScaler(method);
        bool whole = true;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 5) whole = whole && out(x, y) != 0x1234;
        EXPECT_TRUE(whole) << "method " << method;
    }
}

// ---- every scaler against its plain reference, byte for byte

// the game draws in 5-6-5 and 24 bits; the others prove the scalers read the channels from the
// format instead of assuming one
const PixelFormat FORMAT_RGB555 = {16, 2, 0x7C00, 0x03E0, 0x001F, 10, 5, 0, 3, 3, 3};
const PixelFormat FORMAT_BGR565 = {16, 2, 0x001F, 0x07E0, 0xF800, 0, 5, 11, 3, 2, 3};

struct NamedFormat {
    const char *name;
    const PixelFormat *format;
};

const NamedFormat FORMATS[] = {
    {"5-6-5", &FORMAT_RGB565},
    {"5-5-5", &FORMAT_RGB555},
    {"5-6-5 blue high", &FORMAT_BGR565},
    {"24-bit", &FORMAT_RGB888},
};

struct ScalerCase {
    const char *name;
    void (*fast)();
    void (*reference)(const Surface *, Surface *);
};

const ScalerCase SCALERS[] = {
    {"zoom2", zoom2, scaler_reference::zoom2},
    {"Scanline2x", Scanline2x, scaler_reference::scanline2x},
    {"Bilinear2", Bilinear2, scaler_reference::bilinear2},
    {"Scale2X", Scale2X, scaler_reference::scale2x},
    {"antiAlias2", antiAlias2, scaler_reference::antiAlias2},
};

// A surface over a buffer of its own, so the pitch can be wider than the row (padding bytes
// that no scaler may touch but the 3-byte plain doubling, which copies whole rows).
struct Picture {
    std::vector<uint8_t> bytes;
    Surface record = {};
    Surface *surface = &record;
    Picture(int w, int h, const NamedFormat &f, int extraPitch) {
        int pitch = w * f.format->bytesPerPixel + extraPitch;
        bytes.resize(static_cast<size_t>(pitch) * h);
        for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        record = {w, h, pitch, bytes.data(), f.format, 0, 0, 255};
    }
};

// real frames of play, drawn once by the game's own drawing into a 5-6-5 back buffer
std::vector<Surface *> gameFrames;

void drawGameFrames() {
    screen = createSurface(320, 240, &FORMAT_RGB565);
    gfxInitColors();
    setArchiveFolder(GLUMP_BUILD_DIR "/data");
    openArchives();
    initBlocks();
    loadSpriteFont();
    background = loadGFX("back", 0, 0, 0, 0);
    struct Shot {
        int level, scroll;
    } shots[] = {{5, 0}, {5, 1400}, {5, 2900}, {1, 700}, {10, 1800}};
    for (const Shot &s : shots) {
        level = s.level;
        lives = 3;
        loadLevel(levelNames[level]);
        moveForward(s.scroll);
        Figure hero{};
        placeFigure(&hero, step + 120, 96);
        drawScreen(300, &hero, 0);
        Surface *copy = createSurface(320, 240, screen->format);
        blitRect(screen, 0, 0, 320, 240, copy, 0, 0);
        gameFrames.push_back(copy);
    }
    freeSurface(background);
    background = nullptr;
    freeSurface(screen);
    screen = nullptr;
}

// what a source picture holds, written into a surface of any format
enum Content { GAME_FRAME, RANDOM, FEW_COLOURS };

void paint(Surface *s, Content content, int index) {
    if (content == GAME_FRAME) {
        blitRect(gameFrames[index], 0, 0, 320, 240, s, 0, 0);
        return;
    }
    std::mt19937 rng(1234 + index);
    // few colours: long equal runs and equal neighbours, where Scale2X's tests decide
    const uint32_t palette[3] = {mapRGB(s->format, 250, 40, 10), mapRGB(s->format, 0, 0, 0),
                                 mapRGB(s->format, 130, 200, 255)};
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            uint32_t v = content == RANDOM ? rng() : palette[rng() % 3];
            if (content == RANDOM && s->format->bytesPerPixel == 2) v &= 0xFFFF;
            scaler_reference::put(s, x, y, v & 0xFFFFFF);
        }
}

class ScalersMatchTheReference : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawGameFrames(); }
    static void TearDownTestSuite() {
        for (Surface *s : gameFrames) freeSurface(s);
        gameFrames.clear();
    }
    void TearDown() override { screen = fscreen = nullptr; }

    // every scaler on one picture in one format and layout; the first difference is reported
    void checkAll(const NamedFormat &f, Content content, int index, int extraPitch) {
        int outExtra = extraPitch ? 2 * extraPitch + 2 : 0;
        Picture src(320, 240, f, extraPitch), fast(640, 480, f, outExtra),
            expected(640, 480, f, outExtra);
        ASSERT_NE(nullptr, src.surface);
        paint(src.surface, content, index);
        std::vector<uint8_t> before = src.bytes, blank = fast.bytes;
        for (const ScalerCase &sc : SCALERS) {
            std::memcpy(fast.bytes.data(), blank.data(), blank.size());
            std::memcpy(expected.bytes.data(), blank.data(), blank.size());
            sc.reference(src.surface, expected.surface);
            screen = src.surface;
            fscreen = fast.surface;
            sc.fast();
            EXPECT_TRUE(before == src.bytes) << sc.name << " changed its source";
            size_t i = 0;
            while (i < fast.bytes.size() && fast.bytes[i] == expected.bytes[i]) i++;
            EXPECT_EQ(i, fast.bytes.size())
                << sc.name << " " << f.name << " content " << content << "/" << index
                << " pitch +" << extraPitch << ": first wrong byte at row "
                << i / fast.surface->pitch << ", byte " << i % fast.surface->pitch;
        }
    }
};

TEST_F(ScalersMatchTheReference, OnRealGameFrames) {
    ASSERT_FALSE(gameFrames.empty());
    for (Surface *frame : gameFrames) {
        // a drawn level, not an empty buffer: sky, tiles, sprites and the status area
        std::vector<bool> seen(65536);
        int colours = 0;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                uint32_t v = scaler_reference::get(frame, x, y);
                colours += !seen[v];
                seen[v] = true;
            }
        ASSERT_GT(colours, 20);
    }
    for (const NamedFormat &f : FORMATS)
        for (int i = 0; i < static_cast<int>(gameFrames.size()); i++) checkAll(f, GAME_FRAME, i, 0);
}

TEST_F(ScalersMatchTheReference, OnRandomAndFewColourPictures) {
    for (const NamedFormat &f : FORMATS)
        for (int i = 0; i < 3; i++) {
            checkAll(f, RANDOM, i, 0);
            checkAll(f, FEW_COLOURS, i, 0);
        }
}

// rows that start at any byte: a pitch wider than the row by an odd number of pixels (and, in
// the 3-byte mode, by a number of bytes that is no multiple of 3 or 4)
TEST_F(ScalersMatchTheReference, OnSurfacesWithAWiderPitch) {
    for (const NamedFormat &f : FORMATS) {
        int extra = f.format->bitsPerPixel == 16 ? 38 : 13;
        checkAll(f, GAME_FRAME, 1, extra);
        checkAll(f, RANDOM, 0, extra);
        checkAll(f, FEW_COLOURS, 0, extra);
    }
}

}  // namespace
