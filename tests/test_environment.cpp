// Every test runs headless: ctest hands each one the dummy video and audio drivers itself, so a
// plain `ctest` on a machine without a screen or a sound card neither fails nor skips tests.
// make test starts ctest without them, so this fails there when ctest does not set them.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TestEnvironment, BothDummyDriversReachEveryTest) {
    for (const char *name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        const char *value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name << " is not set";
        EXPECT_STREQ(value, "dummy") << name;
    }
}

}  // namespace
