// The whole-level pictures of make preview: a tiny level made here, drawn by levelshot with the
// game's own tile sheet and backdrop, must show every tile where the level puts it, over the
// backdrop, with the start, the door and a lift (and the rows it rides) framed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/png.h"

namespace {

const char *const LEVELSHOT = GLUMP_BUILD_DIR "/tools/levelshot/levelshot";
const char *const BLOCKS = GLUMP_BUILD_DIR "/stage/gfx/blocks.bmp";
const char *const BACK = GLUMP_BUILD_DIR "/stage/gfx/back.bmp";
const uint32_t MAGENTA = 0xFF00FF, START_GREEN = 0x30FF30, DOOR_YELLOW = 0xFFE020, LIFT_WHITE = 0xFFFFFF;

bool readBmp(const char *path, Picture &pic) {
    Bitmap bmp;
    const char *why = "";
    if (loadBmpFile(path, &bmp, &why) != 0 || bmp.bitsPerPixel != 24) return false;
    pic.w = bmp.w;
    pic.h = bmp.h;
    pic.px = bmp.rgb;
    return true;
}

uint32_t at(const Picture &pic, int x, int y) { return pic.px[static_cast<size_t>(y) * pic.w + x] & 0xFFFFFF; }

// Pixels of the cell (col, row) that show neither tile `code` of the sheet nor, where the tile
// is transparent, the backdrop behind them.
int wrongPixels(const Picture &shot, const Picture &sheet, const Picture &back, int col, int row, int code) {
    int wrong = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            int wx = col * 16 + x, wy = row * 16 + y;
            uint32_t tile = at(sheet, (code % 20) * 16 + x, (code / 20) * 16 + y);
            uint32_t want = code == 0 || tile == MAGENTA ? at(back, wx % back.w, wy) : tile;
            if (at(shot, wx, wy) != want) wrong++;
        }
    return wrong;
}

}  // namespace

// Six columns: the start at (1, 9) on meadow ground, a lift at (3, 5) under open sky, the door
// at (4, 8), a fruit; rows 10 and 11 ground.
TEST(LevelShot, DrawsTheWholeLevelWithItsMarks) {
    const int columns = 6;
    std::vector<unsigned char> bytes = {columns - 1, 0};
    std::vector<int> grid(columns * 12, 0);
    for (int c = 0; c < columns; c++) {
        grid[c * 12 + 10] = 21;
        grid[c * 12 + 11] = 23;
    }
    grid[1 * 12 + 9] = 65;
    grid[3 * 12 + 5] = 66;
    grid[4 * 12 + 8] = 27;
    grid[4 * 12 + 9] = 47;
    grid[5 * 12 + 8] = 28;
    grid[5 * 12 + 9] = 48;
    grid[0 * 12 + 4] = 42;
    for (int code : grid) bytes.push_back(static_cast<unsigned char>(code));

    char pattern[] = "/tmp/test_levelshotXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::ofstream(dir + "/glump499.bin", std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string command = std::string(LEVELSHOT) + " " + BLOCKS + " " + BACK + " " + dir + " " + dir + "/glump499.bin";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Picture sheet, back, shot, contact;
    ASSERT_TRUE(readBmp(BLOCKS, sheet));
    ASSERT_TRUE(readBmp(BACK, back));
    std::string why;
    ASSERT_TRUE(readPng(dir + "/glump499.png", shot, why)) << why;
    ASSERT_TRUE(readPng(dir + "/all-levels.png", contact, why)) << why;
    ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);

    ASSERT_EQ(shot.w, columns * 16);
    ASSERT_EQ(shot.h, 192);
    EXPECT_GE(contact.w, columns * 8);
    EXPECT_GE(contact.h, 96);
    // unmarked cells: exactly the tile over the backdrop
    EXPECT_EQ(wrongPixels(shot, sheet, back, 0, 10, 21), 0);
    EXPECT_EQ(wrongPixels(shot, sheet, back, 2, 11, 23), 0);
    EXPECT_EQ(wrongPixels(shot, sheet, back, 0, 4, 42), 0);
    EXPECT_EQ(wrongPixels(shot, sheet, back, 2, 2, 0), 0);
    // the start, the door (framed whole, 2 x 2) and the lift
    EXPECT_EQ(at(shot, 1 * 16, 9 * 16), START_GREEN);
    EXPECT_EQ(at(shot, 4 * 16 + 31, 8 * 16 + 31), DOOR_YELLOW);
    EXPECT_EQ(at(shot, 3 * 16, 5 * 16), LIFT_WHITE);
    // the lift rides from the top of the field down to row 9, over the ground
    EXPECT_EQ(at(shot, 3 * 16 + 8, 0), LIFT_WHITE);
    EXPECT_EQ(at(shot, 3 * 16 + 8, 9 * 16 + 12), LIFT_WHITE);
    EXPECT_NE(at(shot, 3 * 16 + 8, 10 * 16 + 8), LIFT_WHITE);
}
