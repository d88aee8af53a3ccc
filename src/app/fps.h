#ifndef GLUMP_APP_FPS_H
#define GLUMP_APP_FPS_H

#include <cstdint>

extern int set50HZMode;
extern int use50HzMode;
extern int skipFrame;

// Starts a fresh measurement; call at the start of every paced loop.
void initFPS();
// Ends a frame: waits for its slot, or marks the next frame to be skipped when late.
void controlFPS();

// The millisecond clock pacing reads; tests and headless replays put their own in.
typedef uint32_t (*TickSource)();
void setTickSource(TickSource source);
// With fast pacing on, frames neither wait nor skip (headless replays).
void setFastPacing(int on);

#endif
