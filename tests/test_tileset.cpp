// The tile images cut from the sheet, and the water windows that must join seamlessly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "gfx/bmp.h"
#include "gfx/surface.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "world/random.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Tile k of the sheet is filled with a colour naming it; the water row (tiles 160, 161)
// carries its x in the blue channel instead, so each window shows where it was cut.
Bytes sheetBmp() {
    enum { W = 320, H = 192 };
    std::vector<uint32_t> rgb(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            int k = y / 16 * 20 + x / 16;
            bool water = y >= 128 && y < 144 && x < 32;
            rgb[y * W + x] = water ? 200u << 16 | static_cast<uint32_t>(x * 8)
                                   : static_cast<uint32_t>(k % 20 * 8 << 16 | k / 20 * 16 << 8 | 8);
        }
    return encodeBmp(rgb.data(), W, H);
}

Bytes oneEntryArchive(const char *key, const Bytes &data) {
    uLongf len = compressBound(data.size());
    Bytes packed(len);
    compress(packed.data(), &len, data.data(), data.size());
    Bytes out = {'Q', 'P', 'K', 0};
    out.resize(48, 0);
    std::snprintf(reinterpret_cast<char *>(&out[4]), 32, "%s", key);
    const uint32_t fields[3] = {48, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(len)};
    for (int f = 0; f < 3; f++)
        for (int i = 0; i < 4; i++) out[36 + 4 * f + i] = (fields[f] >> (8 * i)) & 0xFF;
    out.insert(out.end(), packed.begin(), packed.begin() + len);
    return out;
}

class Tileset : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        screen = createSurface(320, 240, &FORMAT_RGB565);
        gfxInitColors();
        char tmpl[] = "/tmp/tilesetXXXXXX";
        dir = mkdtemp(tmpl);
        Bytes archive = oneEntryArchive("blocks.bmp", sheetBmp());
        FILE *f = std::fopen((dir + "/gfx.qpk").c_str(), "wb");
        std::fwrite(archive.data(), 1, archive.size(), f);
        std::fclose(f);
        setArchiveFolder(dir.c_str());
        openArchives();
    }
    void TearDown() override {
        freeBlocks();
        closeArchives();
        setArchiveFolder("./data");
        std::system(("rm -rf " + dir).c_str());
        freeSurface(screen);
        screen = nullptr;
    }
    static int blueAt(Surface *s, int x) {
        int r, g, b;
        readPixel(s, x, 5, &r, &g, &b);
        return b;
    }
};

TEST_F(Tileset, EveryCodeGetsItsOwnSquare) {
    ASSERT_EQ(initBlocks(), 1);
    const int codes[] = {0, 1, 19, 20, 25, 139, 200, 239};
    for (int k : codes) {
        ASSERT_NE(blocks[k], nullptr);
        EXPECT_EQ(surfaceWidth(blocks[k]), 16);
        int r, g, b;
        readPixel(blocks[k], 15, 15, &r, &g, &b);
        // the 16-bit screen keeps the top bits of each channel
        EXPECT_EQ(r >> 3, k % 20) << k;
        EXPECT_EQ(g >> 4, k / 20) << k;
    }
}

TEST_F(Tileset, WaterWindowsJoinAndDifferBetweenRuns) {
    std::set<int> offsets;
    for (int run = 0; run < 8; run++) {
        seedRandom(run + 1);
        initBlocks();
        for (int p = 0; p < 4; p++) {
            int o = blueAt(wblocks[2 * p], 0) / 8;
            EXPECT_LE(o, 14);
            for (int x = 0; x < 16; x++) {
                EXPECT_EQ(blueAt(wblocks[2 * p], x) / 8, o + x);
                // the second window goes on where the first stops, wrapping round the strip
                EXPECT_EQ(blueAt(wblocks[2 * p + 1], x) / 8, (o + 16 + x) % 32) << o;
            }
            offsets.insert(o);
        }
    }
    EXPECT_GT(offsets.size(), 3u);
}

}  // namespace
