// What the parts of the level compiler share: the level being compiled, the rules every tile
// code obeys whatever source it came from, and the messages that name the file and the cell.
#ifndef MAPC_MAPC_H
#define MAPC_MAPC_H

#include <string>
#include <vector>

enum { ROWS = 12, MAX_COLUMNS = 65536, MAX_CODE = 241 };

struct Level {
    const char *path;
    std::string name;  // the level's title for people; the game does not read it
    int title;         // the title level needs no start
    int groundSet;     // index of the ground set, -1 when the level names none
    std::string rows[ROWS];
    std::vector<int> columnLine;  // source line of row 0 of the map block holding each column
    std::vector<int> cellLine;    // Tiled maps: the source line of each cell, column by column
    std::vector<int> grid;        // codes, column by column, 12 rows each
};

inline int columnsOf(const Level &lv) { return static_cast<int>(lv.columnLine.size()); }

// FILE:LINE: message (no line when it is 0).
void reportLine(const char *path, int line, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
// FILE:LINE: cell (column, row): message, on the source line of the cell.
void reportCell(const Level &lv, int col, int row, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));

// The ground set called name, or -1.
int findGroundSet(const std::string &name);
const char *groundSetName(int set);
bool isStartCode(int code);

// Stores a code in the grid after the checks every source gets: within the tile codes, no idle
// hero outside the title level, and a closed door written open.
bool placeCode(Level &lv, int col, int row, int code);

// Reads, checks and writes one level; the exit status of the tool (0, or 1 after a reported fault).
int compileLevel(const char *source, const char *outPath, bool toTmx, const std::string &legendPath);

// tmx.cpp: Tiled maps and compiled levels as sources, Tiled maps as output.
bool readTmx(Level &lv);
bool readCompiled(Level &lv);
bool writeTmx(const Level &lv, const char *outPath);

#endif
