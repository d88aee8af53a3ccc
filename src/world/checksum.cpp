#include "world/checksum.h"

#include <cstddef>
#include <cstring>

#include "world/anims.h"
#include "world/monsters.h"
#include "world/platforms.h"

// FNV-1a over 32-bit words, each taken as its four bytes from the lowest: the same number on
// every machine, and on little-endian ones the number that hashing the records' memory gave,
// which the recordings made so far hold.
static uint32_t mixWords(uint32_t h, const void *data, size_t bytes) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
        uint32_t word;
        std::memcpy(&word, p + i, 4);
        for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((word >> shift) & 0xFF)) * 16777619u;
    }
    return h;
}

// the records are read as words: they must stay 32-bit fields only, without padding
template <typename Record>
constexpr bool isWords() {
    return alignof(Record) == 4 && sizeof(Record) % 4 == 0;
}
static_assert(isWords<Figure>() && isWords<Monster>() && isWords<AnimSlot>() && isWords<Platform>(),
              "the world checksum reads its records as 32-bit words");

uint32_t checksumWorld(const Figure *hero) {
    uint32_t h = 2166136261u;
    const int32_t counters[] = {mapLength, step,  lives,    score, timeLeft, airLeft, stars,
                                level,     door,  pcount,   startx, starty,  startf,  pushForce,
                                last_left, last_right, checkpoint, skipLevel};
    h = mixWords(h, counters, sizeof counters);
    if (mapData) h = mixWords(h, mapData, sizeof(int32_t) * mapLength * MAP_ROWS);
    if (mapOri) h = mixWords(h, mapOri, sizeof(int32_t) * mapLength * MAP_ROWS);
    h = mixWords(h, hero, sizeof *hero);
    h = mixWords(h, monst, sizeof monst);
    h = mixWords(h, aos, sizeof aos);
    h = mixWords(h, platforms, sizeof(Platform) * pcount);
    return h;
}
