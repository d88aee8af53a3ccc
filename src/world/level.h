#ifndef GLUMP_WORLD_LEVEL_H
#define GLUMP_WORLD_LEVEL_H

#include <cstdint>

// The plain level file test mode reads.
#define TEST_MAP_PATH "maps/test.bin"

// Loads and prepares the level entry name from the maps archive; null reads the test map.
// A missing or damaged level is fatal.
void loadLevel(const char *name);
// Prepares the level from a level file image (two bytes of columns - 1, then 12 tile codes per
// column); -1 when the file is damaged, and then no level is loaded.
int buildLevel(const unsigned char *file, int32_t size);
// Brings the column under world x to life: monsters start, hidden traps are armed.
void tileScan(int x);
// One scroll step: step grows by one unless at the end, then the column beyond the screen
// is scanned.
void scrollOnce();
// count scroll steps; nothing for count <= 0.
void moveForward(int count);
void setStart(int x, int y, int flag);
// Releases the level grids (at exit).
void freeLevel();

#endif
