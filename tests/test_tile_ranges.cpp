// Every tile code against the ranges of its kind: solid, lethal, push block, water and the
// pickups, so that the first and last code of each range and the codes just outside it are
// all checked, through the type table and through the queries the movement rules ask.
#include <gtest/gtest.h>

#include <vector>

#include "sound/sfx.h"
#include "world/interact.h"
#include "world/tiles.h"
#include "world_fixture.h"

namespace {

struct Range {
    int first, last;
};

const Range SOLID[] = {{20, 23},   {40, 40},   {43, 44},   {63, 64},   {66, 66},
                       {69, 69},   {73, 80},   {100, 100}, {120, 120}, {130, 134},
                       {150, 154}, {169, 172}, {180, 181}, {234, 240}};
const Range LETHAL[] = {{87, 87}, {105, 105}, {140, 140}};
const Range PUSH[] = {{25, 25}};
const Range WATER[] = {{85, 85}, {145, 146}, {160, 166}};

template <size_t N>
bool inRanges(const Range (&ranges)[N], int code) {
    for (const Range &r : ranges)
        if (code >= r.first && code <= r.last) return true;
    return false;
}

int typeOf(int code) {
    if (inRanges(SOLID, code)) return BLOCK_SOLID;
    if (inRanges(LETHAL, code)) return BLOCK_LETHAL;
    if (inRanges(PUSH, code)) return BLOCK_PUSH;
    return BLOCK_PASSABLE;
}

// one cell of interest at column 1, row 5 (pixels 16..31, 80..95) of a three-column grid
class TileRanges : public ::testing::Test {
protected:
    void SetUp() override { makeGrid(3); }
    void TearDown() override { freeLevel(); }
    void place(int code) { putTile(1, 5, code); }
};

TEST_F(TileRanges, EveryCodeHasTheTypeOfItsRange) {
    for (int code = 0; code < TILE_CODES; code++) {
        SCOPED_TRACE(code);
        int type = typeOf(code);
        EXPECT_EQ(block_type[code], type);
        place(code);
        bool solid = type == BLOCK_SOLID || type == BLOCK_PUSH;
        // both corners of the cell: the whole cell answers alike
        EXPECT_EQ(!!isSolidPos(16, 80), solid);
        EXPECT_EQ(!!isSolidPos(31, 95), solid);
        EXPECT_EQ(!!isSolidBlock(code), type == BLOCK_SOLID);
        EXPECT_EQ(!!isPushPos(16, 80), type == BLOCK_PUSH);
        EXPECT_EQ(isLeathalPos(31, 95), type == BLOCK_LETHAL ? code : 0);
    }
}

TEST_F(TileRanges, WaterIsTheWaterCodesAndNothingElse) {
    for (int code = 0; code < TILE_CODES; code++) {
        SCOPED_TRACE(code);
        place(code);
        Figure hero = heroAt(16, 80, 0);  // his centre on the cell
        EXPECT_EQ(!!isWet(&hero), inRanges(WATER, code));
    }
}

std::vector<int> heard;
void hear(int kind, int index) {
    if (kind == HEARD_EFFECT) heard.push_back(index);
}

struct PickupCase {
    int code;
    int sound;  // what taking it sounds like; -1: it is no pickup
};

TEST_F(TileRanges, PickupsAtTheHerosCentre) {
    static const PickupCase cases[] = {
        {25, -1},       {26, SFX_TADA}, {27, -1},        {40, -1},  {41, SFX_CHEW},
        {42, SFX_CHEW}, {43, -1},       {136, -1},       {137, SFX_CHEW}, {138, -1},
        {230, -1},      {231, SFX_CHEW}, {232, SFX_CHEW}, {233, SFX_CHEW}, {234, -1},
        {240, -1},      {241, SFX_BOO},
    };
    setSoundListener(hear);
    for (const PickupCase &c : cases) {
        SCOPED_TRACE(c.code);
        makeGrid(3);
        place(c.code);
        lives = 3;
        score = 0;
        stars = 5;
        timeLeft = energy_max = 1000;
        heard.clear();
        Figure hero = heroAt(16, 80, 0);
        touchTiles(&hero);
        bool taken = c.sound >= 0;
        EXPECT_EQ(heard, taken ? std::vector<int>{c.sound} : std::vector<int>{});
        bool changed = cellData(1, 5) != c.code || lives != 3 || score != 0 || stars != 5;
        bool animated = false;
        for (const AnimSlot &a : aos) animated = animated || a.active;
        EXPECT_EQ(changed || animated, taken);
    }
    setSoundListener(nullptr);
}

}  // namespace
