#include "world/checksum.h"

#include <cstddef>

#include "world/anims.h"
#include "world/monsters.h"
#include "world/platforms.h"

// FNV-1a over the bytes of plain records
static uint32_t mix(uint32_t h, const void *data, size_t size) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}

uint32_t checksumWorld(const Figure *hero) {
    uint32_t h = 2166136261u;
    const int32_t counters[] = {mapLength, step,  lives,    score, timeLeft, airLeft, stars,
                                level,     door,  pcount,   startx, starty,  startf,  pushForce,
                                last_left, last_right, checkpoint, skipLevel};
    h = mix(h, counters, sizeof counters);
    if (mapData) h = mix(h, mapData, sizeof(int32_t) * mapLength * MAP_ROWS);
    if (mapOri) h = mix(h, mapOri, sizeof(int32_t) * mapLength * MAP_ROWS);
    h = mix(h, hero, sizeof *hero);
    h = mix(h, monst, sizeof monst);
    h = mix(h, aos, sizeof aos);
    h = mix(h, platforms, sizeof(Platform) * pcount);
    return h;
}
