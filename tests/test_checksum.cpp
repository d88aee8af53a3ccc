// The world's fingerprint, which recordings keep every 60 polls: it must be the same number on
// every machine for the same world, and on little-endian machines the number it always was, or
// every stored recording would be refused. A small world whose fields fill all four bytes of
// their words pins it.
#include <gtest/gtest.h>

#include "world/anims.h"
#include "world/checksum.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

TEST(WorldChecksum, IsTheSameNumberOnEveryMachine) {
    makeGrid(3);
    for (int i = 0; i < 3 * MAP_ROWS; i++) {
        mapData[i] = 0x01000000 * i + 0x10203 * (i % 5);
        mapOri[i] = -i;
    }
    step = 0x12345;
    lives = 3;
    score = 0x7654;
    timeLeft = -2;
    stars = 5;
    level = 7;
    pcount = 2;
    checkpoint = 1;
    Figure hero = heroAt(0x1234, 0x56, -0x789a);
    for (int i = 0; i < MONSTER_SLOTS; i++) monst[i] = Monster{i * 0x10001, -i, 1, 2, 3, i, 1, i % 2, 1, 0};
    for (int i = 0; i < MAX_ANIMS; i++) aos[i] = AnimSlot{i, 0x3000000 + i, 7, ANIM_SHINE, 1};
    platforms[0] = Platform{0x30, 0x1ff, 1};
    platforms[1] = Platform{0x40, -0x100, -1};
    platforms[2] = Platform{0x7fffffff, 0, 1};  // beyond pcount: not part of the world
    EXPECT_EQ(checksumWorld(&hero), 3936792998u);
    freeLevel();
}

}  // namespace
