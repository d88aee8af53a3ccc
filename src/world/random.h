#ifndef GLUMP_WORLD_RANDOM_H
#define GLUMP_WORLD_RANDOM_H

// The game's own random numbers, the same sequence on every C library and platform: recordings
// replay alike in the browser build, whose C library draws other numbers than the desktop's. It
// is the sequence of glibc's rand(), which the recordings made so far were played with.
void seedRandom(unsigned seed);
// The next number, 0 to 2^31 - 1.
int nextRandom();

#endif
