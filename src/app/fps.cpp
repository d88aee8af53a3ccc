// Frame pacing: 60 frames a second in groups of 17, 17 and 16 ms (50: 20, 20, 20) on the tick
// counter; a late loop skips drawing of at most two frames in a row to catch up.
#include "app/fps.h"

#include "platform/platform.h"

#include <chrono>
#include <thread>

int set50HZMode = 0;
int use50HzMode = 0;
int skipFrame = 0;
int frameExact = 0;

static uint32_t fpsCurTick;
static uint32_t fpsGrpTick;
static int cntFrames;
static uint32_t fpsSum;
static int framesSkipped;
static int fastPacing = 0;
static int frameSkipping = 1;

// A sleep may end late, and the tick it ends in is not known to the millisecond, so it stops
// short of the deadline; the last milliseconds are polled, with short naps between the reads.
static const uint32_t POLL_MS = 2, NAP_MICROS = 200;

static uint32_t sdlTicks() { return platformTicks(); }

static void sleepMicros(uint32_t micros) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

static const PacingClock sdlClock = {sdlTicks, nullptr, sleepMicros};
static const PacingClock *pacingClock = &sdlClock;

static uint32_t ticks() { return pacingClock->ticks(); }

void sleepThenPoll(uint32_t until, uint32_t floor) {
    for (;;) {
        uint32_t t = ticks();
        if (t >= until || t < floor) return;
        uint32_t left = until - t;
        pacingClock->sleep(left > POLL_MS ? (left - POLL_MS) * 1000 : NAP_MICROS);
    }
}

static void waitForTick(uint32_t until, uint32_t floor) {
    if (pacingClock->waitUntil)
        pacingClock->waitUntil(until, floor);
    else
        sleepThenPoll(until, floor);
}

void setPacingClock(const PacingClock *c) { pacingClock = c ? c : &sdlClock; }
const PacingClock *currentPacingClock() { return pacingClock; }
void setFastPacing(int on) { fastPacing = on; }
void setFrameSkipping(int on) { frameSkipping = on; }

void waitMilliseconds(int ms) {
    if (!fastPacing && ms > 0) platformDelay(ms);
}

uint32_t currentTicks() { return ticks(); }

void initFPS() {
    use50HzMode = set50HZMode;
    skipFrame = 0;
    framesSkipped = 0;
    cntFrames = 0;
    fpsSum = 0;
    fpsCurTick = fpsGrpTick = ticks();
}

void controlFPS() {
    if (fastPacing) {
        skipFrame = 0;
        return;
    }
    uint32_t prev = fpsCurTick;
    uint32_t now = ticks();
    fpsCurTick = now;
    bool third = cntFrames == 2;
    uint32_t budget = third ? (use50HzMode ? 60 : 50) : (use50HzMode ? 20 : 17);
    uint32_t reference = third ? fpsGrpTick : prev;
    if (now < reference) {
        // the tick counter wrapped: count the frame as taking exactly its budget
        now = reference + budget;
        fpsCurTick = now;
    }
    uint32_t elapsed = fpsSum + (now - reference);
    fpsSum = elapsed;
    if (elapsed > budget && framesSkipped < 2 && frameSkipping) {
        fpsSum = elapsed - budget;
        framesSkipped++;
        skipFrame = 1;
    } else {
        // a late frame still hands its (empty) wait to the clock: a browser's clock yields there
        // to the page, which a game always late would otherwise never give a turn
        waitForTick(fpsCurTick + (budget > elapsed ? budget - elapsed : 0), fpsCurTick);
        skipFrame = 0;
        fpsSum = 0;
        framesSkipped = 0;
    }
    uint32_t t = ticks();
    if (cntFrames == 2) {
        cntFrames = 0;
        fpsGrpTick = t;
    } else {
        cntFrames++;
    }
    fpsCurTick = t;
}
