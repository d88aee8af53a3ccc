// Monsters on small hand-made grids: walking, ledges, gaps, gravity, stomps, touches, timers
// and the ways a monster leaves the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "world/anims.h"
#include "world/monsters.h"
#include "world/score.h"
#include "world/state.h"
#include "world/tiles.h"
#include "world_fixture.h"

namespace {

// Backing stores for the grid under test; mapData and mapOri point into them, so only makeGrid may
// reassign them while a test runs.
std::vector<int32_t> gridData;
std::vector<int32_t> gridOri;

// Twelve strings, one per row from the top, one character per column:
// '.' empty, '#' solid ground, '^' spikes, 'P' push block.
void makeGrid(const std::vector<std::string> &rows)
{
    ASSERT_EQ(rows.size(), 12u);
    mapLength = (int32_t)rows[0].size();
    // Cells are stored a column at a time, 12 per column, so cell (c, r) is at c * 12 + r; every
    // row must be as wide as row 0.
    gridData.assign(mapLength * 12, 0);
    for (int r = 0; r < 12; r++) {
        ASSERT_EQ((int)rows[r].size(), mapLength);
        for (int c = 0; c < mapLength; c++) {
            const char *codes = ".#^P";
            const int32_t tile[] = {0, 21, 87, 25};
            gridData[c * 12 + r] = tile[std::strchr(codes, rows[r][c]) - codes];
        }
    }
    // The copy is taken after filling, so changes a test makes to mapData leave mapOri at the
    // starting layout.
    gridOri = gridData;
    mapData = gridData.data();
    mapOri = gridOri.data();
}

// An empty field with a floor in row 10 (row 9 is where walkers stand, y = 144).
std::vector<std::string> floorGrid(const std::string &row9, const std::string &row10)
{
    // Rows start empty at the width of row10; row9 is passed in so walls can stand at walker
    // height.
    std::vector<std::string> rows(12, std::string(row10.size(), '.'));
    rows[9] = row9;
    rows[10] = row10;
    return rows;
}

int animOfKind(int kind)
{
    for (int i = 0; i < MAX_ANIMS; i++)
        if (aos[i].active && aos[i].kind == kind)
            return i;
    // No active animation of that kind gives -1.
    return -1;
}

class Monsters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests with case tables call SetUp again for each case, so every case starts from no
        // monsters, no animations, score 0 and 3 lives.
        killMonsters();
        clearAnims();
        score = 0;
        lives = 3;
        step = 0;
        messageString[0] = 0;
    }
};

TEST_F(Monsters, StartFillsTheFirstFreeSlotOfAll32)
{
    makeGrid(floorGrid("..........", "##########"));
    for (int i = 0; i < 32; i++)
        ASSERT_EQ(startMonster(16, 144, MONSTER_DAVAV), 1);
    // Once 32 slots are full, a 33rd start is refused with 0.
    EXPECT_EQ(startMonster(16, 144, MONSTER_DAVAV), 0);
    killMonster(&monst[20]);
    // After slot 20 is freed the next start lands in slot 20, not at the end, as its x of 99 and
    // its kind show.
    EXPECT_EQ(startMonster(99, 16, MONSTER_YETI), 1);
    EXPECT_EQ(monst[20].x, 99);
    EXPECT_EQ(monst[20].kind, MONSTER_YETI);
    killMonsters();
    for (const Monster &m : monst)
        EXPECT_EQ(m.active, 0);
}

TEST_F(Monsters, SetMonsterGivesEachKindItsStepAndStomp)
{
    struct Case { int kind, dx, stompable; };
    // Each case gives a kind, its walking step and whether it can be stomped.
    const Case cases[] = {{1, -1, 1}, {2, -1, 0}, {3, -1, 1}, {5, -1, 0}, {6, -2, 1}};
    for (const Case &c : cases) {
        Monster m{};
        m.hits = 5;
        m.count = 9;
        m.fall = 4;
        setMonster(&m, 40, 32, c.kind);
        EXPECT_EQ(m.dx, c.dx) << c.kind;
        EXPECT_EQ(m.stompable, c.stompable) << c.kind;
        EXPECT_EQ(m.active, 1);
        // setMonster must clear hits, count and fall whatever they held; 4032 checks x 40 and y 32
        // in one compare.
        EXPECT_EQ(m.hits + m.count + m.fall, 0);
        EXPECT_EQ(m.x * 100 + m.y, 4032);
    }
    Monster yeti{};
    setMonster(&yeti, 0, 0, MONSTER_YETI);
    // The YETI's resumeDx of -2 is the step it takes up again after a stun.
    EXPECT_EQ(yeti.resumeDx, -2);
}

// The DAVAV turns at the ledge and at the wall and walks through the spikes in between.
TEST_F(Monsters, DavavPatrolsBetweenLedgeAndWall)
{
    // Starting at column 3, the floor runs over columns 2 to 7; the spikes in column 4 do not turn
    // it, the wall in column 5 does.
    makeGrid(floorGrid("....^#....", "..######.."));
    startMonster(48, 144, MONSTER_DAVAV);
    Figure hero = farHero();
    int lo = 48, hi = 48;
    for (int f = 0; f < 200; f++) {
        updateMonster(&monst[0], &hero, 0);
        // y must stay 144 on every one of the 200 frames, so the walker never steps off the ledge.
        ASSERT_EQ(monst[0].y, 144);
        lo = std::min(lo, (int)monst[0].x);
        hi = std::max(hi, (int)monst[0].x);
    }
    EXPECT_EQ(monst[0].active, 1);
    EXPECT_EQ(lo, 32);   // column 1 has no floor
    EXPECT_EQ(hi, 64);   // column 5 is a wall at its height
}

TEST_F(Monsters, TurningTakesTheWholeFrame)
{
    makeGrid(floorGrid("#.........", "##########"));
    startMonster(16, 144, MONSTER_DAVAV);
    Figure hero = farHero();
    // Facing the wall in column 0, the first update only reverses dx to +1; the move comes on the
    // following frame.
    updateMonster(&monst[0], &hero, 0);
    EXPECT_EQ(monst[0].x, 16);
    EXPECT_EQ(monst[0].dx, 1);
    updateMonster(&monst[0], &hero, 0);
    EXPECT_EQ(monst[0].x, 17);
}

// fall / 3 pixels per frame with fall growing by one from its landed value 3
TEST_F(Monsters, VadovuWalksOffTheLedgeAndFallsFaster)
{
    makeGrid(floorGrid("..........", "..######.."));
    startMonster(48, 144, MONSTER_VADOVU);
    Figure hero = farHero();
    std::vector<int> drops;
    for (int f = 0; f < 80 && monst[0].active; f++) {
        int y = monst[0].y;
        updateMonster(&monst[0], &hero, 0);
        // Once the first drop is seen, every later frame is recorded, zeros included.
        if (monst[0].y != y || !drops.empty())
            drops.push_back(monst[0].y - y);
    }
    ASSERT_GE(drops.size(), 7u);
    // With fall rising 3, 4, 5, 6, 7, 8, 9, fall / 3 gives 1, 1, 1, 2, 2, 2, 3.
    EXPECT_EQ(std::vector<int>(drops.begin(), drops.begin() + 7),
              (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(monst[0].x, 16);     // a falling walker does not walk
    EXPECT_EQ(monst[0].active, 0); // gone once below y 200
}

TEST_F(Monsters, YetiStridesOverOneTileGapsOnly)
{
    struct Case {
        const char *name;
        const char *row9;
        const char *row10;
        int x, dx;
        bool falls;
    };
    const Case cases[] = {
        {"one-tile gap, left", "..........", "####.#####", 96, -2, false},
        {"one-tile gap, right", "..........", "####.#####", 32, 2, false},
        {"two-tile gap", "..........", "###..#####", 96, -2, true},
        {"wall beyond the gap", "...#......", "####.#####", 96, -2, true},
    };
    for (const Case &c : cases) {
        killMonsters();
        makeGrid(floorGrid(c.row9, c.row10));
        startMonster(c.x, 144, MONSTER_YETI);
        // Overriding dx sets the direction; the case's sign decides which side of the gap it
        // meets.
        monst[0].dx = c.dx;
        Figure hero = farHero();
        bool fell = false;
        int far = c.x;
        for (int f = 0; f < 24; f++) {
            updateMonster(&monst[0], &hero, 0);
            fell = fell || monst[0].y != 144;
            far = c.dx < 0 ? std::min(far, (int)monst[0].x) : std::max(far, (int)monst[0].x);
        }
        EXPECT_EQ(fell, c.falls) << c.name;
        if (!c.falls) {
            // A yeti that keeps its footing covers exactly 24 steps, e.g. 96 + 24 * -2 = 48.
            EXPECT_EQ(far, c.x + 24 * c.dx) << c.name;
        }
    }
}

// NOTHING leaves both alone, STOMPED bounces the hero and flattens the monster for 3 points,
// KILLED sets the hero dying.
enum Outcome { NOTHING, STOMPED, KILLED };

// Hero offsets from a DAVAV at (63, 144) after its step: the stomp window needs vy >= 8.
TEST_F(Monsters, StompAndTouchWindows)
{
    struct Case { int dx, dy, vy; Outcome out; };
    // Offsets are from x 63, where the DAVAV stands after its step; at dy -5, vy 7 kills and vy 8
    // stomps, and horizontal stomp reach runs from dx -15 to +16.
    const Case cases[] = {
        {0, -5, 7, KILLED},   {0, -5, 8, STOMPED},  {0, -12, 7, NOTHING}, {0, -12, 8, STOMPED},
        {0, -15, 8, STOMPED}, {0, -16, 8, NOTHING}, {0, -1, 8, STOMPED},  {0, 0, 8, KILLED},
        {-15, -5, 8, STOMPED}, {16, -5, 8, STOMPED}, {-16, -5, 8, NOTHING}, {17, -5, 8, NOTHING},
        {-12, -9, 7, KILLED}, {13, 10, 7, KILLED},   {-13, 0, 7, NOTHING}, {14, 0, 7, NOTHING},
        {0, -10, 7, NOTHING}, {0, 11, 7, NOTHING},
    };
    makeGrid(floorGrid("..........", "##########"));
    for (const Case &c : cases) {
        // SetUp per case clears score, animations and the previous case's monster.
        SetUp();
        startMonster(64, 144, MONSTER_DAVAV);
        Figure hero = heroAt(63 + c.dx, 144 + c.dy, c.vy);
        updateMonster(&monst[0], &hero, 0);
        std::string at = std::to_string(c.dx) + "," + std::to_string(c.dy) + " vy " + std::to_string(c.vy);
        ASSERT_EQ(monst[0].x, 63);
        EXPECT_EQ(hero.bounce, c.out == STOMPED ? 1 : 0) << at;
        EXPECT_EQ(monst[0].dx, c.out == STOMPED ? 0 : -1) << at;
        EXPECT_EQ(score, c.out == STOMPED ? 3 : 0) << at;
        EXPECT_EQ(hero.dying, c.out == KILLED ? 1 : 0) << at;
    }
}

TEST_F(Monsters, EachKindKillsWithItsMessageAndAnimation)
{
    struct Case { int kind, message, anim, step; };
    // Each case gives a kind, the message index of its death, the death animation kind and the
    // kind's step.
    const Case cases[] = {{1, 4, 18, -1}, {2, 5, 17, -1}, {3, 6, 18, -1}, {5, 7, 19, -1}, {6, 8, 17, -2}};
    makeGrid(floorGrid("..........", "##########"));
    for (const Case &c : cases) {
        SetUp();
        startMonster(64, 144, c.kind);
        // The hero stands 12 left of and 9 above the monster after its step, inside the touch
        // window with vy 7, so it is a kill and not a stomp.
        Figure hero = heroAt(64 + c.step - 12, 144 - 9, 7);
        updateMonster(&monst[0], &hero, 0);
        EXPECT_EQ(hero.dying, 1) << c.kind;
        EXPECT_STREQ(messageString, getText(c.message)) << c.kind;
        EXPECT_EQ(hero.deathAnim, c.anim) << c.kind;
        int slot = animOfKind(c.anim);
        ASSERT_GE(slot, 0) << c.kind;
        // The death animation starts exactly at the hero's position.
        EXPECT_EQ(aos[slot].x, hero.x);
        EXPECT_EQ(aos[slot].y, hero.y);
    }
}

TEST_F(Monsters, NobodyMeetsADyingOrAbsentHero)
{
    makeGrid(floorGrid("..........", "##########"));
    struct Case { int alive, dying; };
    // A hero that is dying, or not alive at all, meets nothing even at (63, 139) with vy 8: no
    // bounce, no flattening, no score.
    for (const Case &c : {Case{1, 1}, Case{0, 0}}) {
        SetUp();
        startMonster(64, 144, MONSTER_DAVAV);
        Figure hero = heroAt(63, 139, 8);
        hero.alive = c.alive;
        hero.dying = c.dying;
        updateMonster(&monst[0], &hero, 0);
        EXPECT_EQ(hero.bounce, 0);
        EXPECT_EQ(monst[0].dx, -1);
        EXPECT_EQ(score, 0);
    }
}

TEST_F(Monsters, StunnedYetiIsHarmlessThenWalksBackAndPaysOnce)
{
    makeGrid(floorGrid("..........", "##########"));
    startMonster(64, 144, MONSTER_YETI);
    Monster &m = monst[0];
    Figure hero = heroAt(62, 139, 8);
    // The stomp stops the yeti, keeps its step of -2 in resumeDx, counts one hit and pays 3.
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(hero.bounce, 1);
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.resumeDx, -2);
    EXPECT_EQ(m.hits, 1);
    EXPECT_EQ(score, 3);

    // standing inside it while stunned, or landing on it again, does nothing
    for (int vy : {7, 8}) {
        hero = heroAt(62, vy == 7 ? 144 : 139, vy);
        updateMonster(&m, &hero, 0);
        EXPECT_EQ(hero.dying + hero.bounce, 0);
    }
    EXPECT_EQ(m.hits, 1);

    hero = farHero();
    // count rises once per frame; at 225 the yeti still stands.
    while (m.count < 225)
        updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.dx, 0);
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.count, 226);
    // The next update brings count to 226 and turns the yeti round: dx becomes +2, opposite the -2
    // it was stunned with, and the next step takes x from 62 back to 64.
    EXPECT_EQ(m.dx, 2);
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.x, 64);

    hero = heroAt(66, 139, 8);
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(hero.bounce, 1);
    EXPECT_EQ(m.hits, 2);
    // The second stomp stores the step it had, +2, and counts a second hit.
    EXPECT_EQ(m.resumeDx, 2);
    EXPECT_EQ(score, 3);   // only the first stomp pays
}

TEST_F(Monsters, FlattenedDavavIsHarmlessAndGoesAtCount120)
{
    makeGrid(floorGrid("..........", "##########"));
    startMonster(64, 144, MONSTER_DAVAV);
    Monster &m = monst[0];
    Figure hero = heroAt(63, 139, 8);
    // The stomp leaves count at 0; from there frames 1 to 119 keep it active, even with the hero
    // standing inside it at vy 7.
    updateMonster(&m, &hero, 0);
    ASSERT_EQ(m.dx, 0);
    ASSERT_EQ(m.count, 0);
    hero = heroAt(63, 144, 7);
    for (int f = 1; f < 120; f++) {
        updateMonster(&m, &hero, 0);
        ASSERT_EQ(m.active, 1) << f;
    }
    EXPECT_EQ(hero.dying + hero.bounce, 0);
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.active, 0);
}

TEST_F(Monsters, DavavFallingWhenCount120ComesIsRemovedToo)
{
    makeGrid(floorGrid("..........", "##########"));
    startMonster(64, 144, MONSTER_DAVAV);
    Monster &m = monst[0];
    m.count = 118;
    m.fall = 3;
    // Clearing the floor under columns 3 and 4 makes it fall; with fall 3 the first frame drops it
    // one pixel to 145.
    setBlock(4, 10, 0);
    setBlock(3, 10, 0);
    Figure hero = farHero();
    updateMonster(&m, &hero, 0);
    ASSERT_EQ(m.y, 145);
    ASSERT_EQ(m.active, 1);
    // count reaches 120 on this second update and removes the DAVAV in mid-air.
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.active, 0);
}

TEST_F(Monsters, StompedDedezevuBreaksUpForTwelveFrames)
{
    makeGrid(floorGrid("..........", "##########"));
    startMonster(64, 48, MONSTER_DEDEZEVU);
    Monster &m = monst[0];
    // Stomped in the air at y 48 with vy 9, it changes kind to MONSTER_DEDEZEVU_HIT and stops.
    Figure hero = heroAt(63, 40, 9);
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.kind, MONSTER_DEDEZEVU_HIT);
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(score, 3);
    EXPECT_EQ(hero.bounce, 1);
    hero = farHero();
    for (int f = 1; f < 12; f++) {
        updateMonster(&m, &hero, 0);
        ASSERT_EQ(m.active, 1) << f;
        ASSERT_EQ(m.y, 48);    // flyers keep their height
    }
    updateMonster(&m, &hero, 0);
    EXPECT_EQ(m.active, 0);
}

TEST_F(Monsters, UnstompableKindsKillFromAbove)
{
    makeGrid(floorGrid("..........", "##########"));
    for (int kind : {MONSTER_VADOVU, MONSTER_VARERAR}) {
        SetUp();
        startMonster(64, 144, kind);
        // Even vy 12, well past the stomp threshold, kills the hero for kinds that cannot be
        // stomped.
        Figure hero = heroAt(63, 139, 12);
        updateMonster(&monst[0], &hero, 0);
        EXPECT_EQ(hero.bounce, 0) << kind;
        EXPECT_EQ(hero.dying, 1) << kind;
    }
}

// The band around the scroll position, the bottom of the field and the level's ends.
TEST_F(Monsters, RemovalBands)
{
    struct Case { int scroll, x, y; bool stays; };
    // Pairs bracket each limit, last kept then first removed: at scroll 1000 a monster keeps its
    // place from 751 to 1501 before its step, and a y of 200 keeps it while 201 removes it.
    const Case cases[] = {
        {1000, 751, 0, true},  {1000, 750, 0, false},   // x - 1 after its step
        {1000, 1501, 0, true}, {1000, 1502, 0, false},
        {1000, 800, 200, true}, {1000, 800, 201, false},
        {0, -8, 0, true},      {0, -9, 0, false},       // the centre leaves the level
        {1500, 1911, 0, true}, {1500, 1912, 0, false},  // W = 1920
    };
    // 120 empty columns make the level 1920 pixels wide; step stands for the scroll position.
    makeGrid(std::vector<std::string>(12, std::string(120, '.')));
    for (const Case &c : cases) {
        SetUp();
        step = c.scroll;
        startMonster(c.x, c.y, MONSTER_VARERAR);
        Figure hero = farHero();
        updateMonsters(&hero);
        EXPECT_EQ(monst[0].active == 1, c.stays) << c.scroll << " " << c.x << "," << c.y;
    }
}

// The cells of a falling push block are solid, and a monster whose centre is in one is buried.
TEST_F(Monsters, AFallingBlockBuriesTheMonsterBelow)
{
    std::vector<std::string> rows = floorGrid("..#.#.....", "##########");
    // Walls in columns 2 and 4 box the VADOVU in column 3, and the push block in row 5 above it
    // matches the animation at (48, 80).
    rows[5][3] = 'P';
    makeGrid(rows);
    startMonster(48, 144, MONSTER_VADOVU);   // boxed in between two walls
    startAnim(48, 80, ANIM_BLOCK_FALL);
    Figure hero = farHero();
    bool buried = false;
    for (int f = 0; f < 40; f++) {
        // Animations move first, then monsters, so the monster must vanish in the same frame that
        // cell (3, 9) first reads TILE_MOVING, and not before.
        updateAnims(&hero);
        buried = buried || mapData[3 * 12 + 9] == TILE_MOVING;
        updateMonsters(&hero);
        ASSERT_EQ(monst[0].active == 0, buried) << f;
        if (!buried) {
            ASSERT_EQ(monst[0].x, 48);
        }
    }
    EXPECT_TRUE(buried);
    // Once the fall is over, the block rests as TILE_PUSH in row 9, where the monster stood.
    EXPECT_EQ(mapData[3 * 12 + 9], TILE_PUSH);
}

} // namespace
