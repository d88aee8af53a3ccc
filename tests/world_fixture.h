#ifndef GLUMP_TESTS_WORLD_FIXTURE_H
#define GLUMP_TESTS_WORLD_FIXTURE_H

// A small hand-made grid in place of a loaded level, for the world tests.
#include <cstdlib>
#include <cstring>

#include "world/anims.h"
#include "world/level.h"
#include "world/state.h"

// cells is a column-major list of 12 * columns codes, or null for an empty grid
inline void makeGrid(int columns, const int *cells = nullptr) {
    freeLevel();
    mapLength = columns;
    size_t bytes = sizeof(int32_t) * 12 * columns;
    mapData = static_cast<int32_t *>(std::calloc(1, bytes));
    mapOri = static_cast<int32_t *>(std::calloc(1, bytes));
    if (cells) {
        std::memcpy(mapData, cells, bytes);
        std::memcpy(mapOri, cells, bytes);
    }
    clearAnims();
}

inline int &cellData(int col, int row) { return mapData[col * 12 + row]; }
inline int &cellOri(int col, int row) { return mapOri[col * 12 + row]; }

// A hero in play at (x, y) falling at vy, on no lift.
inline Figure heroAt(int x, int y, int vy) {
    Figure h{};
    h.x = x;
    h.y = y;
    h.vy = vy;
    h.alive = 1;
    h.platform = -1;
    return h;
}

// A hero who cannot meet anything.
inline Figure farHero() { return heroAt(5000, 0, 7); }

// puts a code into both grids, as a loaded level holds it
inline void putTile(int col, int row, int code) {
    cellData(col, row) = code;
    cellOri(col, row) = code;
}

#endif
