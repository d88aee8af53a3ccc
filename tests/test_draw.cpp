// One frame of play drawn from a small hand-made level, checked at pixels against pictures
// composed from the real tile images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

// Tile indices into blocks used by the tests. GROUND also fills the poison columns that makeLevel
// puts past mapLength.
enum { COLUMNS = 40, HERO_TILE = 1, FRONT_TILE = 81, GROUND = 21 };

// A pixel as the three channels readPixel reports. Surfaces are compared by these decoded colours,
// not by their raw stored bits.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb pixelAt(Surface *s, int x, int y) {
    Rgb p;
    readPixel(s, x, y, &p.r, &p.g, &p.b);
    return p;
}

// A named colour as the screen stores it (16-bit modes lose low bits).
Rgb rgbOf(uint32_t colour) {
    // Each call creates and frees its own 1 x 1 image, so the expected colour has gone through the
    // same store-and-read path as a screen pixel.
    Surface *s = createImage(1, 1, 0);
    fillRect(s, 0, 0, 1, 1, colour);
    Rgb p = pixelAt(s, 0, 0);
    freeSurface(s);
    return p;
}

// An expected picture: tiles blitted over black in the given order, each at its offset.
struct Layer {
    int tile;
    int x, y;
};

// Later layers are blitted over earlier ones, so the order in the list decides which tile ends up
// on top. The caller must free the returned surface.
Surface *compose(int w, int h, std::initializer_list<Layer> layers) {
    Surface *s = createImage(w, h, 0);
    for (const Layer &l : layers) blitImage(blocks[l.tile], l.x, l.y, s);
    return s;
}

// Compares every pixel of expected with screen at the offset and returns false at the first
// mismatch. The caller keeps the compared region inside the 320 x 240 screen.
bool sameAt(Surface *expected, int x0, int y0) {
    for (int y = 0; y < surfaceHeight(expected); y++)
        for (int x = 0; x < surfaceWidth(expected); x++)
            if (!(pixelAt(expected, x, y) == pixelAt(screen, x0 + x, y0 + y))) return false;
    return true;
}

// The screen region matches the composed picture; the picture is freed.
bool showsAt(int x0, int y0, int w, int h, std::initializer_list<Layer> layers) {
    Surface *expected = compose(w, h, layers);
    bool same = sameAt(expected, x0, y0);
    freeSurface(expected);
    return same;
}

// A single 16 x 16 tile drawn at the region's top-left corner.
bool showsTile(int tile, int x0, int y0) { return showsAt(x0, y0, 16, 16, {{tile, 0, 0}}); }

// Sums r+g+b over the rectangle, so 0 means every pixel is black. The dimming checks use
// brightness*4 < full*3, which means below three quarters of the undimmed tile.
long brightness(Surface *s, int x0, int y0, int w, int h) {
    long sum = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            Rgb p = pixelAt(s, x, y);
            sum += p.r + p.g + p.b;
        }
    return sum;
}

// The undimmed reference: the tile composed over black, exactly as sameAt would expect it.
long tileBrightness(int tile) {
    Surface *t = compose(16, 16, {{tile, 0, 0}});
    long sum = brightness(t, 0, 0, 16, 16);
    freeSurface(t);
    return sum;
}

// Row-major, so the pixel at (x, y) is at index (y - y0) * w + (x - x0). The pause-menu test
// slices items out of the grab with this layout.
std::vector<Rgb> grab(int x0, int y0, int w, int h) {
    std::vector<Rgb> out;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) out.push_back(pixelAt(screen, x, y));
    return out;
}

// SetUpTestSuite opens the screen once for every test in the suite. ASSERT_NO_FATAL_FAILURE stops
// the suite setup if opening the screen fails.
class Draw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(openTestScreen(SCREEN_ONLY));
    }

    // the grid holds poison columns past mapLength: ground the drawing must never show
    std::vector<int32_t> grid, ori;
    // The figure passed to every drawScreen call. SetUp rebuilds it, so a change made in one test
    // never reaches the next.
    Figure hero{};

    // The cell at column c, row r is at c * MAP_ROWS + r. For example, makeLevel(5, 21) makes 26 *
    // MAP_ROWS cells, and every cell from index 5 * MAP_ROWS on holds GROUND in both grids.
    void makeLevel(int columns, int poison) {
        grid.assign((columns + poison) * MAP_ROWS, 0);
        ori.assign(grid.size(), 0);
        for (size_t i = columns * MAP_ROWS; i < grid.size(); i++) grid[i] = ori[i] = GROUND;
        // The pointers are taken after assign, because assign can reallocate the vectors and leave
        // older pointers dangling.
        mapData = grid.data();
        mapOri = ori.data();
        mapLength = columns;
    }

    // Writes the live grid and the original grid alike. The moving-block case needs the two to
    // differ, so it writes grid directly afterwards.
    void setTile(int c, int r, int t) { grid[c * MAP_ROWS + r] = ori[c * MAP_ROWS + r] = t; }

    // drawScreen reads these globals, and they keep their values between tests, so each one is
    // reset here. With step 0 the hero at (32, 96) sits in column 2, row 6 of the 16-pixel cells.
    void SetUp() override {
        makeLevel(COLUMNS, 0);
        step = 0;
        level = 1;
        lives = 3;
        score = 0;
        stars = 2;
        energy_max = 1000;
        timeLeft = 1000;
        airLeft = AIR_FULL;
        pcount = 0;
        std::memset(monst, 0, sizeof monst);
        std::memset(aos, 0, sizeof aos);
        messageString[0] = 0;
        paused = 0;
        escape = 0;
        workflow = 0;
        skipFrame = 0;
        background = nullptr;
        logo = nullptr;
        hero = Figure{};
        hero.alive = 1;
        hero.sprite = HERO_TILE;
        hero.x = 32;
        hero.y = 96;
    }

    // The vectors die with the fixture, so the globals must not keep pointing into them.
    void TearDown() override {
        // the grids belong to the test, not to the level loader
        mapData = nullptr;
        mapOri = nullptr;
        mapLength = 0;
    }
};

// The front tile is placed in the hero's own cell, (2, 6), and the ground sits under the monster
// at cell (4, 6), which is screen (64, 96). Tile 13 is expected over the ground there.
TEST_F(Draw, FrontTilesCoverTheHeroBackTilesLieBehindHim) {
    setTile(2, 6, FRONT_TILE);
    setTile(4, 6, GROUND);
    monst[0] = Monster{64, 96, -1, 0, 3, 0, 2, 1, 0, 0};  // VADOVU in front of the ground
    drawScreen(1000, &hero, 0);
    EXPECT_TRUE(showsAt(32, 96, 16, 16, {{HERO_TILE, 0, 0}, {FRONT_TILE, 0, 0}}));
    EXPECT_FALSE(showsAt(32, 96, 16, 16, {{FRONT_TILE, 0, 0}, {HERO_TILE, 0, 0}}))
        << "the two orders must be told apart";
    EXPECT_TRUE(showsAt(64, 96, 16, 16, {{GROUND, 0, 0}, {13, 0, 0}}));
    // With pcount 1 the first platforms entry is drawn, at its pixel position (96, 112).
    pcount = 1;
    platforms[0] = Platform{96, 112, 1};
    drawScreen(1000, &hero, 0);
    EXPECT_TRUE(showsTile(TILE_PLATFORM, 96, 112));
}

// Frame 180 is still inside the start phase and frame 181 is not. Cell (8, 0) is probed at screen
// (128, 0).
TEST_F(Draw, HeroHiddenAndFieldDimmedDuringTheStartPhase) {
    setTile(8, 0, GROUND);
    drawScreen(180, &hero, 0);
    EXPECT_TRUE(showsAt(32, 96, 16, 16, {})) << "no hero at frame 180";
    EXPECT_LT(brightness(screen, 128, 0, 16, 16) * 4, tileBrightness(GROUND) * 3);
    drawScreen(181, &hero, 0);
    EXPECT_TRUE(showsTile(HERO_TILE, 32, 96));
    EXPECT_TRUE(showsTile(GROUND, 128, 0)) << "the darkening ends with the start phase";
}

struct DimCase {
    const char *name;
    int frame, paused, lives, alive, dying, deathAnim;
    const char *message;
    bool dim;
};

// Each case checks dimming two ways: the ground tile matches exactly when undimmed, and falls
// below three quarters of its brightness when dimmed. Rows 192 to 239 must be non-black in every
// case.
TEST_F(Draw, DarkeningRules) {
    static const DimCase cases[] = {
        {"start phase", 0, 0, 3, 1, 0, 0, "", true},
        {"playing", 181, 0, 3, 1, 0, 0, "", false},
        {"paused", 500, 1, 3, 1, 0, 0, "", true},
        {"out of play with a message", 500, 0, 3, 0, 0, 0, "SQUEEZED", true},
        {"death animation running", 500, 0, 3, 1, 1, 18, "SQUEEZED", false},
        {"death animation over", 500, 0, 3, 1, 1, 0, "SQUEEZED", true},
        {"last life gone", 500, 0, 0, 0, 0, 0, "SQUEEZED", false},
        {"no message", 500, 0, 3, 0, 0, 0, "", false},
        {"picture only", -1, 1, 3, 0, 0, 0, "SQUEEZED", false},
    };
    setTile(8, 0, GROUND);
    long full = tileBrightness(GROUND);
    for (const DimCase &c : cases) {
        SCOPED_TRACE(c.name);
        paused = c.paused;
        lives = c.lives;
        hero.alive = c.alive;
        hero.dying = c.dying;
        hero.deathAnim = c.deathAnim;
        std::strcpy(messageString, c.message);
        drawScreen(c.frame, &hero, 0);
        EXPECT_EQ(!c.dim, showsTile(GROUND, 128, 0));
        EXPECT_EQ(c.dim, brightness(screen, 128, 0, 16, 16) * 4 < full * 3);
        long status = brightness(screen, 0, 192, 320, 48);
        EXPECT_GT(status, 0) << "the status area is never dimmed";
    }
}

// For each case a plain frame is drawn first, with the hero reset (so not alive) and no message.
// Then the case's state is set and the frame is redrawn at -64. The whole screen must come out the
// same, and the hint timer must be left as it was.
TEST_F(Draw, NegativeFrameDrawsNoTextAndLeavesTheHintTimer) {
    struct TextCase {
        const char *name;
        int alive, hint, paused;
        const char *message;
    };
    static const TextCase cases[] = {
        {"death message", 0, 0, 0, "SQUEEZED"},
        {"marbles hint", 1, 5, 0, ""},
        {"pause menu", 1, 0, 1, ""},
    };
    setTile(8, 0, GROUND);
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        hero = Figure{};
        hero.sprite = HERO_TILE;
        paused = 0;
        messageString[0] = 0;
        drawScreen(-64, &hero, 0);
        std::vector<Rgb> plain = grab(0, 0, 320, 240);

        hero.alive = c.alive;
        hero.hintTimer = c.hint;
        paused = c.paused;
        std::strcpy(messageString, c.message);
        drawScreen(-64, &hero, 0);
        EXPECT_TRUE(plain == grab(0, 0, 320, 240));
        EXPECT_EQ(c.hint, hero.hintTimer);
    }
}

// Frames 32 apart differ in bit 5, for example 256 and 288, or 64 and 96. Two draws of a case with
// hint 5 leave 3. In the final redraw, a blinking text is already absent from the blink-off frame,
// so clearing it changes nothing. The hint was drawn there, so clearing it does change the
// picture.
TEST_F(Draw, DeathMessageAndStartCallBlinkTheHintStaysAndCountsDown) {
    struct BlinkCase {
        const char *name;
        int alive, hint, frame;
        const char *message;
        bool blinks;
    };
    static const BlinkCase cases[] = {
        {"death message", 0, 0, 256, "SQUEEZED", true},
        {"start call", 1, 0, 64, "", true},
        {"marbles hint", 1, 5, 256, "", false},
    };
    for (const BlinkCase &c : cases) {
        SCOPED_TRACE(c.name);
        hero.alive = c.alive;
        hero.hintTimer = c.hint;
        std::strcpy(messageString, c.message);
        drawScreen(c.frame, &hero, 0);
        std::vector<Rgb> on = grab(0, 96, 320, 16);
        drawScreen(c.frame + 32, &hero, 0);
        std::vector<Rgb> off = grab(0, 96, 320, 16);
        EXPECT_EQ(c.blinks, !(on == off));
        EXPECT_EQ(c.hint > 0 ? c.hint - 2 : 0, hero.hintTimer) << "one less per drawn frame";
        hero.hintTimer = 0;
        messageString[0] = 0;
        drawScreen(c.frame + 32, &hero, 0);
        EXPECT_EQ(!c.blinks, !(off == grab(0, 96, 320, 16))) << "drawn in blink-off frames";
    }
}

// Items are 16 rows tall at y 124, 142 and 160. The grab starts at y 96, so item 2 starts at pixel
// (142 - 96) * 320 = 14720. The title rows 96 to 111 must be the same in both frames.
TEST_F(Draw, PauseMenuBlinksOnlyTheChosenItem) {
    static const int itemY[3] = {124, 142, 160};
    paused = 1;
    for (int chosen = 1; chosen <= 3; chosen++) {
        SCOPED_TRACE(chosen);
        workflow = chosen;
        drawScreen(320, &hero, 0);  // bit 5 clear: shown
        std::vector<Rgb> on = grab(0, 96, 320, 80);
        drawScreen(352, &hero, 0);  // bit 5 set: hidden
        std::vector<Rgb> off = grab(0, 96, 320, 80);
        for (int k = 1; k <= 3; k++) {
            size_t from = (itemY[k - 1] - 96) * 320, to = from + 16 * 320;
            std::vector<Rgb> a(on.begin() + from, on.begin() + to);
            std::vector<Rgb> b(off.begin() + from, off.begin() + to);
            EXPECT_EQ(k == chosen, !(a == b)) << "item " << k;
        }
        std::vector<Rgb> title(on.begin(), on.begin() + 16 * 320);
        EXPECT_TRUE(title == std::vector<Rgb>(off.begin(), off.begin() + 16 * 320));
        EXPECT_GT(brightness(screen, 0, 96, 320, 16), 0) << "-PAUSE- stays";
    }
}

// pw is the expected bright width of the power bar, which runs from x 64 to x 311 (248 pixels).
// The dark colour fills the rest.
struct BarCase {
    int timeLeft;
    int pw;
    uint32_t *bright, *dark;
};

// The widths equal 248 * timeLeft / 1000 rounded down (209 gives 51), while the colour moves at
// whole percents. 20 % is red, 21 % and 50 % are yellow, and 51 % is green, so 509 and 510 share a
// width but not a colour.
TEST_F(Draw, PowerBarColourFollowsTheWholePercentage) {
    // energy 1000: 200 is 20 %, 500 is 50 %, 519 still 51 % (integer percent)
    const BarCase cases[] = {
        {200, 49, &RED, &DRED},       {209, 51, &RED, &DRED},
        {210, 52, &YELLOW, &DYELLOW}, {500, 124, &YELLOW, &DYELLOW},
        {509, 126, &YELLOW, &DYELLOW}, {510, 126, &GREEN, &DGREEN},
        {1000, 248, &GREEN, &DGREEN},
    };
    airLeft = 310;
    for (const BarCase &c : cases) {
        SCOPED_TRACE(c.timeLeft);
        timeLeft = c.timeLeft;
        drawScreen(500, &hero, 0);
        for (int y = 198; y < 203; y++) {
            EXPECT_TRUE(pixelAt(screen, 64, y) == rgbOf(*c.bright));
            EXPECT_TRUE(pixelAt(screen, 64 + c.pw - 1, y) == rgbOf(*c.bright));
            if (c.pw < 248) {
                EXPECT_TRUE(pixelAt(screen, 64 + c.pw, y) == rgbOf(*c.dark));
            }
            EXPECT_TRUE(pixelAt(screen, 311, y) == rgbOf(c.pw < 248 ? *c.dark : *c.bright));
        }
        // The bar spans rows 198 to 202. Rows 197 and 203, column 63 and column 312 must stay
        // black around it.
        EXPECT_TRUE(pixelAt(screen, 64, 197) == rgbOf(BLACK));
        EXPECT_TRUE(pixelAt(screen, 64, 203) == rgbOf(BLACK));
        EXPECT_TRUE(pixelAt(screen, 312, 200) == rgbOf(BLACK));
        EXPECT_TRUE(pixelAt(screen, 63, 200) == rgbOf(BLACK));
        // half the air: 124 pixels blue, the rest dark blue
        EXPECT_TRUE(pixelAt(screen, 64 + 123, 210) == rgbOf(BLUE));
        EXPECT_TRUE(pixelAt(screen, 64 + 124, 210) == rgbOf(DBLUE));
    }
}

// In the test map, rows 196 to 212 are entirely black. The level number is compared through a 32 x
// 16 image of "-1" in the big font, so the blank space to its right must match too.
TEST_F(Draw, TestMapShowsTheStatusRowWithoutBars) {
    level = -1;
    drawScreen(500, &hero, 0);
    EXPECT_EQ(0, brightness(screen, 0, 196, 320, 17)) << "no bars, no labels";
    EXPECT_TRUE(showsTile(TILE_HERO_IDLE, 16, 216));
    Surface *digits = createImage(32, 16, 0);
    drawTextAt(digits, "-1", 0, 0, fontbig);
    EXPECT_TRUE(sameAt(digits, 276, 216));
    freeSurface(digits);
}

// The icon at (256, 216) is 19 with no stars, 18 with one, and 17 with two or more.
TEST_F(Draw, DoorIconFollowsTheStarsLeft) {
    static const int icons[][2] = {{0, 19}, {1, 18}, {2, 17}, {5, 17}};
    for (const auto &c : icons) {
        SCOPED_TRACE(c[0]);
        stars = c[0];
        drawScreen(500, &hero, 0);
        EXPECT_TRUE(showsTile(c[1], 256, 216));
    }
}

// Every row fits the same rule: an eighth of the frame, rounded toward minus infinity, taken
// modulo 3 for the mine (220 plus it) and masked with 3 for the water. For example, -9 gives -2,
// so the mine is 218 and the water phase is 2. Water phase p uses wblocks 2p and 2p+1 as its left
// and right halves.
TEST_F(Draw, MineAndWaterAnimateWithTheFrame) {
    struct PhaseCase {
        int frame, mine, water;
    };
    // the remainder takes the dividend's sign, so frames before 0 reach below 220
    static const PhaseCase cases[] = {
        {184, 222, 3}, {192, 220, 0}, {199, 220, 0}, {200, 221, 1},
        {208, 222, 2}, {-1, 219, 3},  {-8, 219, 3},  {-9, 218, 2},
    };
    setTile(3, 2, TILE_MINE);
    setTile(5, 2, TILE_WATER_TOP_A);
    setTile(6, 2, TILE_WATER_TOP_B);
    for (const PhaseCase &c : cases) {
        SCOPED_TRACE(c.frame);
        drawScreen(c.frame, &hero, 0);
        EXPECT_TRUE(showsTile(c.mine, 48, 32));
        Surface *water = createImage(32, 16, 0);
        blitImage(wblocks[c.water * 2], 0, 0, water);
        blitImage(wblocks[c.water * 2 + 1], 16, 0, water);
        EXPECT_TRUE(sameAt(water, 80, 32));
        freeSurface(water);
    }
}

// Tile 41 fills row 0 of every real column. The map ends at columns*16 - step; for 30 columns and
// step 200 that is 280. With 20 columns the end is 320, so the black region checked is empty.
TEST_F(Draw, ColumnsPastTheMapEndAreNeitherReadNorDrawn) {
    struct NarrowCase {
        int columns, step;
    };
    static const NarrowCase cases[] = {{1, 0}, {5, 0}, {20, 0}, {30, 200}};
    hero.alive = 0;  // the field must be empty but for the map
    for (const NarrowCase &c : cases) {
        SCOPED_TRACE(c.columns);
        makeLevel(c.columns, 21);
        for (int col = 0; col < c.columns; col++) setTile(col, 0, 41);
        step = c.step;
        drawScreen(500, &hero, 0);
        int end = c.columns * 16 - step;  // screen x where the map ends
        EXPECT_TRUE(showsTile(41, end - 16, 0));
        EXPECT_EQ(0, brightness(screen, end, 0, 320 - end, 192)) << "poison columns drawn";
    }
}

// The record always goes in slot 5 at (96, 64). A sprite of -1 expects the cell to stay black, as
// for kind 1 at count 64.
TEST_F(Draw, MonsterPictures) {
    struct MonsterCase {
        int kind, dx, count, sprite;  // -1: nothing drawn
    };
    static const MonsterCase cases[] = {
        {1, -1, 8, 10},  {1, 1, 31, 12},  {1, 0, 63, 12},   {1, 0, 64, -1},  {1, 0, 72, 12},
        {2, -1, 16, 15}, {3, -1, 6, 57},  {3, -1, 12, 34},  {3, -1, 23, 57}, {4, 0, 11, 37},
        {5, 1, 24, 56},  {6, 2, 4, 122},  {6, -2, 4, 143},  {6, 0, 185, 125}, {6, 0, 186, 126},
        {0, 1, 0, 20},   {9, 1, 0, 20},
    };
    for (const MonsterCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " count " << c.count);
        std::memset(monst, 0, sizeof monst);
        monst[5] = Monster{96, 64, c.dx, 0, 3, c.count, c.kind, 1, 0, 0};
        drawScreen(500, &hero, 0);
        if (c.sprite < 0)
            EXPECT_TRUE(showsAt(96, 64, 16, 16, {}));
        else
            EXPECT_TRUE(showsTile(c.sprite, 96, 64));
    }
    monst[5].active = 0;
    drawScreen(500, &hero, 0);
    EXPECT_TRUE(showsAt(96, 64, 16, 16, {})) << "an inactive record is not drawn";
}

// Kind 13 is given cell coordinates (2, 3) and appears at screen (32, 48). The other kinds are
// given their x and y as screen pixels.
TEST_F(Draw, AnimationPicturesAndTheTilesUnderAMovingBlock) {
    struct AnimCase {
        int kind, x, y, count;
        int sx, sy, sprite;  // the picture expected at screen (sx, sy)
    };
    static const AnimCase cases[] = {
        {13, 2, 3, 5, 32, 48, 224},    {14, 96, 64, 24, 96, 64, 184},
        {15, 96, 64, 12, 96, 64, 191}, {16, 96, 64, 40, 96, 64, 214},
        {17, 96, 64, 8, 96, 64, 197},  {18, 96, 64, 31, 96, 64, 207},
        {19, 96, 64, 16, 96, 64, 210}, {20, 96, 64, 64 + 48, 96, 64, 215},
    };
    for (const AnimCase &c : cases) {
        SCOPED_TRACE(c.kind);
        std::memset(aos, 0, sizeof aos);
        aos[7] = AnimSlot{c.x, c.y, c.count, c.kind, 1};
        drawScreen(500, &hero, 0);
        EXPECT_TRUE(showsTile(c.sprite, c.sx, c.sy));
    }

    // a block pushed right from (4, 6) halfway over a star: the live grid holds 240 in both
    std::memset(aos, 0, sizeof aos);
    setTile(4, 6, TILE_PUSH);
    setTile(5, 6, 41);
    grid[4 * MAP_ROWS + 6] = grid[5 * MAP_ROWS + 6] = TILE_MOVING;
    aos[0] = AnimSlot{4, 6, 2, ANIM_PUSH_RIGHT, 1};
    drawScreen(500, &hero, 0);
    EXPECT_TRUE(showsAt(64, 96, 32, 16, {{41, 16, 0}, {TILE_PUSH, 8, 0}}));

    // falling off the bottom row: nothing under it off the grid
    setTile(4, 11, 0);
    aos[0] = AnimSlot{4, 11, 3, ANIM_BLOCK_FALL, 1};
    drawScreen(500, &hero, 0);
    EXPECT_TRUE(showsAt(64, 176, 16, 16, {{TILE_PUSH, 0, 12}}));
}

// With step 30 the probes fit column (x + 15) % 40. For example, x 25 wraps to column 0, and x 319
// gives 334 % 40 = 14.
TEST_F(Draw, BackgroundRepeatsAtHalfTheScrollSpeed) {
    // every column of the picture has its own colour, so a pixel names the column it came from
    Surface *back = createImage(40, 100, 0);
    std::vector<Rgb> columns;
    for (int x = 0; x < 40; x++) {
        fillRect(back, x, 0, 1, 100, mapRGB(screen->format, 0, x * 6, 255 - x * 6));
        columns.push_back(pixelAt(back, x, 0));
    }
    background = back;
    step = 30;
    fillRect(screen, 0, 0, 320, 240, RED);
    drawScreen(500, &hero, 0);
    static const int probes[][2] = {{0, 15}, {24, 39}, {25, 0}, {319, 14}};
    for (const auto &p : probes) EXPECT_TRUE(pixelAt(screen, p[0], 50) == columns[p[1]]) << p[0];
    EXPECT_TRUE(pixelAt(screen, 10, 150) == rgbOf(RED)) << "rows below the picture are kept";
    EXPECT_TRUE(pixelAt(screen, 10, 230) == rgbOf(BLACK)) << "the status area is cleared";
    background = nullptr;
    freeSurface(back);
}

// Line positions overlap (122 and 128, for example), so only the blinking line and lines at least
// 16 rows away from it are judged. Workflow 7 blinks nothing and leaves the menu area black.
TEST_F(Draw, TitleOverlayBlinksTheChosenLineAndHidesForScreensOfItsOwn) {
    struct TitleCase {
        int workflow;
        int blinkY;  // -1: nothing blinks
    };
    static const TitleCase cases[] = {{0, 128}, {1, 104}, {3, 140}, {5, 176}, {7, -1}};
    level = 0;
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.workflow);
        workflow = c.workflow;
        static const int lineY[] = {104, 122, 128, 140, 158, 176};
        std::vector<Rgb> on[6];
        drawScreen(0, &hero, 0);
        for (int k = 0; k < 6; k++) on[k] = grab(0, lineY[k], 320, 16);
        drawScreen(32, &hero, 0);
        for (int k = 0; k < 6; k++) {
            bool same = on[k] == grab(0, lineY[k], 320, 16);
            // lines that overlap the blinking one say nothing
            bool apart = std::abs(lineY[k] - c.blinkY) >= 16;
            if (lineY[k] == c.blinkY || apart) {
                EXPECT_EQ(apart, same) << "line at " << lineY[k];
            }
        }
        EXPECT_GT(brightness(screen, 0, 208, 320, 16), 0) << "the version line";
        if (c.blinkY < 0) {
            EXPECT_EQ(0, brightness(screen, 0, 96, 320, 96)) << "no menu";
        }
    }
    // With workflow -1, rows 192 to 239 stay black: neither the version line nor the status row is
    // drawn.
    workflow = -1;
    drawScreen(0, &hero, 0);
    EXPECT_EQ(0, brightness(screen, 0, 192, 320, 48)) << "no overlay and no status row";
}

// skipFrame is cleared before the checks so that a failed assertion cannot leave it set for later
// tests.
TEST_F(Draw, SkippedFrameDrawsNothing) {
    fillRect(screen, 0, 0, 320, 240, RED);
    skipFrame = 1;
    drawScreen(500, &hero, 0);
    skipFrame = 0;
    EXPECT_TRUE(pixelAt(screen, 0, 0) == rgbOf(RED));
    EXPECT_TRUE(pixelAt(screen, 319, 239) == rgbOf(RED));
}

}  // namespace
