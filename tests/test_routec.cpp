/*
 * Tests compileRoute, which turns a route script of a level, a seed and timed spans of held
 * actions into recording text, and the line-numbered errors it gives for a bad script.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/replay.h"
#include "route.h"

namespace {

TEST(Route, HeldSpansBecomePressesAndReleasesAtTheirPolls) {
    std::string rec, err;
    ASSERT_TRUE(compileRoute("level 4   # the fourth\nseed 77\n\ntap jump\nright 10\n"
                             "right jump 3\nwait 5\nleft 2\n",
                             &rec, &err))
        << err;
    // The tap holds jump (306) at poll 1 only, and right (275) goes down at poll 3 for 10 polls.
    // The next span presses jump at 13 while right stays down, and both come up at 16. The wait
    // covers 16 to 20, then left (276) goes down at 21 and up at 23, which is also the end.
    EXPECT_EQ(rec,
              "GLUMP4 REPLAY 1\nseed 77\nlevel 4\ntest 0\n"
              "k 1 1 306 0\n"
              "k 2 0 306 0\n"
              "k 3 1 275 0\n"
              "k 13 1 306 0\n"
              "k 16 0 275 0\n"
              "k 16 0 306 0\n"
              "k 21 1 276 0\n"
              "k 23 0 276 0\n"
              "end 23\n");
    // and the game reads it
    Recording parsed;
    char message[128];
    EXPECT_EQ(parseRecording(rec.c_str(), &parsed, message, sizeof message), 0) << message;
    EXPECT_EQ(parsed.level, 4);
    EXPECT_EQ(parsed.endPoll, 23);
}

TEST(Route, MistakesAreNamedByLine) {
    struct Case {
        const char *script;
        const char *error;
    } cases[] = {
        {"right 10\n", "line 0: the route names no level"},
        {"level 11\n", "line 1: level must be 1..10"},
        {"level 2\nfly 10\n", "line 2: unknown action 'fly'"},
        {"level 2\nright\n", "line 2: a span ends with its number of polls"},
        {"level 2\nright 0\n", "line 2: a span ends with its number of polls"},
        {"level 2\n\ntap\n", "line 3: tap needs an action"},
        {"level x\n", "line 1: expected level and a number"},
    };
    for (const Case &c : cases) {
        std::string rec, err;
        EXPECT_FALSE(compileRoute(c.script, &rec, &err)) << c.script;
        EXPECT_EQ(err, c.error) << c.script;
    }
}

}  // namespace
