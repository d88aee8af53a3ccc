// Animation slots: tile sequences, push blocks sliding and falling, the restart pass, deaths.
#include <gtest/gtest.h>

#include <vector>

#include "world/anims.h"
#include "world/tiles.h"
#include "world_fixture.h"

class AnimsTest : public ::testing::Test {
protected:
    Figure hero = {};
    void SetUp() override { makeGrid(6); }
    void TearDown() override { freeLevel(); }

    // floor of solid tiles along row 11
    void floorRow() {
        for (int c = 0; c < mapLength; c++) putTile(c, 11, 21);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) updateAnims(&hero);
    }
    int activeSlots() {
        int n = 0;
        for (const AnimSlot &a : aos) n += a.active;
        return n;
    }
};

static std::vector<int> repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (const auto &run : runs) out.insert(out.end(), run.second, run.first);
    return out;
}

TEST_F(AnimsTest, TileSequencesPerUpdate) {
    const struct {
        int kind, startTile;
        std::vector<int> tiles;
    } cases[] = {
        {ANIM_BREAK, TILE_BREAKABLE, repeat({{200, 8}, {201, 8}, {202, 8}, {203, 8}, {0, 9}})},
        {ANIM_CRUMBLE, TILE_CRUMBLE, repeat({{180, 8}, {181, 8}, {182, 8}, {183, 8}, {0, 9}})},
        {ANIM_TRAP, TILE_TRAP_ARMED, repeat({{87, 4}, {105, 3}})},
        {ANIM_SHINE, TILE_SHINE, repeat({{80, 2}, {100, 2}, {120, 2}, {20, 3}})},
        {ANIM_GATE, TILE_GATE, repeat({{89, 4}, {69, 1}})},
        {ANIM_CHECKPOINT, TILE_CHECKPOINT, repeat({{17, 6}, {18, 6}, {19, 4}})},
        {ANIM_PICKUP, TILE_STAR, {0}},
        {ANIM_GHOST, TILE_GHOST_MARK,
         repeat({{125, 4}, {126, 4}, {62, 4}, {61, 4}, {62, 4}, {126, 4}, {125, 4}, {0, 1}})},
        {ANIM_EXPLOSION, TILE_MINE, repeat({{85, 32}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        makeGrid(6);
        putTile(2, 3, c.startTile);
        ASSERT_EQ(startAnim(2 * 16 + 5, 3 * 16 + 9, c.kind), 1);
        EXPECT_EQ(aos[0].x, 2);
        EXPECT_EQ(aos[0].y, 3);
        std::vector<int> seen;
        while (aos[0].active && seen.size() < 100) {
            updateAnimation(&aos[0], &hero);
            seen.push_back(cellData(2, 3));
            EXPECT_EQ(cellOri(2, 3), cellData(2, 3));
        }
        EXPECT_EQ(seen, c.tiles);
    }
}

TEST_F(AnimsTest, TileAnimationsOutsideTheGridCountAndEnd) {
    startAnim(-16, 0, ANIM_BREAK);
    startAnim(6 * 16, 0, ANIM_GHOST);
    startAnim(0, 12 * 16, ANIM_EXPLOSION);
    frames(41);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, SlideOnFirmGroundStays) {
    floorRow();
    putTile(1, 10, TILE_PUSH);
    putTile(2, 10, TILE_STAR);
    ASSERT_EQ(startAnim(16, 160, ANIM_PUSH_RIGHT), 1);
    frames(1);
    EXPECT_EQ(cellData(1, 10), TILE_MOVING);
    EXPECT_EQ(cellData(2, 10), TILE_MOVING);
    EXPECT_EQ(cellOri(2, 10), TILE_STAR);
    frames(2);
    EXPECT_EQ(cellData(2, 10), TILE_MOVING);
    frames(1);
    EXPECT_EQ(cellData(1, 10), 0);
    EXPECT_EQ(cellOri(1, 10), 0);
    EXPECT_EQ(cellData(2, 10), TILE_PUSH);
    EXPECT_EQ(cellOri(2, 10), TILE_STAR);  // put back once the block moves on
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, SlideOntoAGapFallsInTheSameUpdate) {
    putTile(1, 9, TILE_PUSH);
    putTile(1, 10, 21);
    putTile(2, 11, 21);
    ASSERT_EQ(startAnim(16, 144, ANIM_PUSH_RIGHT), 1);
    frames(4);
    // the fall took slot 1 while slot 0 was still running, and the same pass counted it
    EXPECT_FALSE(aos[0].active);
    ASSERT_TRUE(aos[1].active);
    EXPECT_EQ(aos[1].kind, ANIM_BLOCK_FALL);
    EXPECT_EQ(aos[1].count, 1);
    EXPECT_EQ(cellData(2, 9), TILE_MOVING);
    EXPECT_EQ(cellData(2, 10), TILE_MOVING);
    frames(3);
    EXPECT_EQ(cellData(2, 9), 0);
    EXPECT_EQ(cellData(2, 10), TILE_PUSH);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, SlideAlongTheBottomRowStays) {
    putTile(1, 11, TILE_PUSH);
    startAnim(16, 176, ANIM_PUSH_LEFT);
    frames(4);
    EXPECT_EQ(cellData(0, 11), TILE_PUSH);
    EXPECT_EQ(cellData(1, 11), 0);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, ColumnOfPushBlocksFollowsOneBlockPerArrival) {
    floorRow();
    putTile(1, 8, TILE_PUSH);
    putTile(1, 9, TILE_PUSH);
    putTile(1, 10, TILE_PUSH);
    startAnim(16, 160, ANIM_PUSH_RIGHT);
    frames(4);
    // the bottom block arrived; the one above starts down at once
    EXPECT_EQ(cellData(2, 10), TILE_PUSH);
    EXPECT_EQ(cellData(1, 9), TILE_MOVING);
    EXPECT_EQ(cellData(1, 10), TILE_MOVING);
    EXPECT_EQ(cellData(1, 8), TILE_PUSH);
    frames(4);
    EXPECT_EQ(cellData(1, 10), TILE_PUSH);
    EXPECT_EQ(cellData(1, 9), TILE_MOVING);
    EXPECT_EQ(cellData(1, 8), TILE_MOVING);
    frames(4);
    EXPECT_EQ(cellData(1, 8), 0);
    EXPECT_EQ(cellData(1, 9), TILE_PUSH);
    EXPECT_EQ(cellData(1, 10), TILE_PUSH);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, ABlockInTheTopRowFollowsTheBlockSlidingAwayUnderIt) {
    putTile(1, 0, TILE_PUSH);
    putTile(1, 1, TILE_PUSH);
    putTile(1, 2, 21);
    putTile(2, 2, 21);
    startAnim(16, 16, ANIM_PUSH_RIGHT);
    frames(4);
    EXPECT_EQ(cellData(2, 1), TILE_PUSH);
    EXPECT_EQ(cellData(1, 0), TILE_MOVING);
    EXPECT_EQ(cellData(1, 1), TILE_MOVING);
    frames(4);
    EXPECT_EQ(cellData(1, 0), 0);
    EXPECT_EQ(cellData(1, 1), TILE_PUSH);
}

TEST_F(AnimsTest, FallingBlockPassesThroughAStar) {
    putTile(1, 5, TILE_PUSH);
    putTile(1, 6, TILE_STAR);
    putTile(1, 8, 21);
    ASSERT_EQ(startAnim(16, 80, ANIM_BLOCK_FALL), 1);
    EXPECT_EQ(cellOri(1, 6), TILE_STAR);
    EXPECT_EQ(cellData(1, 6), TILE_MOVING);
    frames(4);
    EXPECT_EQ(cellData(1, 5), 0);
    EXPECT_EQ(cellData(1, 6), TILE_MOVING);
    EXPECT_EQ(cellOri(1, 6), TILE_STAR);
    frames(4);
    EXPECT_EQ(cellData(1, 6), TILE_STAR);
    EXPECT_EQ(cellOri(1, 6), TILE_STAR);
    EXPECT_EQ(cellData(1, 7), TILE_PUSH);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, BlockFallingIntoTheBottomRowLeavesTheWorld) {
    putTile(1, 10, TILE_PUSH);
    putTile(1, 11, 85);
    startAnim(16, 160, ANIM_BLOCK_FALL);
    frames(8);
    EXPECT_EQ(cellData(1, 10), 0);
    EXPECT_EQ(cellData(1, 11), 85);
    EXPECT_EQ(cellOri(1, 11), 85);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, FallingBlockLandsOnAMovingBlock) {
    putTile(1, 5, TILE_PUSH);
    putTile(1, 7, TILE_MOVING);
    startAnim(16, 80, ANIM_BLOCK_FALL);
    frames(4);
    EXPECT_EQ(cellData(1, 6), TILE_PUSH);
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, RestartPassComparesArgumentsWithStoredValues) {
    // a tile kind at pixel (32, 48) keeps cell (2, 3)
    ASSERT_EQ(startAnim(32, 48, ANIM_BREAK), 1);
    // the same pixel again does not match the stored cell: a second slot
    EXPECT_EQ(startAnim(32, 48, ANIM_BREAK), 1);
    EXPECT_TRUE(aos[1].active);
    // pixel (2, 3) matches cell (2, 3) of slot 0, which is restarted as the new kind
    aos[0].count = 9;
    EXPECT_EQ(startAnim(2, 3, ANIM_DEATH_DEAD), 0);
    EXPECT_EQ(aos[0].kind, ANIM_DEATH_DEAD);
    EXPECT_EQ(aos[0].count, 0);
    EXPECT_EQ(aos[0].x, 2);
    EXPECT_FALSE(aos[2].active);
    // two deaths at one pixel share a slot
    EXPECT_EQ(startAnim(100, 60, ANIM_DEATH_SLASH), 1);
    EXPECT_EQ(startAnim(100, 60, ANIM_DEATH_EXPLODE), 0);
    EXPECT_EQ(aos[2].kind, ANIM_DEATH_EXPLODE);
    EXPECT_EQ(activeSlots(), 3);
}

TEST_F(AnimsTest, FullPoolStartsNothing) {
    for (int i = 0; i < MAX_ANIMS; i++) ASSERT_EQ(startAnim(1000 + i, 0, ANIM_DEATH_DROWNED2), 1);
    EXPECT_EQ(startAnim(0, 0, ANIM_DEATH_DEAD), 0);
    EXPECT_EQ(claimAnim(0, 0, ANIM_DEATH_DEAD), -1);
    // a push without a slot leaves the block where it is
    putTile(1, 10, TILE_PUSH);
    EXPECT_EQ(startAnim(16, 160, ANIM_PUSH_RIGHT), 0);
    EXPECT_EQ(cellData(1, 10), TILE_PUSH);
    clearAnims();
    EXPECT_EQ(activeSlots(), 0);
}

TEST_F(AnimsTest, DeathEnds) {
    const struct {
        int kind, deathAnim, updates;
        int active, kindAfter, count, heroY, heroAnim;
    } cases[] = {
        {ANIM_DEATH_DEAD, ANIM_DEATH_DEAD, 64, 0, ANIM_DEATH_DEAD, 64, DEATH_END_Y, 0},
        {ANIM_DEATH_SLASH, ANIM_DEATH_SLASH, 63, 1, ANIM_DEATH_SLASH, 63, 50, ANIM_DEATH_SLASH},
        {ANIM_DEATH_EXPLODE, 0, 64, 0, ANIM_DEATH_EXPLODE, 64, 50, 0},
        // crushed always moves the hero away
        {ANIM_DEATH_CRUSHED, 0, 32, 0, ANIM_DEATH_CRUSHED, 32, DEATH_END_Y, 0},
        // suicide loops its last frames
        {ANIM_DEATH_SUICIDE, ANIM_DEATH_SUICIDE, 64, 1, ANIM_DEATH_SUICIDE, 23, DEATH_END_Y, 0},
        {ANIM_DEATH_SUICIDE, ANIM_DEATH_SUICIDE, 64 + 41, 1, ANIM_DEATH_SUICIDE, 23, DEATH_END_Y,
         0},
        // drowning goes on as its second phase, which never ends
        {ANIM_DEATH_DROWNED, ANIM_DEATH_DROWNED, 64, 1, ANIM_DEATH_DROWNED2, 0, DEATH_END_Y, 0},
        {ANIM_DEATH_DROWNED, ANIM_DEATH_DROWNED, 64 + 500, 1, ANIM_DEATH_DROWNED2, 500,
         DEATH_END_Y, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " updates " << c.updates);
        clearAnims();
        hero = Figure{};
        hero.y = 50;
        hero.deathAnim = c.deathAnim;
        startAnim(40, 50, c.kind);
        frames(c.updates);
        EXPECT_EQ(aos[0].active, c.active);
        EXPECT_EQ(aos[0].kind, c.kindAfter);
        EXPECT_EQ(aos[0].count, c.count);
        EXPECT_EQ(hero.y, c.heroY);
        EXPECT_EQ(hero.deathAnim, c.heroAnim);
    }
}
