#ifndef GLUMP_FLOW_SAVEGAME_H
#define GLUMP_FLOW_SAVEGAME_H

#include <cstdint>

// savegame.dat holds one word: the reached level twice and a random nonce, XOR this mask
constexpr uint32_t SAVEGAME_MASK = 0x6B3D91E4u;
// the nonce when the generator gives no usable one in ten draws
constexpr uint32_t SAVEGAME_FALLBACK_NONCE = 0x4C7Bu;
constexpr int SAVEGAME_SIZE = 4;

// Records level - 1 (the level just completed) in savegame.dat and in saved.
void saveGame();
// The reached level 1..10 from savegame.dat, 0 when there is none or it is damaged.
int loadGame();

#endif
