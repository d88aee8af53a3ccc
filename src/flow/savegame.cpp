#include "flow/savegame.h"

#include <cstdio>
#include <cstdlib>

#include "input/config.h"
#include "input/folders.h"
#include "world/random.h"
#include "world/state.h"

static const char *const SAVEGAME_NAME = "savegame";
static const char *const SAVEGAME_EXTENSION = "dat";
enum { NONCE_DRAWS = 10, LAST_LEVEL = 10 };

// 0 and 0xFFFF would leave the level bare (or merely inverted) in the file
static int isUsableNonce(uint32_t nonce) { return nonce != 0 && nonce != 0xFFFF; }

static uint32_t drawNonce() {
    for (int i = 0; i < NONCE_DRAWS; i++) {
        uint32_t nonce = static_cast<uint32_t>(nextRandom()) & 0xFFFF;
        if (isUsableNonce(nonce)) return nonce;
    }
    return SAVEGAME_FALLBACK_NONCE;
}

// Plain word, low byte first: nonce high, nonce low ^ v, nonce low, nonce high ^ v.
static uint32_t packWord(uint32_t nonce, uint32_t v) {
    uint32_t high = nonce >> 8, low = nonce & 0xFF;
    return high | (low ^ v) << 8 | low << 16 | (high ^ v) << 24;
}

void saveGame() {
    uint32_t v = static_cast<uint32_t>(level - 1) & 0xFF;
    uint32_t word = packWord(drawNonce(), v) ^ SAVEGAME_MASK;
    unsigned char bytes[SAVEGAME_SIZE];
    for (int i = 0; i < SAVEGAME_SIZE; i++) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
    // a savegame that cannot be written still counts for the rest of this run
    saveBINFile(filename(saveFolder, SAVEGAME_NAME, SAVEGAME_EXTENSION), bytes, sizeof bytes);
    saved = level - 1;
}

int loadGame() {
    unsigned char bytes[SAVEGAME_SIZE] = {0, 0, 0, 0};  // missing bytes count as 0
    if (readFileStart(filename(saveFolder, SAVEGAME_NAME, SAVEGAME_EXTENSION), bytes, sizeof bytes) < 0)
        return 0;
    uint32_t word = 0;
    for (int i = 0; i < SAVEGAME_SIZE; i++) word |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    uint32_t plain = word ^ SAVEGAME_MASK;
    uint32_t nonce = (plain & 0xFF) << 8 | (plain >> 16 & 0xFF);
    if (!isUsableNonce(nonce)) return 0;
    uint32_t copies = ((plain >> 8 & 0xFF) | (plain >> 24 & 0xFF) << 8) ^ nonce;
    if ((copies & 0xFF) != copies >> 8) return 0;  // the two copies of the level disagree
    int v = static_cast<int>(copies & 0xFF);
    return v >= 1 && v <= LAST_LEVEL ? v : 0;
}
