#include <gtest/gtest.h>

#include <vector>

#include "app/fps.h"

namespace {

uint32_t fakeNow;
uint32_t fakeTicks() { return fakeNow; }
void fakeWait(uint32_t until, uint32_t floor) {
    if (fakeNow >= floor && fakeNow < until) fakeNow = until;
}
const PacingClock fakeClock = {fakeTicks, fakeWait};

class Pacing : public ::testing::Test {
  protected:
    void SetUp() override {
        setPacingClock(&fakeClock);
        set50HZMode = 0;
    }
    void TearDown() override {
        setPacingClock(nullptr);
        set50HZMode = 0;
    }
    // Runs frames whose own work takes the given milliseconds; returns the frame lengths and
    // the skip flag each frame left for the next.
    void runFrames(const std::vector<uint32_t> &work, std::vector<uint32_t> *lengths,
                   std::vector<int> *skips) {
        initFPS();
        for (uint32_t w : work) {
            uint32_t start = fakeNow;
            fakeNow += w;
            controlFPS();
            lengths->push_back(fakeNow - start);
            skips->push_back(skipFrame);
        }
    }
};

TEST_F(Pacing, GroupsOfThreeFramesTakeFiftyOrSixtyMilliseconds) {
    struct Case {
        int hz50;
        std::vector<uint32_t> expected;
    } cases[] = {{0, {17, 17, 16, 17, 17, 16}}, {1, {20, 20, 20, 20, 20, 20}}};
    for (const Case &c : cases) {
        fakeNow = 1000;
        set50HZMode = c.hz50;
        std::vector<uint32_t> lengths;
        std::vector<int> skips;
        runFrames(std::vector<uint32_t>(6, 5), &lengths, &skips);
        EXPECT_EQ(lengths, c.expected) << "50 Hz " << c.hz50;
        EXPECT_EQ(skips, std::vector<int>(6, 0));
    }
}

TEST_F(Pacing, FirstFrameAfterInitWaitsAWholeBudget) {
    fakeNow = 500;
    std::vector<uint32_t> lengths;
    std::vector<int> skips;
    runFrames({0}, &lengths, &skips);
    EXPECT_EQ(lengths[0], 17u);
}

TEST_F(Pacing, ALongFrameSkipsTheDrawingOfAtMostTwoFrames) {
    fakeNow = 2000;
    std::vector<uint32_t> lengths;
    std::vector<int> skips;
    // 100 ms late frame: lateness 83, then 66 carried; the third late frame is drawn anyway
    runFrames({100, 0, 0, 0, 5}, &lengths, &skips);
    EXPECT_EQ(skips, (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(lengths[0], 100u);
    EXPECT_EQ(lengths[1], 0u);
    EXPECT_EQ(lengths[2], 0u);
}

TEST_F(Pacing, TheFrameInWhichTheTickCounterWrapsTakesExactlyItsBudget) {
    fakeNow = 0xFFFFFFF0u;
    initFPS();
    fakeNow = 5;  // wrapped during the frame's work
    controlFPS();
    EXPECT_EQ(skipFrame, 0);
    // the wait ended at once: no time passed in the wait
    EXPECT_EQ(fakeNow, 5u);
}

TEST_F(Pacing, FastPacingNeverWaitsOrSkips) {
    setFastPacing(1);
    fakeNow = 0;
    std::vector<uint32_t> lengths;
    std::vector<int> skips;
    runFrames({0, 200, 0}, &lengths, &skips);
    setFastPacing(0);
    EXPECT_EQ(lengths, (std::vector<uint32_t>{0, 200, 0}));
    EXPECT_EQ(skips, (std::vector<int>{0, 0, 0}));
}

// A browser's clock yields to the page in its wait: every drawn frame must reach it, a late one
// too (else a game that is always late never lets the page run); skipped frames need not.
int waitCalls;
void countingWait(uint32_t until, uint32_t floor) {
    waitCalls++;
    fakeWait(until, floor);
}
const PacingClock countingClock = {fakeTicks, countingWait};

TEST_F(Pacing, EveryDrawnFrameHandsItsWaitToTheClockLateOrNot) {
    setPacingClock(&countingClock);
    struct Case {
        std::vector<uint32_t> work;
        int waits;
    } cases[] = {
        {{5, 5, 5}, 3},         // on time
        {{30, 30, 30, 30}, 4},  // always late, skipping off: every frame drawn and yielding
    };
    setFrameSkipping(0);
    for (const Case &c : cases) {
        fakeNow = 3000;
        waitCalls = 0;
        std::vector<uint32_t> lengths;
        std::vector<int> skips;
        runFrames(c.work, &lengths, &skips);
        EXPECT_EQ(waitCalls, c.waits);
    }
    setFrameSkipping(1);
    // with skipping: the two skipped frames do not wait, the third (drawn though late) does
    fakeNow = 3000;
    waitCalls = 0;
    std::vector<uint32_t> lengths;
    std::vector<int> skips;
    runFrames({100, 0, 0}, &lengths, &skips);
    EXPECT_EQ(skips, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(waitCalls, 1);
}

// The real wait on a clock that counts microseconds: every read of the tick counter costs
// 20 us, and every sleep lasts what was asked plus the oversleep a busy machine adds.
uint64_t fakeMicros, oversleep, slept;
uint32_t microTicks() {
    fakeMicros += 20;
    return static_cast<uint32_t>(fakeMicros / 1000);
}
void microSleep(uint32_t micros) {
    slept += micros + oversleep;
    fakeMicros += micros + oversleep;
}
const PacingClock sleepingClock = {microTicks, nullptr, microSleep};

TEST_F(Pacing, TheWaitSleepsAndStillEndsWithinAMillisecondOfItsTick) {
    setPacingClock(&sleepingClock);
    struct Case {
        uint64_t oversleep;
        uint32_t lateTicks;  // how far past its tick a wait may end
    } cases[] = {{0, 0}, {300, 0}, {900, 1}};
    for (const Case &c : cases) {
        oversleep = c.oversleep;
        slept = 0;
        fakeMicros = 5000000 + 700;  // the tick counter is 0.7 ms into its tick
        initFPS();
        uint32_t groupStart = currentTicks(), frameEnd = groupStart;
        uint64_t waited = 0;
        for (int frame = 0; frame < 6; frame++) {
            fakeMicros += 5000;  // the frame's own work
            uint64_t before = fakeMicros;
            controlFPS();
            waited += fakeMicros - before;
            // frames 17, 17, then the group's 50 ms, as with the busy poll
            uint32_t deadline = frame % 3 == 2 ? groupStart + 50 : frameEnd + 17;
            frameEnd = currentTicks();
            EXPECT_GE(frameEnd, deadline) << "oversleep " << c.oversleep << " frame " << frame;
            EXPECT_LE(frameEnd, deadline + c.lateTicks) << "oversleep " << c.oversleep;
            if (frame % 3 == 2) groupStart = frameEnd;
            EXPECT_EQ(skipFrame, 0);
        }
        // asleep for all but a sliver of the wait: the counter is read only now and then
        EXPECT_GT(slept, waited * 9 / 10) << "oversleep " << c.oversleep;
    }
}

}  // namespace
