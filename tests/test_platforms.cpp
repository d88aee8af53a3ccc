// Moving platforms on small hand-made grids: where they turn, whom they carry and whom they squeeze.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "world/anims.h"
#include "world/platforms.h"
#include "world/score.h"
#include "world/state.h"
#include "world/tiles.h"
#include "world_fixture.h"

namespace {

std::vector<int32_t> gridData;
std::vector<int32_t> gridOri;

// A grid of `columns` empty columns; `column` gets the given 12 rows from the top:
// '.' empty, '#' solid ground, '^' spikes, 'P' push block, 'M' a block in motion, '*' star.
void makeGrid(int columns, int column, const char *cells)
{
    mapLength = columns;
    gridData.assign(columns * 12, 0);
    const char *codes = ".#^PM*";
    const int32_t tile[] = {0, 21, 87, 25, 240, 41};
    for (int r = 0; r < 12; r++)
        gridData[column * 12 + r] = tile[std::strchr(codes, cells[r]) - codes];
    gridOri = gridData;
    mapData = gridData.data();
    mapOri = gridOri.data();
}

class Platforms : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearAnims();
        messageString[0] = 0;
        step = 0;
        pcount = 0;
    }
};

// The y values at which the lift reversed during the given number of frames.
std::vector<int> turnsOf(Platform *p, int frames)
{
    std::vector<int> turns;
    Figure hero = farHero();
    for (int f = 0; f < frames; f++) {
        int dy = p->dy;
        updatePlatform(p, &hero);
        if (p->dy != dy)
            turns.push_back(p->y);
    }
    return turns;
}

TEST_F(Platforms, TurnAtFilledCellsAndAtTheFieldEnds)
{
    struct Case {
        const char *name;
        const char *cells;
        int row;
        std::vector<int> turns;
    };
    const Case cases[] = {
        {"open column", "............", 3, {176, 0, 176}},
        {"ground above and below", ".#.......#..", 3, {128, 32, 128, 32}},
        {"spikes below", ".........^..", 3, {128, 0, 128}},
        {"push block above", "P...........", 3, {176, 16, 176}},
        {"moving block below", "......M.....", 3, {80, 0, 80}},
        {"stars are no obstacle", "..*......*..", 3, {176, 0, 176}},
    };
    for (const Case &c : cases) {
        makeGrid(3, 1, c.cells);
        Platform p{16, 16 * c.row, 1};
        std::vector<int> turns = turnsOf(&p, 600);
        turns.resize(std::min(turns.size(), c.turns.size()));
        EXPECT_EQ(turns, c.turns) << c.name;
    }
}

TEST_F(Platforms, OneMadeInRow11LeavesForGood)
{
    makeGrid(3, 1, "...........#");
    Platform p{16, 176, 1};
    EXPECT_TRUE(turnsOf(&p, 400).empty());
    EXPECT_EQ(p.y, 576);
    EXPECT_EQ(p.dy, 1);
}

// Outside the grid nothing is in the way, so only the field's ends turn the lift.
TEST_F(Platforms, OutsideTheLevelOnlyTheFieldEndsTurnIt)
{
    makeGrid(1, 0, "############");
    Platform p{-16, 48, 1};
    std::vector<int> turns = turnsOf(&p, 600);
    turns.resize(3);
    EXPECT_EQ(turns, (std::vector<int>{176, 0, 176}));
}

TEST_F(Platforms, CarryWindow)
{
    struct Case { int dx, dy, vy, on; };
    const Case cases[] = {
        {0, -16, 7, 1},   {-11, -16, 7, 1}, {12, -16, 7, 1}, {-12, -16, 7, 0}, {13, -16, 7, 0},
        {0, -15, 7, 1},   {0, -17, 7, 1},   {0, -14, 7, 0},  {0, -18, 7, 0},
        {0, -13, 12, 1},  {0, -19, 12, 1},  {0, -12, 12, 0}, // s = vy >> 2 = 3
        {0, -16, 0, 0},   {0, -16, -5, 0},  {0, -16, 3, 1},  // s = 0: exactly on top
    };
    makeGrid(8, 0, "............");
    for (const Case &c : cases) {
        Platform p{64, 96, 0};   // standing still keeps the geometry plain
        Figure hero = heroAt(64 + c.dx, 96 + c.dy, c.vy);
        EXPECT_EQ(updatePlatform(&p, &hero), c.on) << c.dx << "," << c.dy << " vy " << c.vy;
        EXPECT_EQ(hero.dying, 0);
    }
}

// The hero's update puts a carried hero 16 pixels above the lift with vy 7; the lift must find
// him again on every frame, going up and down.
TEST_F(Platforms, ARiderIsFoundEveryFrame)
{
    makeGrid(4, 2, ".#........#.");
    pcount = 1;
    platforms[0] = Platform{32, 48, 1};
    Figure hero = heroAt(36, 32, 7);
    int reversals = 0;
    for (int f = 0; f < 300; f++) {
        int dy = platforms[0].dy;
        updatePlatforms(&hero);
        ASSERT_EQ(hero.platform, 0) << f;
        reversals += platforms[0].dy != dy;
        hero.y = platforms[0].y - 16;
        hero.vy = 7;
    }
    EXPECT_GE(reversals, 2);
}

TEST_F(Platforms, NoRideForAHeroOutOfPlay)
{
    makeGrid(4, 2, "............");
    pcount = 1;
    platforms[0] = Platform{32, 48, 1};
    struct Case { int alive, dying; };
    for (const Case &c : {Case{0, 0}, Case{1, 1}}) {
        Figure hero = heroAt(32, 33, 7);
        hero.alive = c.alive;
        hero.dying = c.dying;
        hero.platform = 0;
        int y = platforms[0].y;
        updatePlatforms(&hero);
        EXPECT_EQ(hero.platform, -1);
        EXPECT_EQ(platforms[0].y, y + 1);   // the lift moves all the same
    }
}

TEST_F(Platforms, TheHigherIndexWinsUnderTheHero)
{
    makeGrid(8, 0, "............");
    pcount = 3;
    platforms[0] = Platform{64, 96, 0};
    platforms[1] = Platform{72, 96, 0};
    platforms[2] = Platform{160, 96, 0};
    Figure hero = heroAt(68, 80, 7);
    updatePlatforms(&hero);
    EXPECT_EQ(hero.platform, 1);
    std::swap(platforms[0], platforms[1]);
    updatePlatforms(&hero);
    EXPECT_EQ(hero.platform, 1);
    hero.x = 300;
    updatePlatforms(&hero);
    EXPECT_EQ(hero.platform, -1);
}

// A lift coming down a shaft onto a hero who stands on the ground below it.
TEST_F(Platforms, Squeeze)
{
    struct Case {
        const char *name;
        const char *cells;
        int y, dy, heroDx, heroY;
        bool dies;
        int atY;   // the lift's y when it happens
    };
    const Case cases[] = {
        {"standing below", "..........#.", 32, 1, 0, 144, true, 128},
        {"at the right edge of reach", "..........#.", 32, 1, 12, 144, true, 128},
        {"just out of reach", "..........#.", 32, 1, 13, 144, false, 0},
        {"on lethal ground", "..........^.", 32, 1, -11, 144, true, 128},
        {"going up", "..........#.", 129, -1, 0, 144, false, 0},
        {"under the shaft's floor", "....#.......", 16, 1, 0, 144, false, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        makeGrid(6, 2, c.cells);
        Platform p{32, c.y, c.dy};
        Figure hero = heroAt(32 + c.heroDx, c.heroY, 7);
        int atY = 0;
        for (int f = 0; f < 120 && !hero.dying; f++) {
            updatePlatform(&p, &hero);
            atY = p.y;
        }
        EXPECT_EQ(hero.dying == 1, c.dies) << c.name;
        if (!c.dies)
            continue;
        EXPECT_EQ(atY, c.atY) << c.name;
        EXPECT_STREQ(messageString, getText(MSG_SQUEEZED)) << c.name;
        EXPECT_EQ(hero.deathAnim, ANIM_DEATH_CRUSHED) << c.name;
        EXPECT_EQ(hero.vy, 0) << c.name;
        EXPECT_EQ(aos[0].kind, ANIM_DEATH_CRUSHED) << c.name;
        EXPECT_EQ(aos[0].active, 1) << c.name;
    }
}

} // namespace
