// The score rule, stars opening the door, and the two ways a life ends.
#include <gtest/gtest.h>

#include <cstring>

#include "world/score.h"
#include "world/tiles.h"
#include "world_fixture.h"

TEST(Score, RuleTable) {
    // addScore2 caps score at 9999 and returns 1 when a multiple of 100 is crossed, giving at most
    // one life per call and none past 99 lives. For example, 150 + 300 crosses 200, 300 and 400
    // for one life, and 9950 + 100 stops at 9999 and crosses nothing.
    const struct {
        int score, lives, n, giveLife;
        int scoreAfter, livesAfter, crossed;
    } cases[] = {
        {9998, 3, 1, 1, 9999, 3, 0},
        {9999, 3, 1, 1, 9999, 3, 0},
        {9999, 3, 500, 1, 9999, 3, 0},
        {9950, 3, 100, 1, 9999, 3, 0},
        {9890, 3, 20, 1, 9910, 4, 1},
        {150, 3, 300, 1, 450, 4, 1},  // several hundreds, one life
        {99, 3, 1, 1, 100, 4, 1},
        {98, 3, 1, 1, 99, 3, 0},
        {199, 99, 1, 1, 200, 99, 1},  // no life past 99, but the hundred still counts
        {199, 98, 1, 1, 200, 99, 1},
        {190, 3, 20, 0, 210, 3, 1},   // crossed, life withheld
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " + " << c.n);
        score = c.score;
        lives = c.lives;
        EXPECT_EQ(addScore2(c.n, c.giveLife), c.crossed);
        EXPECT_EQ(score, c.scoreAfter);
        EXPECT_EQ(lives, c.livesAfter);
        // addScore takes no life flag, so it is checked only against the cases that give one.
        if (!c.giveLife) continue;
        score = c.score;
        lives = c.lives;
        addScore(c.n);
        EXPECT_EQ(score, c.scoreAfter);
        EXPECT_EQ(lives, c.livesAfter);
    }
}

TEST(Score, AddLifeStopsAt99) {
    lives = 98;
    addLife();
    EXPECT_EQ(lives, 99);
    addLife();
    EXPECT_EQ(lives, 99);
}

class DoorTest : public ::testing::Test {
protected:
    Figure hero = {};
    void SetUp() override {
        // A 4-column grid with a closed door whose top-left cell is column 1, row 9. door holds
        // its index, 1 * 12 + 9 = 21, and the tiles go into both grids.
        makeGrid(4);
        door = 1 * 12 + 9;
        putTile(1, 9, TILE_DOOR_CLOSED_TL);
        putTile(1, 10, TILE_DOOR_CLOSED_BL);
        putTile(2, 9, TILE_DOOR_CLOSED_TR);
        putTile(2, 10, TILE_DOOR_CLOSED_BR);
        score = 0;
        lives = 3;
        // hintTimer is set so the tests can see whether opening the door clears it.
        hero.hintTimer = 60;
    }
    void TearDown() override { freeLevel(); }
    int doorOpen() {
        return cellData(1, 9) == TILE_DOOR_OPEN_TL && cellData(1, 10) == TILE_DOOR_OPEN_BL &&
               cellData(2, 9) == TILE_DOOR_OPEN_TR && cellData(2, 10) == TILE_DOOR_OPEN_BR;
    }
};

TEST_F(DoorTest, LastStarOpensTheDoorInTheLiveGridOnly) {
    stars = 2;
    eatStar(&hero);
    EXPECT_EQ(stars, 1);
    EXPECT_FALSE(doorOpen());
    EXPECT_EQ(hero.hintTimer, 60);
    // Each star adds 1 to score. The last one opens the door in mapData only; mapOri keeps the
    // closed code.
    eatStar(&hero);
    EXPECT_EQ(stars, 0);
    EXPECT_TRUE(doorOpen());
    EXPECT_EQ(cellOri(1, 9), TILE_DOOR_CLOSED_TL);
    EXPECT_EQ(hero.hintTimer, 0);
    EXPECT_EQ(score, 2);
}

TEST_F(DoorTest, StarsBelowZeroChangeNothing) {
    stars = 0;
    // Eating a star with none left takes the count to -1 and leaves the door closed.
    eatStar(&hero);
    EXPECT_EQ(stars, -1);
    EXPECT_FALSE(doorOpen());
    EXPECT_EQ(hero.hintTimer, 60);
}

TEST_F(DoorTest, DoorOutsideTheGridIsNeverWritten) {
    // -1 lies before the grid. 3 * 12 + 2 is in the last column, so the door's right half would be
    // column 4. 2 * 12 + 11 is in row 11, so its lower half would be index 36, the next column's
    // row 0. None of the checked cells may change.
    const int badDoors[] = {-1, 3 * 12 + 2, 2 * 12 + 11};
    for (int d : badDoors) {
        door = d;
        stars = 1;
        eatStar(&hero);
        EXPECT_EQ(cellData(3, 2), 0);
        EXPECT_EQ(cellData(2, 11), 0);
        EXPECT_EQ(cellData(3, 0), 0);
    }
}

class Dying : public ::testing::Test {
protected:
    Figure hero = {};
    void SetUp() override {
        makeGrid(4);
        // Places the hero at (40, 60), where the death animations start.
        placeFigure(&hero, 40, 60);
    }
    void TearDown() override { freeLevel(); }
};

TEST_F(Dying, DeathWithAnimation) {
    figureDying(&hero, "CUFFED BY DAVAV", ANIM_DEATH_DEAD);
    // A death with an animation marks the hero dying but still alive, stops its fall and starts
    // the animation in slot 0 at the hero's position.
    EXPECT_EQ(hero.dying, 1);
    EXPECT_EQ(hero.alive, 1);
    EXPECT_EQ(hero.vy, 0);
    EXPECT_EQ(hero.deathAnim, ANIM_DEATH_DEAD);
    EXPECT_STREQ(messageString, "CUFFED BY DAVAV");
    ASSERT_TRUE(aos[0].active);
    EXPECT_EQ(aos[0].kind, ANIM_DEATH_DEAD);
    EXPECT_EQ(aos[0].x, 40);
    EXPECT_EQ(aos[0].y, 60);
}

TEST_F(Dying, FirstDeathWins) {
    figureDying(&hero, "SPIKED TO DEATH", ANIM_DEATH_SLASH);
    // Later deaths are ignored: the timer set here, the message, the animation and the empty slot
    // 1 all stay as they are.
    hero.timer = 7;
    figureDying(&hero, "DETONATED", 0);
    figureDying(&hero, "SQUEEZED", ANIM_DEATH_CRUSHED);
    EXPECT_STREQ(messageString, "SPIKED TO DEATH");
    EXPECT_EQ(hero.deathAnim, ANIM_DEATH_SLASH);
    EXPECT_EQ(hero.timer, 7);
    EXPECT_EQ(aos[0].kind, ANIM_DEATH_SLASH);
    EXPECT_FALSE(aos[1].active);
}

TEST_F(Dying, DeathWithoutAnimationJumpsOut) {
    figureDying(&hero, "DETONATED", 0);
    // With animation 0 the hero jumps upward with vy -16 instead.
    EXPECT_EQ(hero.vy, -16);
    EXPECT_EQ(hero.deathAnim, 0);
    EXPECT_FALSE(aos[0].active);
}

TEST_F(Dying, NoFreeSlotStillEndsTheLife) {
    // Every slot runs at x 1000 and beyond, so no slot is free and the death falls back to the
    // jump with no animation.
    for (int i = 0; i < MAX_ANIMS; i++) startAnim(1000 + i, 0, ANIM_DEATH_DROWNED2);
    figureDying(&hero, "DROWNED", ANIM_DEATH_DROWNED);
    EXPECT_EQ(hero.dying, 1);
    EXPECT_EQ(hero.deathAnim, 0);
    EXPECT_EQ(hero.vy, -16);
}

TEST_F(Dying, RestartedSlotStillShowsTheDeath) {
    // a death at the very pixel of a running slot takes that slot over
    for (int i = 0; i < MAX_ANIMS; i++) startAnim(40 + i, 60, ANIM_DEATH_DROWNED2);
    figureDying(&hero, "SLAPPED BY YETI", ANIM_DEATH_EXPLODE);
    EXPECT_EQ(hero.deathAnim, ANIM_DEATH_EXPLODE);
    EXPECT_EQ(hero.vy, 0);
    // It is slot 0 whose x, 40 + 0, matches the hero's.
    EXPECT_EQ(aos[0].kind, ANIM_DEATH_EXPLODE);
}

TEST_F(Dying, KillFigureLeavesPlayAtOnce) {
    // killFigure ends play at once: alive becomes 0, the timer is set to 180 and the animation
    // starts.
    killFigure(&hero, "GONE FOR GOOD", ANIM_DEATH_DEAD);
    EXPECT_EQ(hero.alive, 0);
    EXPECT_EQ(hero.timer, 180);
    EXPECT_STREQ(messageString, "GONE FOR GOOD");
    EXPECT_TRUE(aos[0].active);
    // an animation already showing the death is not doubled
    clearAnims();
    hero.deathAnim = ANIM_DEATH_DEAD;
    killFigure(&hero, "STARVED", ANIM_DEATH_DEAD);
    EXPECT_FALSE(aos[0].active);
}
