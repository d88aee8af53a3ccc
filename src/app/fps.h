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
// waitUntil returns once the clock reaches until, or at once if it reads below floor (a wrap).
struct PacingClock {
    uint32_t (*ticks)();
    void (*waitUntil)(uint32_t until, uint32_t floor);
};
void setPacingClock(const PacingClock *clock);
// With fast pacing on, frames neither wait nor skip (headless replays).
void setFastPacing(int on);
// With skipping off, every frame is drawn however late (recordings stay picture-exact).
void setFrameSkipping(int on);
// Milliseconds on the pacing clock.
uint32_t currentTicks();
// A plain pause of the given milliseconds; none with fast pacing.
void waitMilliseconds(int ms);

#endif
