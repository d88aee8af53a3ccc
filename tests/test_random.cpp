// The game's generator must draw what glibc's rand() draws, so that the recordings made with it
// replay alike everywhere, the browser build included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "world/random.h"

#ifdef __GLIBC__
TEST(Random, DrawsGlibcSequenceForEverySeed) {
    // 0 counts as 1; seeds at and above 2^31 turn negative in the seeding arithmetic
    for (unsigned seed : {0u, 1u, 2u, 42u, 127773u, 1765882123u, 0x7FFFFFFFu, 0x80000000u,
                          0xDEADBEEFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        seedRandom(seed);
        for (int i = 0; i < 2000; i++) ASSERT_EQ(nextRandom(), std::rand()) << "draw " << i;
    }
}
#endif

TEST(Random, ReseedingRestartsTheSequence) {
    seedRandom(7);
    int first[50];
    for (int &v : first) v = nextRandom();
    for (int i = 0; i < 1000; i++) nextRandom();
    seedRandom(7);
    for (int i = 0; i < 50; i++) EXPECT_EQ(nextRandom(), first[i]) << i;
}

// fixed values, so a platform without glibc checks the same sequence
TEST(Random, KnownFirstDrawsOfSeedOne) {
    seedRandom(1);
    const int expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793};
    for (int v : expected) EXPECT_EQ(nextRandom(), v);
}
