// The play field scrolled to positions between two tile columns: whatever lies partly off the
// left or right side of the screen is drawn, cut by the screen's edge, and nothing else. Each
// strip of the field is checked against a picture composed here from the tile images, every
// world x placed at screen x = x - step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen_fixture.h"
#include "app/fps.h"
#include "app/shell.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "world/draw.h"
#include "world/tiles.h"

namespace {

enum { COLUMNS = 40, FRAME = 500, WIDTH = 320 };

// rows of the field that hold one kind of thing each
enum { TILE_ROW = 1, WATER_ROW = 3, MINE_ROW = 5, MONSTER_Y = 112, LIFT_Y = 144, ANIM_Y = 176 };

// scenery of the back layer, a different picture in every column so a shift shows
const int SCENERY[] = {21, 23, 43, 44, 63, 64, 73, 74, 75, 76, 77, 78, 79};

// The picture expected in one 16-row strip: images at screen x on black.
struct Placed {
    Surface *image;
    int x;
};

bool stripShows(int y, const std::vector<Placed> &images) {
    Surface *expected = createImage(WIDTH, 16, 0);
    for (const Placed &p : images) blitImage(p.image, p.x, 0, expected);
    bool same = true, drawn = false;
    for (int row = 0; row < 16 && same; row++)
        for (int x = 0; x < WIDTH && same; x++) {
            int r, g, b, er, eg, eb;
            readPixel(screen, x, y + row, &r, &g, &b);
            readPixel(expected, x, row, &er, &eg, &eb);
            same = r == er && g == eg && b == eb;
            drawn = drawn || r || g || b;
        }
    freeSurface(expected);
    return same && drawn;
}

class DrawEdges : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(openTestScreen(SCREEN_ONLY));
    }

    std::vector<int32_t> grid, ori;
    Figure hero{};

    void SetUp() override {
        grid.assign(COLUMNS * MAP_ROWS, 0);
        for (int c = 0; c < COLUMNS; c++) {
            put(c, TILE_ROW, SCENERY[c % (sizeof SCENERY / sizeof SCENERY[0])]);
            put(c, WATER_ROW, TILE_WATER_TOP_A + c % 2);
            put(c, MINE_ROW, TILE_MINE);
        }
        ori = grid;
        mapData = grid.data();
        mapOri = ori.data();
        mapLength = COLUMNS;
        level = 1;
        lives = 3;
        energy_max = timeLeft = 1000;
        airLeft = AIR_FULL;
        pcount = 0;
        std::memset(monst, 0, sizeof monst);
        std::memset(aos, 0, sizeof aos);
        messageString[0] = 0;
        paused = escape = workflow = skipFrame = 0;
        background = nullptr;
        // out of play, with no message: the field is neither dimmed nor written on
        hero = Figure{};
    }
    void TearDown() override {
        mapData = mapOri = nullptr;
        mapLength = 0;
        step = 0;
    }
    void put(int c, int r, int t) { grid[c * MAP_ROWS + r] = t; }

    // the pictures of one tile row as the rule places them: every column the screen touches
    std::vector<Placed> tileRow(int row) const {
        std::vector<Placed> out;
        int phase = (FRAME >> 3) & 3;
        int mine = 220 + (FRAME >> 3) % 3;
        for (int c = 0; c < COLUMNS; c++) {
            int x = c * 16 - step, t = grid[c * MAP_ROWS + row];
            if (x <= -16 || x >= WIDTH) continue;
            Surface *image = t == TILE_MINE ? blocks[mine]
                             : t == TILE_WATER_TOP_A || t == TILE_WATER_TOP_B
                                 ? wblocks[phase * 2 + (t - TILE_WATER_TOP_A)]
                                 : blocks[t];
            out.push_back({image, x});
        }
        return out;
    }
};

TEST_F(DrawEdges, ThingsPartlyOffEitherSideAreDrawnCutByTheEdge) {
    // scroll positions between two columns, near the level's start and further in
    static const int steps[] = {1, 8, 13, 15, 21, 250, 303};
    for (int s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << s);
        step = s;
        // a VADOVU and a lift hanging over each edge, one wholly beyond each; a death
        // animation over the left edge
        std::memset(monst, 0, sizeof monst);
        monst[3] = Monster{s - 12, MONSTER_Y, -1, 0, 3, 0, 2, 1, 0, 0};
        monst[4] = Monster{s + 309, MONSTER_Y, -1, 0, 3, 0, 2, 1, 0, 0};
        monst[5] = Monster{s - 16, MONSTER_Y, -1, 0, 3, 0, 2, 1, 0, 0};
        monst[6] = Monster{s + 320, MONSTER_Y, -1, 0, 3, 0, 2, 1, 0, 0};
        pcount = 4;
        platforms[0] = Platform{s - 1, LIFT_Y, 1};
        platforms[1] = Platform{s + 305, LIFT_Y, 1};
        platforms[2] = Platform{s - 17, LIFT_Y, 1};
        platforms[3] = Platform{s + 321, LIFT_Y, 1};
        std::memset(aos, 0, sizeof aos);
        aos[2] = AnimSlot{s - 15, ANIM_Y, 8, ANIM_DEATH_DEAD, 1};
        drawScreen(FRAME, &hero, 0);

        EXPECT_TRUE(stripShows(TILE_ROW * 16, tileRow(TILE_ROW))) << "scenery";
        EXPECT_TRUE(stripShows(WATER_ROW * 16, tileRow(WATER_ROW))) << "water";
        EXPECT_TRUE(stripShows(MINE_ROW * 16, tileRow(MINE_ROW))) << "mines";
        EXPECT_TRUE(stripShows(MONSTER_Y, {{blocks[13], -12}, {blocks[13], 309}})) << "monsters";
        EXPECT_TRUE(stripShows(LIFT_Y, {{blocks[TILE_PLATFORM], -1}, {blocks[TILE_PLATFORM], 305}}))
            << "lifts";
        EXPECT_TRUE(stripShows(ANIM_Y, {{blocks[205], -15}})) << "death animation";
    }
}

}  // namespace
