#ifndef GLUMP_APP_FPS_H
#define GLUMP_APP_FPS_H

#include <cstdint>

extern int set50HZMode;
extern int use50HzMode;
extern int skipFrame;
// Set while recording or replaying: nothing the game decides may hang on wall-clock time.
extern int frameExact;

// Starts a fresh measurement; call at the start of every paced loop.
void initFPS();
// Ends a frame: waits for its slot, or marks the next frame to be skipped when late.
void controlFPS();

// The millisecond clock pacing reads and waits on; tests put their own in (null: the real one).
// waitUntil returns once the clock reaches until, or at once if it reads below floor (a wrap);
// a clock without one is waited on by sleepThenPoll, which pauses with its sleep.
struct PacingClock {
    uint32_t (*ticks)();
    void (*waitUntil)(uint32_t until, uint32_t floor);
    void (*sleep)(uint32_t micros) = nullptr;
};
void setPacingClock(const PacingClock *clock);
const PacingClock *currentPacingClock();
// The wait of the real clock, on the clock now set: it sleeps through all but the last 2 ms,
// which it polls in naps of a fifth of a millisecond, so the wait ends within a millisecond of
// its tick without keeping a core busy.
void sleepThenPoll(uint32_t until, uint32_t floor);
// With fast pacing on, frames neither wait nor skip (headless replays).
void setFastPacing(int on);
// With skipping off, every frame is drawn however late (recordings stay picture-exact).
void setFrameSkipping(int on);
// Milliseconds on the pacing clock.
uint32_t currentTicks();
// A plain pause of the given milliseconds; none with fast pacing.
void waitMilliseconds(int ms);

#endif
