// Game-start resets and the small questions asked about the hero.
#include <gtest/gtest.h>

#include <cstring>

#include "world/anims.h"
#include "world/monsters.h"
#include "world/state.h"

TEST(WorldState, GameStartLives) {
    const struct {
        int xtra, lives;
    } cases[] = {{-1, 3}, {0, 3}, {1, 10}};
    for (const auto &c : cases) {
        xtraLife = c.xtra;
        score = 77;
        level = 4;
        workflow = 3;
        std::strcpy(messageString, "DROWNED");
        // initVars0 takes the high-score rank and resets score, level, workflow and the message.
        // Lives are 10 when xtraLife is 1 and 3 otherwise.
        initVars0(5);
        EXPECT_EQ(lives, c.lives);
        EXPECT_EQ(hsRank, 5);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(workflow, 0);
        EXPECT_STREQ(messageString, "");
        ASSERT_NE(scroller, nullptr);
        // scrollmax is the length of the scroller text.
        EXPECT_EQ(scrollmax, static_cast<int>(std::strlen(scroller)));
    }
    // xtraLife is global, so it is put back for later tests.
    xtraLife = -1;
}

TEST(WorldState, InitVarsFreesEveryMonsterAndAnimationSlot) {
    for (Monster &m : monst) m.active = 1;
    for (AnimSlot &a : aos) a.active = 1;
    jump = left = right = space = escape = crawl = paused = 1;
    mapLength = 9;
    // initVars frees every slot, clears the input flags, forgets the map and sets hsRank to -1.
    initVars();
    for (const Monster &m : monst) EXPECT_EQ(m.active, 0);
    for (const AnimSlot &a : aos) EXPECT_EQ(a.active, 0);
    EXPECT_EQ(jump + left + right + space + escape + crawl + paused, 0);
    EXPECT_EQ(mapLength, 0);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(hsRank, -1);
}

TEST(WorldState, PlaceFigureKeepsPlatformAndGate) {
    Figure hero;
    // 0x5A fills every byte, so memcmp shows whether placeFigure overwrote each field; only
    // platform and the gate position keep their values.
    std::memset(&hero, 0x5A, sizeof hero);
    hero.platform = 3;
    hero.gateX = 160;
    hero.gateY = 48;
    placeFigure(&hero, 32, 80);
    const Figure expect = {32, 80, 0, 0, 0, 24, 1, 0, 0, 0, 0, 0, 0, 160, 48, 3, 0};
    EXPECT_EQ(std::memcmp(&hero, &expect, sizeof hero), 0);
}

TEST(WorldState, MadeItAndActive) {
    const struct {
        int lvl, skip, alive, atExit, dying;
        int madeIt, active;
    } cases[] = {
        {1, 0, 1, 1, 0, 1, 1}, {1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 1, 0},
        {0, 1, 1, 0, 0, 0, 1}, {-1, 1, 1, 0, 1, 0, 0}, {-1, 0, 1, 1, 1, 1, 0},
    };
    for (const auto &c : cases) {
        Figure hero = {};
        level = c.lvl;
        skipLevel = c.skip;
        hero.alive = c.alive;
        hero.atExit = c.atExit;
        hero.dying = c.dying;
        // For example, with level 1, skip 1 and the hero dead, the level still counts as made,
        // while level 0 with skip does not. isActive is 0 once the hero is dead or dying.
        EXPECT_EQ(!!haveMadeit(&hero), c.madeIt);
        EXPECT_EQ(!!isActive(&hero), c.active);
    }
    // Globals are reset for later tests.
    skipLevel = 0;
    level = 0;
}
