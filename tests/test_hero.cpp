// The hero's frame driven frame by frame on small hand-drawn levels: walking, jumping,
// pushing, lifts, falling out, the scroll window and a walk from the start to the open door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "world/anims.h"
#include "world/hero.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/state.h"
#include "world/tiles.h"
#include "world_fixture.h"

namespace {

// Bit flags for one frame's keys; combine them with | and frame() splits them into walk's four
// separate arguments.
enum { K_LEFT = 1, K_RIGHT = 2, K_JUMP = 4, K_CRAWL = 8 };

// one character per tile in the drawings below
struct Glyph {
    char c;
    int code;
};
// Maps each drawing character to the tile code it puts in the grid; a character missing here fails
// the test through codeOf and leaves an empty cell.
const Glyph LEGEND[] = {
    {'.', 0},   {'#', 21},  {'P', 25},  {'*', 41},  {'f', 42},  {'L', 26},  {'^', 87},
    {'M', 140}, {'G', 88},  {'C', 17},  {'B', 40},  {'S', 20},  {'~', 22},  {'T', 86},
    {'a', 38},  {'b', 58},  {'c', 39},  {'d', 59},  {'$', 137}, {'g', 241},
};

// A linear search of LEGEND; an unknown character records a non-fatal failure and returns 0, so
// the rest of the level is still drawn.
int codeOf(char c) {
    for (const Glyph &g : LEGEND)
        if (g.c == c) return g.code;
    ADD_FAILURE() << "no tile for '" << c << "'";
    return 0;
}

// Twelve rows drawn top to bottom, all of the same width. The closed door's top-left tile 'a'
// sets door, and every star counts.
void drawLevel(const std::vector<std::string> &rows) {
    // ASSERT_EQ inside a void helper returns only from drawLevel, not from the test, so a bad
    // drawing leaves the grid half built while the calling test goes on.
    ASSERT_EQ(rows.size(), 12u);
    // The width comes from the first row, and every other row must match it.
    int columns = static_cast<int>(rows[0].size());
    makeGrid(columns);
    // The count restarts here, so a case loop that redraws the level does not add up stars from
    // earlier cases.
    stars = 0;
    for (int r = 0; r < 12; r++) {
        ASSERT_EQ(static_cast<int>(rows[r].size()), columns) << "row " << r;
        for (int c = 0; c < columns; c++) {
            int code = codeOf(rows[r][c]);
            putTile(c, r, code);
            if (code == TILE_STAR) stars++;
            // door holds the column-major cell index with 12 cells per column: the 'a' at column
            // 20, row 9 of the last test gives 20 * 12 + 9 = 249.
            if (code == TILE_DOOR_CLOSED_TL) door = c * 12 + r;
        }
    }
    // stars0 keeps the level's starting star count beside the running one.
    stars0 = stars;
}

// a flat floor of `columns` with the row just above it given
void drawFloor(const std::string &row10) {
    // Ten rows of air, then the given row 10, then a solid row 11. A hero placed at y 160 (row 10)
    // therefore stands on the floor's top at y 176.
    std::string air(row10.size(), '.');
    std::vector<std::string> rows(10, air);
    rows.push_back(row10);
    rows.push_back(std::string(row10.size(), '#'));
    drawLevel(rows);
}

// The world lives in globals shared by every test, so SetUp puts back each one these tests read or
// assert on.
class Hero : public ::testing::Test {
  protected:
    // Value-initialised, then positioned by place() in each test.
    Figure hero{};

    void SetUp() override {
        step = 0;
        lives = 3;
        score = 0;
        // Both start at ENERGY_NORMAL, so the fruit test can count its offsets down from the
        // maximum.
        energy_max = timeLeft = ENERGY_NORMAL;
        pushForce = 0;
        last_left = last_right = 0;
        checkpoint = 0;
        startf = 0;
        // A start point away from every test's checkpoint, so taking one visibly changes startx.
        startx = 16;
        starty = 100;
        pcount = 0;
        messageString[0] = 0;
        // Monsters and animations left from an earlier test would otherwise act during this one's
        // frames.
        killMonsters();
        clearAnims();
    }

    // vy 7 is the value the jump test finds after landing, so the default places him at rest;
    // other values start him mid-air or falling.
    void place(int x, int y, int vy = 7) {
        placeFigure(&hero, x, y);
        hero.vy = vy;
        // -1 means he rides no lift; the lift tests expect it back once he is set down.
        hero.platform = -1;
        hero.gateX = hero.gateY = 0;
    }

    // one frame of the world in the play loop's order
    void frame(int keys) {
        // Animations, monsters and lifts move before the hero, so walk sees this frame's lift
        // height; the lift tests check he rides at platforms[0].y - 16 every frame.
        updateAnims(&hero);
        updateMonsters(&hero);
        updatePlatforms(&hero);
        walk(&hero, keys & K_LEFT ? 1 : 0, keys & K_RIGHT ? 1 : 0, keys & K_JUMP ? 1 : 0,
             keys & K_CRAWL ? 1 : 0, step);
    }
};

// the first active animation of a kind, null when none runs
const AnimSlot *findAnim(int kind) {
    // Scans every slot of aos and returns the first active one of the kind.
    for (const AnimSlot &a : aos)
        if (a.active && a.kind == kind) return &a;
    return nullptr;
}

// Occupies every animation slot so that any spawn finds none free; x and y of -100 keep them off
// the grid.
void fillAnimSlots() {
    for (AnimSlot &a : aos) {
        a.active = 1;
        // Marks this slot active with kind 21.
        a.kind = 21;  // a kind whose update does nothing, far from every test's cells
        a.x = a.y = -100;
    }
}

TEST_F(Hero, JumpRisesFiftyPixelsAndLandsAfterFortyThreeFrames) {
    drawFloor(std::string(20, '.'));
    place(32, 160);
    // Per-frame changes of y: the rises sum to 2*5 + 4*4 + 4*3 + 4*2 + 4*1 = 50, seven frames hang
    // at 0, and the falls sum to 50, so 43 frames land him back on 160.
    const std::vector<int> expected = {-5, -5, -4, -4, -4, -4, -3, -3, -3, -3, -2, -2, -2, -2, -1,
                                       -1, -1, -1, 0,  0,  0,  0,  0,  0,  0,  1,  1,  1,  1,  2,
                                       2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  5,  5};
    std::vector<int> moved;
    for (int f = 0; f < 43; f++) {
        int before = hero.y;
        // Jump is pressed on the first frame only; the arc then runs on its own.
        frame(f == 0 ? K_JUMP : 0);
        moved.push_back(hero.y - before);
    }
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(hero.y, 160);
    EXPECT_EQ(hero.vy, 7);
    // One more frame proves he stands rather than continuing to fall.
    frame(0);
    EXPECT_EQ(hero.y, 160);
}

TEST_F(Hero, StompBounceLiftsFourPixelsOrBecomesAJump) {
    struct Case {
        int keys;
        int rise;
    };
    for (const Case &c : {Case{0, 4}, Case{K_JUMP, 50}}) {
        SCOPED_TRACE(c.rise);
        drawFloor(std::string(20, '.'));
        // Starts in the air at y 100 with vy 12; the bounce flag gives either a 4-pixel hop or,
        // with jump pressed, the full 50-pixel rise, and either way he ends on the floor at 160.
        place(32, 100, 12);
        hero.bounce = 1;
        int top = hero.y;
        for (int f = 0; f < 80; f++) {
            frame(f == 0 ? c.keys : 0);
            top = std::min(top, hero.y);
        }
        EXPECT_EQ(100 - top, c.rise);
        EXPECT_EQ(hero.bounce, 0);
        EXPECT_EQ(hero.y, 160);
    }
}

TEST_F(Hero, HeldJumpDoesNotJumpAgainUntilReleased) {
    drawFloor(std::string(20, '.'));
    place(32, 160);
    // Jump stays held through the whole arc and the landing.
    for (int f = 0; f < 43; f++) frame(K_JUMP);
    EXPECT_EQ(hero.y, 160);
    for (int f = 0; f < 30; f++) {
        frame(K_JUMP);
        ASSERT_EQ(hero.y, 160) << "frame " << f;
    }
    EXPECT_EQ(hero.jumpLatch, 1);
    frame(0);
    EXPECT_EQ(hero.jumpLatch, 0);
    // A fresh press after release starts a new arc, whose first frame rises 5 pixels (160 to 155)
    // as in the jump table.
    frame(K_JUMP);
    EXPECT_EQ(hero.y, 155);
}

// After keys are released, walking finishes on a multiple of 8 at 2 pixels per frame: 33 goes 34,
// 36, 38, 40. Crawling moves 1 pixel per frame, and a single tap from 48 still runs on to 56.
TEST_F(Hero, StepMotionsEndOnMultiplesOfEight) {
    struct Case {
        const char *name;
        int x;
        int lastRight;
        int lastLeft;
        std::vector<int> keys;
        std::vector<int> xs;
    };
    const int RC = K_RIGHT | K_CRAWL, C = K_CRAWL;
    const Case cases[] = {
        {"right released at 33", 33, 1, 0, {0, 0, 0, 0, 0, 0}, {34, 36, 38, 40, 40, 40}},
        {"left released at 45", 45, 0, 1, {0, 0, 0, 0}, {44, 42, 40, 40}},
        // crawling right for three frames, then only crawling
        {"crawling", 32, 0, 0, {RC, RC, RC, C, C, C, C, C, C}, {33, 34, 35, 36, 37, 38, 39, 40, 40}},
        {"a tap walks a whole step", 48, 0, 0, {K_RIGHT, 0, 0, 0, 0}, {50, 52, 54, 56, 56}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drawFloor(std::string(20, '.'));
        place(c.x, 160);
        // last_right and last_left tell walk which way the unfinished step continues when no key
        // is held.
        last_right = c.lastRight;
        last_left = c.lastLeft;
        std::vector<int> xs;
        for (int k : c.keys) {
            frame(k);
            xs.push_back(hero.x);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(Hero, AtTheLeftScreenEdgeHeWalksInPlace) {
    drawFloor(std::string(60, '.'));
    // With the scroll at 64 and the hero at x 64, he stands at the screen's left edge. Left keeps
    // x and step unchanged but cycles pictures 5 to 8 with timer at 0.
    step = 64;
    place(64, 160);
    std::vector<int> pictures;
    for (int f = 0; f < 12; f++) {
        frame(K_LEFT);
        ASSERT_EQ(hero.x, 64);
        EXPECT_EQ(hero.timer, 0);
        pictures.push_back(hero.sprite);
    }
    EXPECT_EQ(step, 64);
    EXPECT_EQ(pictures, (std::vector<int>{5, 5, 8, 8, 8, 7, 7, 7, 6, 6, 6, 5}));
}

TEST_F(Hero, AgainstAWallHeShowsTheStandingPictureAndLaterTheIdleOne) {
    struct Case {
        int keys;
        int wallX;
        int picture;
    };
    for (const Case &c : {Case{K_RIGHT, 64, 65}, Case{K_LEFT, 16, 68}}) {
        SCOPED_TRACE(c.picture);
        // Walls in columns 0 and 5. From x 40 he stops at 64 going right (column 5 starts at 80)
        // and at 16 going left (column 0 ends there).
        drawFloor("#....#..............");
        place(40, 160);
        for (int f = 0; f < 30; f++) frame(c.keys);
        EXPECT_EQ(hero.x, c.wallX);
        EXPECT_EQ(hero.sprite, c.picture);
        while (hero.timer < 500) frame(c.keys);
        // The standing picture lasts until timer reaches 500; the frame after that shows the idle
        // picture and resets walkCount.
        EXPECT_EQ(hero.sprite, c.picture);
        frame(c.keys);
        EXPECT_EQ(hero.sprite, TILE_HERO_IDLE);
        EXPECT_EQ(hero.walkCount, 0);
    }
}

TEST_F(Hero, APushBlockMovesOnTheFourthFrameOfPushing) {
    struct Case {
        const char *name;
        const char *row;
        int x;
        std::vector<int> keys;
        int slideFrame;  // frame whose step starts the slide, -1 never
        // The animation kind whose first appearance marks the slide.
        int kind;
    };
    const std::vector<int> hold4 = {K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT};
    // With the block in column 3 (x 48), a hero at x 32 touches it. The slide starts on frame
    // index 3, the fourth push. A released frame restarts the count, so pushes on 4 to 7 start it
    // at 7. A wall behind the block, or a start at x 34, never starts it.
    const Case cases[] = {
        {"pushing right", "...P......", 32, hold4, 3, ANIM_PUSH_RIGHT},
        {"pushing left", ".P........", 32, {K_LEFT, K_LEFT, K_LEFT, K_LEFT}, 3, ANIM_PUSH_LEFT},
        {"a pause restarts the count",
         "...P......",
         32,
         {K_RIGHT, K_RIGHT, K_RIGHT, 0, K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT},
         7,
         ANIM_PUSH_RIGHT},
        {"no room beyond", "...P#.....", 32, {K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT},
         -1, ANIM_PUSH_RIGHT},
        {"not aligned", "...P......", 34, hold4, -1, ANIM_PUSH_RIGHT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drawFloor(c.row);
        place(c.x, 160);
        int started = -1;
        for (size_t f = 0; f < c.keys.size(); f++) {
            frame(c.keys[f]);
            // Records the first frame index at which the slide animation runs.
            if (started < 0 && findAnim(c.kind)) started = static_cast<int>(f);
        }
        EXPECT_EQ(started, c.slideFrame);
    }
}

TEST_F(Hero, AboveTheFieldHeTouchesNothing) {
    // Row 0 holds a spike in column 2 and a star in column 3, both under a hero at x 40 (columns 2
    // and 3).
    drawLevel({"..^*......", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "..........", "..........",
               "..........", "##########"});
    // At y -8 his lower half overlaps row 0, yet nothing there touches him: the spike does not
    // kill, the star stays, and vy 0 keeps him at -8 for this frame.
    place(40, -8, 0);
    frame(0);
    EXPECT_EQ(hero.y, -8);
    EXPECT_TRUE(hero.alive);
    EXPECT_FALSE(hero.dying);
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(cellData(3, 0), TILE_STAR);
    EXPECT_EQ(findAnim(ANIM_PICKUP), nullptr);
    // in the field the same points would kill him and eat the star
    place(40, 0, 0);
    frame(0);
    EXPECT_TRUE(hero.dying);
    EXPECT_EQ(stars, 0);
}

TEST_F(Hero, AboveTheFieldRowZeroStillBlocksHim) {
    struct Case {
        const char *name;
        const char *row0;
        int keys;
        int x;
        int y;
    };
    // A solid cell in row 0 blocks a hero above the field as if its column rose further: walking
    // right from 32 stops against column 3, moves him to 34 beside an empty row 0, and a column
    // under his feet gives the asserted height.
    const Case cases[] = {
        {"walls of row 0 reach upwards", "...#......", K_RIGHT, 32, -40},
        {"free beside an empty row 0", "..........", K_RIGHT, 34, -40},
        {"stands on a column of row 0", "..#.......", 0, 32, -48},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows(11, "..........");
        rows[0] = c.row0;
        rows.push_back("##########");
        drawLevel(rows);
        place(32, -40, 0);
        frame(c.keys);
        EXPECT_EQ(hero.x, c.x);
        EXPECT_EQ(hero.y, c.y);
    }
}

TEST_F(Hero, FallingBelowTwoHundredFiftyEndsTheLife) {
    struct Case {
        int y;
        int alive;
    };
    // With vy 8 one frame drops him 2 pixels. Ending at y 250 he lives; ending at 251 the life
    // ends at once, without the dying state, setting timer 180 and the message.
    for (const Case &c : {Case{248, 1}, Case{249, 0}}) {
        SCOPED_TRACE(c.y);
        drawFloor(std::string(10, '.'));
        place(32, c.y, 8);
        frame(0);
        EXPECT_EQ(hero.y, c.y + 2);
        EXPECT_EQ(hero.alive, c.alive);
        EXPECT_EQ(hero.dying, 0);
        if (!c.alive) {
            EXPECT_EQ(hero.timer, 180);
            EXPECT_STREQ(messageString, "GONE FOR GOOD");
        }
    }
}

TEST_F(Hero, ALiftCarriesHimUpIntoACeiling) {
    drawLevel({"..........", "..........", "..#.......", "..........", "..........",
               "..........", "..........", "..........", "..........", "..........",
               "..........", "##########"});
    pcount = 1;
    // A lift at y 96 moving up, with a wall in row 2 whose bottom is y 48. The lift stops at 64,
    // where his head meets that wall, and he is squeezed.
    platforms[0] = Platform{32, 96, -1};
    place(32, 80);
    for (int f = 0; f < 40; f++) {
        frame(0);
        if (hero.dying) break;
        ASSERT_EQ(hero.y, platforms[0].y - 16) << "frame " << f;
    }
    EXPECT_TRUE(hero.dying);
    EXPECT_EQ(platforms[0].y, 64);
    EXPECT_EQ(hero.deathAnim, ANIM_DEATH_CRUSHED);
    EXPECT_STREQ(messageString, "SQUEEZED");
}

TEST_F(Hero, ALiftSetsHimDownOnGroundUnderHisFeet) {
    drawLevel({"..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "..........", "...#......",
               "...#......", "##########"});
    pcount = 1;
    // A lift moving down past a wall column at x 48 in rows 9 and 10. His x of 40 overlaps it, so
    // at lift height 144 he is left standing on the column's top at y 128.
    platforms[0] = Platform{32, 96, 1};
    place(40, 80);
    int f = 0;
    for (; f < 60; f++) {
        frame(0);
        if (hero.platform < 0) break;
        ASSERT_EQ(hero.y, platforms[0].y - 16);
    }
    EXPECT_EQ(platforms[0].y, 144);
    EXPECT_EQ(hero.y, 128);
    EXPECT_EQ(hero.platform, -1);
    EXPECT_FALSE(hero.dying);
}

TEST_F(Hero, SpikesKillWhenAProbeOverlapsByThreePixels) {
    struct Case {
        int x;
        int dies;
    };
    // Spikes cover x 48 to 63 and he is 16 wide. At x 61 he overlaps 61 to 63, three pixels, and
    // dies; at 62 only two. From the left, 35 overlaps 48 to 50 and dies, 34 does not.
    for (const Case &c : {Case{61, 1}, Case{62, 0}, Case{35, 1}, Case{34, 0}}) {
        SCOPED_TRACE(c.x);
        drawFloor("...^......");
        place(c.x, 160);
        frame(0);
        EXPECT_EQ(hero.x, c.x - c.dies);  // a dying hero drifts left from the first frame
        EXPECT_EQ(hero.dying, c.dies);
        if (c.dies) {
            EXPECT_STREQ(messageString, "SPIKED TO DEATH");
            EXPECT_EQ(hero.deathAnim, ANIM_DEATH_SLASH);
        }
    }
}

TEST_F(Hero, TheFirstLethalProbeDecidesBetweenMineAndSpikes) {
    // probes: top-left (col 2, row 9), top-right (3, 9), bottom-right (3, 10), bottom-left (2, 10)
    struct Case {
        const char *row9;
        const char *row10;
        const char *message;
    };
    // Each case puts one hazard on an earlier probe than the other. The spike on top-left beats
    // the mine on top-right, the mine on top-right beats the spike on bottom-left, and the spike
    // on bottom-right beats the mine on bottom-left.
    const Case cases[] = {
        {"..^M......", "..........", "SPIKED TO DEATH"},
        {"...M......", "..^.......", "DETONATED"},
        {"..........", "..M^......", "SPIKED TO DEATH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> rows(9, "..........");
        rows.push_back(c.row9);
        rows.push_back(c.row10);
        rows.push_back("##########");
        drawLevel(rows);
        // At x 40, y 152 his four probes fall in columns 2 and 3, rows 9 and 10, as listed above.
        place(40, 152, 0);
        frame(0);
        ASSERT_TRUE(hero.dying);
        EXPECT_STREQ(messageString, c.message);
        bool mine = std::strcmp(c.message, "DETONATED") == 0;
        EXPECT_EQ(findAnim(ANIM_EXPLOSION) != nullptr, mine);
        EXPECT_EQ(hero.deathAnim, mine ? 0 : ANIM_DEATH_SLASH);
        // thrown up at -16, and this frame's dying motion has already begun
        if (mine) {
            EXPECT_EQ(hero.vy, -15);
        }
    }
}

TEST_F(Hero, AGateClosesBehindHim) {
    struct Case {
        const char *row;
        int inGate;  // after the frame that closes the first gate
        int gateX;
    };
    // A gate in column 4 (x 64 to 79) starts closing only once he reaches x 80, clear of it. With
    // a second gate in column 5, x 80 puts him inside that one, so inGate is 1 and gateX 80.
    for (const Case &c : {Case{"....G.......", 0, 64}, Case{"....GG......", 1, 80}}) {
        SCOPED_TRACE(c.row);
        drawFloor(c.row);
        place(32, 160);
        while (hero.x < 80) {
            ASSERT_EQ(findAnim(ANIM_GATE), nullptr) << "x " << hero.x;
            frame(K_RIGHT);
        }
        const AnimSlot *closing = findAnim(ANIM_GATE);
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->x, 4);
        EXPECT_EQ(closing->y, 10);
        EXPECT_EQ(hero.inGate, c.inGate);
        EXPECT_EQ(hero.gateX, c.gateX);
    }
    // once closed, the gate is a wall
    drawFloor("....G.......");
    place(32, 160);
    for (int f = 0; f < 40; f++) frame(K_RIGHT);
    EXPECT_EQ(cellData(4, 10), TILE_GATE_CLOSED);
    for (int f = 0; f < 40; f++) frame(K_LEFT);
    // The closed gate's right edge is x 80, so walking back left stops there.
    EXPECT_EQ(hero.x, 80);
}

TEST_F(Hero, FruitFillsTheEnergyUpToItsMaximum) {
    struct Case {
        int below;  // timeLeft below energy_max
        int gain;
    };
    // Each fruit tile adds 30 energy, capped at energy_max: 31 below gains 30, 30 below gains 30,
    // 10 below gains only 10. The trace value packs both, e.g. 4231.
    for (int fruit : {42, 231, 232, 233})
        for (const Case &c : {Case{31, 30}, Case{30, 30}, Case{10, 10}}) {
            SCOPED_TRACE(fruit * 100 + c.below);
            drawFloor("..........");
            putTile(2, 10, fruit);
            score = 5;
            timeLeft = energy_max - c.below;
            place(32, 160);
            frame(0);
            EXPECT_EQ(timeLeft, energy_max - c.below + c.gain);
            EXPECT_EQ(score, 6);
            // The tile is cleared a frame later, and energy does not rise again, so the fruit
            // counts once.
            frame(0);
            EXPECT_EQ(cellData(2, 10), 0);
            EXPECT_EQ(timeLeft, energy_max - c.below + c.gain);
        }
}

TEST_F(Hero, AnExtraLifeStopsAtNinetyNine) {
    struct Case {
        int before;
        int after;
    };
    // Lives stop at 99, and the tile is still taken at 99.
    for (const Case &c : {Case{98, 99}, Case{99, 99}}) {
        SCOPED_TRACE(c.before);
        drawFloor("..L.......");
        lives = c.before;
        place(32, 160);
        frame(0);
        EXPECT_EQ(lives, c.after);
        frame(0);
        EXPECT_EQ(cellData(2, 10), 0);
        EXPECT_EQ(lives, c.after);
    }
}

// stars starts at 5 and the single star brings it to 4; score 2 counts the star and the fruit,
// both eaten even though no animation slot is free.
TEST_F(Hero, StarsAndFruitAreEatenOnceEvenWithoutAFreeAnimationSlot) {
    drawFloor("..*fL.....");
    stars = 5;
    fillAnimSlots();
    place(32, 160);
    for (int f = 0; f < 20; f++) frame(K_RIGHT);
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(score, 2);
    EXPECT_EQ(cellData(2, 10), 0);
    EXPECT_EQ(cellData(3, 10), 0);
    // an extra life is given only with its animation, which takes the tile away
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(cellData(4, 10), TILE_EXTRA_LIFE);
}

TEST_F(Hero, AHiddenTrapSnapsUnderHisFeet) {
    drawFloor("....T.....");
    place(32, 160);
    int f = 0;
    for (; f < 30 && !hero.dying; f++) frame(K_RIGHT);
    EXPECT_TRUE(hero.dying);
    EXPECT_STREQ(messageString, "SPIKED TO DEATH");
    EXPECT_EQ(cellData(4, 10), TILE_SPIKES);
    // Walking 2 pixels a frame from 32, he reaches x 56 after 12 frames, putting his centre on x
    // 64, column 4's left edge, so the trap springs; the 13th frame kills him.
    EXPECT_EQ(f, 13);  // sprung as his centre reached the cell, deadly on the next frame
}

TEST_F(Hero, OnlyTheFirstCheckpointOfALifeCounts) {
    drawFloor("....C...C.......");
    place(32, 160);
    for (int f = 0; f < 60; f++) frame(K_RIGHT);
    EXPECT_EQ(startx, 64);
    EXPECT_EQ(starty, 160);
    EXPECT_EQ(startf, 1);
    EXPECT_EQ(checkpoint, 1);
    EXPECT_EQ(cellData(4, 10), TILE_CHECKPOINT_TAKEN);
    // The second checkpoint stays untaken because this life already has one.
    EXPECT_EQ(cellData(8, 10), TILE_CHECKPOINT);
}

TEST_F(Hero, ACheckpointWaitsForAFreeSlotForItsFlag) {
    drawFloor("..C.......");
    fillAnimSlots();
    place(32, 160);
    // walk is called directly so updateAnims never runs on the filled slots; the start point moves
    // at once but checkpoint waits for a slot.
    walk(&hero, 0, 0, 0, 0, step);
    EXPECT_EQ(startx, 32);
    EXPECT_EQ(startf, 1);
    EXPECT_EQ(checkpoint, 0);
    // Freeing one slot lets the next call place the flag there.
    aos[5].active = 0;
    walk(&hero, 0, 0, 0, 0, step);
    EXPECT_EQ(checkpoint, 1);
    EXPECT_EQ(aos[5].kind, ANIM_CHECKPOINT);
}

TEST_F(Hero, BlocksHitFromBelow) {
    struct Case {
        char block;
        int kind;
        int points;
        int afterwards;
    };
    for (const Case &c : {Case{'B', ANIM_BREAK, 1, 0}, Case{'S', ANIM_SHINE, 0, TILE_SHINE}}) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> rows(12, "..........");
        // The block sits in column 2, row 7, with its bottom at y 128.
        rows[7][2] = c.block;
        rows[11] = "##########";
        drawLevel(rows);
        score = 0;
        place(32, 160);
        frame(K_JUMP);
        int f = 1;
        while (!findAnim(c.kind) && f++ < 40) frame(0);
        ASSERT_NE(findAnim(c.kind), nullptr);
        // The first eight rises of the jump total 32 pixels, taking him from 160 to 128, just
        // under the block, so the hit shows on the ninth frame.
        EXPECT_EQ(f, 9);
        EXPECT_EQ(hero.y, 128);  // pushed down out of the ceiling, falling at once
        EXPECT_EQ(hero.vy, 7);
        EXPECT_EQ(score, c.points);
        for (int k = 0; k < 60; k++) frame(0);
        // A breaking block scores 1 and leaves an empty cell; a shining block scores nothing and
        // stays as TILE_SHINE.
        EXPECT_EQ(cellData(2, 7), c.afterwards);
        EXPECT_EQ(hero.y, 160);
    }
}

TEST_F(Hero, CrumblingFloorGivesWayUnderHim) {
    std::vector<std::string> rows(11, "..........");
    // A crumbling floor cell in column 2, right under a hero at x 32.
    rows.push_back("##~#######");
    drawLevel(rows);
    place(32, 160);
    frame(0);
    const AnimSlot *crumble = findAnim(ANIM_CRUMBLE);
    ASSERT_NE(crumble, nullptr);
    EXPECT_EQ(crumble->x, 2);
    EXPECT_EQ(crumble->y, 11);
    for (int f = 0; f < 120 && hero.alive; f++) frame(0);
    EXPECT_FALSE(hero.alive);
    EXPECT_STREQ(messageString, "GONE FOR GOOD");
}

TEST_F(Hero, CrumblingFloorBesideTheCentreGivesWayOnlyOverAGap) {
    struct Case {
        const char *floor;
        int crumbles;
    };
    // At x 40 he spans columns 2 and 3. The crumbling cell in column 2 gives way only when column
    // 3 beside it is a gap.
    for (const Case &c : {Case{"##~.######", 1}, Case{"##~#######", 0}}) {
        SCOPED_TRACE(c.floor);
        std::vector<std::string> rows(11, "..........");
        rows.push_back(c.floor);
        drawLevel(rows);
        place(40, 160);
        walk(&hero, 0, 0, 0, 0, step);
        EXPECT_EQ(findAnim(ANIM_CRUMBLE) != nullptr, c.crumbles == 1);
    }
}

TEST_F(Hero, TheScreenFollowsHimAtTwoHundredAndTwoHundredThirty) {
    struct Case {
        int ahead;  // hero x - step
        int scrolled;
    };
    // ahead is x - step. Up to 200 nothing scrolls, 201 to 230 scroll 1 pixel, and beyond 230
    // scroll 2.
    for (const Case &c : {Case{200, 0}, Case{201, 1}, Case{230, 1}, Case{231, 2}}) {
        SCOPED_TRACE(c.ahead);
        drawFloor(std::string(100, '.'));
        step = 100;
        place(100 + c.ahead, 160);
        frame(0);
        EXPECT_EQ(step, 100 + c.scrolled);
    }
}

TEST_F(Hero, TheScreenStopsAtTheRightEndWhileColumnsComeToLife) {
    drawFloor(std::string(40, '.'));
    putTile(30, 3, TILE_SPIKES);  // a hidden trap that the scan of column 30 arms
    place(16, 160);
    bool armed = false;
    for (int f = 0; f < 400; f++) {
        int before = step;
        frame(K_RIGHT);
        // Checks only the frame on which column 30's trap first becomes armed.
        if (armed || cellData(30, 3) != TILE_TRAP_ARMED) continue;
        armed = true;
        // Column 30 (x 480) is scanned on the frame where step + 336 first reaches it.
        EXPECT_LT(before + 336, 30 * 16);
        EXPECT_GE(step + 336, 30 * 16);
    }
    EXPECT_TRUE(armed);
    // For 40 columns the scroll stops at 640 - 321 = 319, and he stops in the last column at x
    // 624.
    EXPECT_EQ(step, 40 * 16 - 321);
    EXPECT_EQ(hero.x, 40 * 16 - 16);
}

TEST_F(Hero, HeWalksThroughALevelToItsOpenDoor) {
    drawLevel({
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "..........................",
        "....................ac....",
        ".....*...#.....*.*..bd....",
        "##########################",
    });
    ASSERT_EQ(stars, 3);
    place(16, 160);
    int f = 0;
    for (; f < 2000 && !haveMadeit(&hero); f++) {
        // jump when standing in front of a wall
        int jumpNow = hero.vy == 7 && isSolidPos(hero.x + 24, hero.y + 8);
        frame(K_RIGHT | (jumpNow ? K_JUMP : 0));
        ASSERT_TRUE(hero.alive);
        ASSERT_FALSE(hero.dying);
    }
    EXPECT_TRUE(haveMadeit(&hero));
    // Eating all three stars is what opens the door, so its cells become the open tiles.
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(score, 3);
    EXPECT_EQ(cellData(20, 9), TILE_DOOR_OPEN_TL);
    EXPECT_EQ(cellData(21, 10), TILE_DOOR_OPEN_BR);
    // He ends in the door's right column, 21 * 16 = 336, and the level has scrolled on the way.
    EXPECT_EQ(hero.x, 21 * 16);
    EXPECT_GT(step, 50);
}

}  // namespace
