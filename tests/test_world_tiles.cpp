// Tile queries at and beyond the edges of the grid.
#include <gtest/gtest.h>

#include "input/input.h"
#include "world/tiles.h"
#include "world_fixture.h"

// two columns: a solid top-left cell, a push block at the bottom left, a mine, spikes,
// water and a negative code
class TilesTest : public ::testing::Test {
protected:
    // Cells go into both grids. The grid spans pixels 0 to 31 across and 0 to 191 down.
    void SetUp() override {
        makeGrid(2);
        putTile(0, 0, 21);
        putTile(0, 11, TILE_PUSH);
        putTile(0, 5, 162);
        putTile(1, 5, TILE_MINE);
        putTile(1, 6, TILE_SPIKES);
        putTile(1, 7, -3);
        putTile(1, 8, TILE_MOVING);
        putTile(1, 11, 145);
    }
    void TearDown() override { freeLevel(); }
};

struct PosCase {
    int x, y;
    int solid, block, lethal, push;
};

TEST_F(TilesTest, PositionQueriesInsideAndOutside) {
    // Pixels map to cells by 16, so (15, 191) is cell (0, 11). Left or right of the grid counts as
    // solid with block 0, and below row 11 nothing counts. Above the grid only solidity is taken
    // from row 0, so x 0 is solid and x 16 is not. isLeathalPos answers with the lethal code
    // itself.
    const PosCase cases[] = {
        // the level ends are walls, but look empty to getBlockAtPos
        {-1, 100, 1, 0, 0, 0},
        {32, 100, 1, 0, 0, 0},
        {-1, 300, 1, 0, 0, 0},
        // below the field nothing holds, whatever row 11 has
        {0, 192, 0, 0, 0, 0},
        {15, 250, 0, 0, 0, 0},
        // above the field row 0 answers for solidity only
        {0, -40, 1, 0, 0, 0},
        {0, -1, 1, 0, 0, 0},
        {16, -40, 0, 0, 0, 0},
        // inside
        {0, 0, 1, 21, 0, 0},
        {15, 15, 1, 21, 0, 0},
        {0, 176, 1, TILE_PUSH, 0, 1},
        {15, 191, 1, TILE_PUSH, 0, 1},
        {16, 80, 0, TILE_MINE, TILE_MINE, 0},
        {31, 111, 0, TILE_SPIKES, TILE_SPIKES, 0},
        {20, 120, 1, -3, 0, 0},
        {20, 136, 1, TILE_MOVING, 0, 0},
        {16, 16, 0, 0, 0, 0},
    };
    for (const PosCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        EXPECT_EQ(!!isSolidPos(c.x, c.y), c.solid);
        EXPECT_EQ(getBlockAtPos(c.x, c.y), c.block);
        EXPECT_EQ(isLeathalPos(c.x, c.y), c.lethal);
        EXPECT_EQ(!!isPushPos(c.x, c.y), c.push);
    }
}

TEST_F(TilesTest, GetBlockAnswersZeroOutsideTheGrid) {
    // Any cell off the grid, on either axis, reads as 0.
    const int outside[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, 12}, {1, 12}, {-5, -5}};
    for (const auto &cell : outside) EXPECT_EQ(getBlock(cell[0], cell[1]), 0);
    EXPECT_EQ(getBlock(1, 5), TILE_MINE);
    EXPECT_EQ(getBlock(0, 11), TILE_PUSH);
}

TEST_F(TilesTest, CodeQueries) {
    // Negative codes, TILE_MOVING and TILE_BREAKABLE count as solid blocks, while the push block
    // does not.
    const struct {
        int code, solidBlock, push;
    } cases[] = {{TILE_PUSH, 0, 1}, {21, 1, 0},         {-1, 1, 0},  {TILE_SPIKES, 0, 0},
                 {TILE_MOVING, 1, 0}, {TILE_GHOST_MARK, 0, 0}, {0, 0, 0}, {TILE_BREAKABLE, 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!!isSolidBlock(c.code), c.solidBlock);
        EXPECT_EQ(!!isPushBlock(c.code), c.push);
    }
}

TEST_F(TilesTest, SetBlockKeepsMovingCodesOutOfTheRememberedGrid) {
    const struct {
        int code, ori;
    } cases[] = {{TILE_PUSH, 7}, {TILE_MOVING, 7}, {TILE_STAR, TILE_STAR}, {0, 0}};
    for (const auto &c : cases) {
        putTile(1, 3, 7);
        // setBlock always writes the live grid. It writes mapOri only for codes other than
        // TILE_PUSH and TILE_MOVING, so those two leave the old code 7 in mapOri.
        setBlock(1, 3, c.code);
        EXPECT_EQ(cellData(1, 3), c.code);
        EXPECT_EQ(cellOri(1, 3), c.ori);
    }
    // outside: nothing is written, nothing breaks
    setBlock(2, 0, 21);
    setBlock(-1, 0, 21);
    setBlock(0, 12, 21);
    setBlock(0, -1, 21);
    // Cells with known codes are checked to be unchanged.
    EXPECT_EQ(cellData(1, 11), 145);
    EXPECT_EQ(cellData(0, 0), 21);
}

TEST_F(TilesTest, WetAtTheHerosCentre) {
    // The cases fit a centre 8 pixels right of and below x, y. (-8, 73) tests pixel (0, 81), cell
    // (0, 5), which is wet; (-9, 72) tests x -1, off the grid, and (16, 184) tests y 192, below
    // it. Cells (0, 5) and (1, 11) count as wet here.
    const struct {
        int x, y, wet;
    } cases[] = {{-8, 72, 1}, {-9, 72, 0}, {8, 176, 1}, {16, 168, 1}, {16, 184, 0},
                 {24, 72, 0}, {0, 64, 0}, {-8, 73, 1}, {-8, 88, 0}};
    for (const auto &c : cases) {
        Figure hero = {};
        hero.x = c.x;
        hero.y = c.y;
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(!!isWet(&hero), c.wet);
    }
}

TEST(TileTables, BlockTypesOfTheSpecialCodes) {
    EXPECT_EQ(block_type[TILE_PUSH], BLOCK_PUSH);
    EXPECT_EQ(block_type[TILE_MINE], BLOCK_LETHAL);
    EXPECT_EQ(block_type[TILE_SPIKES_UP], BLOCK_LETHAL);
    EXPECT_EQ(block_type[TILE_MOVING], BLOCK_SOLID);
    EXPECT_EQ(block_type[TILE_GHOST_MARK], BLOCK_PASSABLE);
    EXPECT_EQ(block_type[TILE_GATE_CLOSED], BLOCK_SOLID);
    EXPECT_EQ(block_type[TILE_GATE], BLOCK_PASSABLE);
    EXPECT_EQ(block_plan[81], 1);
    EXPECT_EQ(block_plan[80], 0);
}

TEST(TileTables, SpaceIsAReleasedStartPauseOrJump) {
    const struct {
        int typed, space;
    } cases[] = {{INPUT_START, 1}, {INPUT_PAUSE, 1}, {INPUT_JUMP, 1}, {INPUT_LEFT, 0},
                 {INPUT_SELECT, 0}, {0, 0}};
    for (const auto &c : cases) {
        // A typed start, pause or jump counts as space, and other keys or none do not;
        // lastKeyTyped is reset afterwards for later tests.
        lastKeyTyped = c.typed;
        EXPECT_EQ(!!isSpace(), c.space);
    }
    lastKeyTyped = 0;
}
