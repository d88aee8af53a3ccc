// What a designer sees in Tiled is what the game draws: each exported level of build/tiled is
// rendered by Tiled's own renderer (tmxrasterizer, from the Debian package tiled) and compared,
// cell by cell and pixel by pixel, with the tile sheet pictures of the codes in the level file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/png.h"

namespace {

const uint32_t MAGENTA = 0xFF00FF;

std::vector<unsigned char> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 24-bit tile sheet gfxbuild draws for the game, as 0xRRGGBB.
bool readSheet(Picture &sheet) {
    Bitmap bmp;
    const char *why = "";
    if (loadBmpFile(GLUMP_BUILD_DIR "/stage/gfx/blocks.bmp", &bmp, &why) != 0) return false;
    sheet.w = bmp.w;
    sheet.h = bmp.h;
    sheet.px = bmp.rgb;
    return bmp.bitsPerPixel == 24 && sheet.w == 320 && sheet.h == 192;
}

// The first pixel of the cell that differs from tile `code` of the sheet, or -1. Magenta in the
// sheet must come out transparent; every other pixel opaque and exact.
int firstWrongPixel(const Picture &render, const Picture &sheet, int col, int row, int code) {
    for (int i = 0; i < 256; i++) {
        int x = i % 16, y = i / 16;
        uint32_t want = sheet.px[static_cast<size_t>((code / 20) * 16 + y) * sheet.w + (code % 20) * 16 + x];
        uint32_t got = render.px[static_cast<size_t>(row * 16 + y) * render.w + col * 16 + x];
        bool ok = want == MAGENTA ? (got >> 24) == 0 : got == (0xFF000000u | want);
        if (!ok) return i;
    }
    return -1;
}

class TiledRender : public ::testing::Test {
  protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/test_tiledXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }
};

struct Rendered {
    const char *name, *bin;
};

// Every level: Tiled renders a 450-column level in well under a second.
const Rendered LEVELS[] = {
    {"glump400", "stage/maps/glump400.bin"}, {"glump401", "stage/maps/glump401.bin"},
    {"glump402", "stage/maps/glump402.bin"}, {"glump403", "stage/maps/glump403.bin"},
    {"glump404", "stage/maps/glump404.bin"}, {"glump405", "stage/maps/glump405.bin"},
    {"glump406", "stage/maps/glump406.bin"}, {"glump407", "stage/maps/glump407.bin"},
    {"glump408", "stage/maps/glump408.bin"}, {"glump409", "stage/maps/glump409.bin"},
    {"glump410", "stage/maps/glump410.bin"}, {"test", "maps/test.bin"},
};

TEST_F(TiledRender, TiledShowsTheCodesOfTheLevelFile) {
    ASSERT_EQ(std::system("command -v tmxrasterizer >/dev/null"), 0)
        << "tmxrasterizer is missing: run scripts/install-deps.sh test (Debian package tiled)";
    Picture sheet;
    ASSERT_TRUE(readSheet(sheet)) << "no 320 x 192 tile sheet in the build";
    for (const Rendered &level : LEVELS) {
        SCOPED_TRACE(level.name);
        std::string png = dir + "/" + level.name + ".png", log = dir + "/log.txt";
        std::string command = std::string("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=") + dir +
                              " tmxrasterizer --no-smoothing " GLUMP_BUILD_DIR "/tiled/" + level.name +
                              ".tmx " + png + " >" + log + " 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::ifstream(log).rdbuf();
        Picture render;
        std::string why;
        ASSERT_TRUE(readPng(png, render, why)) << png << " " << why;
        std::vector<unsigned char> bytes = readBytes(std::string(GLUMP_BUILD_DIR) + "/" + level.bin);
        ASSERT_GT(bytes.size(), 2u);
        int columns = bytes[0] + bytes[1] * 256 + 1;
        ASSERT_EQ(render.w, columns * 16);
        ASSERT_EQ(render.h, 12 * 16);
        int wrong = 0;
        for (int col = 0; col < columns; col++) {
            for (int row = 0; row < 12; row++) {
                int code = bytes[2 + col * 12 + row];
                ASSERT_LT(code, 240) << "a code without a picture cannot be exported";
                int pixel = firstWrongPixel(render, sheet, col, row, code);
                if (pixel < 0) continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << "cell (" << col << ", " << row << ") code " << code << " differs at pixel ("
                                  << pixel % 16 << ", " << pixel / 16 << ")";
            }
        }
        EXPECT_EQ(wrong, 0) << "cells drawn otherwise than the game draws them";
    }
}

}  // namespace
