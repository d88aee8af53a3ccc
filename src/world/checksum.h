#ifndef GLUMP_WORLD_CHECKSUM_H
#define GLUMP_WORLD_CHECKSUM_H

#include <cstdint>

#include "world/state.h"

// A fingerprint of everything the world rules move: grid, scroll, counters, the hero and
// every monster, animation and platform. Two runs that agree on it play the same game.
uint32_t checksumWorld(const Figure *hero);

#endif
