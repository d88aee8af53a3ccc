#ifndef GLUMP_HISCORE_HISCORES_H
#define GLUMP_HISCORE_HISCORES_H

#include <cstdint>

// One row of the table; the file holds the same 16 bytes per row, little-endian.
struct HiscoreEntry {
    char name[9];         // up to 8 characters, NUL-padded; byte 8 is always 0
    uint8_t source;       // HISCORE_PLAYER, HISCORE_DEFAULT or HISCORE_REJECTED
    uint8_t reserved[2];  // carried as found, never written by the game
    int32_t score;
};
static_assert(sizeof(HiscoreEntry) == 16, "a hiscore row is 16 bytes in memory and on disk");

enum {
    HISCORE_ROWS = 10,
    HISCORE_ROW_SIZE = 16,
    HISCORE_FILE_SIZE = HISCORE_ROWS * HISCORE_ROW_SIZE,  // 160
    HISCORE_SEED = 0x5B,        // scrambling seed of hiscores.dat
    HISCORE_MAX = 9999,         // highest score a loaded row may hold: the game's top score
    HISCORE_START_BEST = 1000,  // starting table: row r holds 1000 - 100 * r
    HISCORE_START_STEP = 100,
    HISCORE_NAME_COUNT = 42,
    HISCORE_CODE_COUNT = 8
};

// where a row's name came from
enum { HISCORE_PLAYER = 0, HISCORE_DEFAULT = 1, HISCORE_REJECTED = 2 };

extern HiscoreEntry hiscores[HISCORE_ROWS];  // row 0 the best
extern const char *const score_names[HISCORE_NAME_COUNT];

// reset 0: reads hiscores.dat (a new table when there is none); otherwise makes a new table.
// Switches every name-code option off first, then on again for the names in the table.
void loadHiscores(int reset);
// Puts a player's row in below every row of an equal or higher score, saves, returns its row.
// Only for a score above row 9's.
int saveHiscores(int score, const char *name);
// Writes the scrambled table to hiscores.dat, then applies the name codes.
void saveBuffer();
// Switches on the options whose code words stand in the table; never switches any off.
void checkValid();
// Running XOR over buf with a one-byte seed, and its inverse.
void codebuf(unsigned char *buf, int len, int seed);
void decodebuf(unsigned char *buf, int len, int seed);

// Code word i (0..7) in clear, for the tests only.
const char *hiscoreCodeWord(int i);

#endif
