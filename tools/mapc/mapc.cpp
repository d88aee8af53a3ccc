// mapc: compiles a level source (a 12-row character grid with a legend, described in
// assets/maps/README.md) into the game's level file.
//
//   mapc [--tmx] [--legend LEGEND.txt] SOURCE OUT
//
// SOURCE is a text source, a Tiled map (.tmx) or a compiled level (.bin); OUT is the level file,
// or with --tmx a Tiled map. Without --legend the legend.txt beside a text source is read when
// there is one; the level's own "tile" lines override it. Every fault is reported as
// FILE:LINE: cell (column, row): what is wrong, and then nothing is written, so a broken level
// never reaches the archive.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mapc.h"

enum { MAX_LIFTS = 64, CODE_LIFT = 66, CODE_CHECKPOINT = 17, CODE_STAR = 41, CODE_IDLE_HERO = 24 };

// A legend character stands either for a fixed code or for a piece of the level's ground set.
enum Role { ROLE_CODE, ROLE_TOP, ROLE_FILL, ROLE_LEFT, ROLE_RIGHT, ROLE_PLAT, ROLE_WALL,
            ROLE_COLUMN, ROLE_DECO1, ROLE_DECO2, ROLE_DECO3, ROLE_DECO4, ROLE_FRONT1,
            ROLE_FRONT2, ROLE_SURFACE, ROLE_COUNT };

static const char *const ROLE_NAMES[ROLE_COUNT] = {
    "", "top", "fill", "left", "right", "plat", "wall", "column", "deco1", "deco2", "deco3",
    "deco4", "front1", "front2", "surface"};

struct GroundSet {
    const char *name;
    int code[ROLE_SURFACE];  // by role; ROLE_CODE unused
};

// Where a set has no piece of its own the nearest one stands in (a desert ledge is sand top).
// Each set also owns four background and two foreground decorations.
static const GroundSet GROUND_SETS[] = {
    {"meadow", {0, 21, 23, 43, 44, 63, 64, 64, 29, 30, 31, 32, 81, 82}},
    {"castle", {0, 73, 74, 75, 76, 79, 77, 78, 90, 96, 113, 112, 101, 102}},
    {"ice", {0, 130, 131, 132, 133, 134, 131, 131, 115, 116, 135, 115, 107, 108}},
    {"forest", {0, 150, 151, 152, 153, 154, 151, 151, 158, 173, 174, 159, 118, 155}},
    {"desert", {0, 169, 170, 171, 172, 169, 170, 170, 178, 179, 216, 178, 167, 168}},
    {"factory", {0, 234, 235, 236, 237, 238, 239, 239, 217, 218, 217, 218, 176, 177}},
};
static const int GROUND_SET_COUNT = sizeof GROUND_SETS / sizeof GROUND_SETS[0];

// Codes the hero can stand on when the level starts: solid and push blocks. The lift (66) is
// solid too, but the loader empties its cell, so it never holds a start.
struct CodeRange {
    int first, last;
};
static const CodeRange GROUND_CODES[] = {
    {20, 23}, {25, 25}, {40, 40}, {43, 44}, {63, 64}, {69, 69}, {73, 80}, {100, 100},
    {120, 120}, {130, 134}, {150, 154}, {169, 172}, {180, 181}, {234, 240}};

// Lifts turn at these as at solid cells.
static const int LETHAL_CODES[] = {87, 105, 140};

// The hero pictures the loader takes as the start in every level, the title and the test map.
// 24 is one only in levels 1 to 10, so it is refused rather than trusted.
static const int START_CODES[] = {1, 2, 3, 4, 5, 6, 7, 8, 65, 68};

// The door's four pieces by their offset from its top-left cell. The file must hold the open
// door, which the loader closes while stars are left, so a closed door in a source is opened.
struct DoorPiece {
    int open, closed, dx, dy;
};
static const DoorPiece DOOR_PIECES[] = {{27, 38, 0, 0}, {47, 58, 0, 1}, {28, 39, 1, 0}, {48, 59, 1, 1}};

struct LegendEntry {
    int defined;
    int role;
    int code;
};

static LegendEntry legend[256];

static void report(const char *path, int line, int col, int row, const char *fmt, va_list args) {
    if (line > 0)
        std::fprintf(stderr, "%s:%d: ", path, line);
    else
        std::fprintf(stderr, "%s: ", path);
    if (col >= 0) std::fprintf(stderr, "cell (%d, %d): ", col, row);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}

void reportLine(const char *path, int line, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    report(path, line, -1, 0, fmt, args);
    va_end(args);
}

// A cell of the grid, found on the source line of its row.
void reportCell(const Level &lv, int col, int row, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int line = lv.cellLine.empty() ? lv.columnLine[col] + row : lv.cellLine[col * ROWS + row];
    report(lv.path, line, col, row, fmt, args);
    va_end(args);
}

// A cell while its block is read, before the block's columns are known.
static void reportRowCell(const Level &lv, int line, int col, int row, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    report(lv.path, line, col, row, fmt, args);
    va_end(args);
}

static bool readLines(const char *path, std::vector<std::string> &lines) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    std::string line;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line += static_cast<char>(ch);
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(f);
    return true;
}

static bool startsWord(const std::string &text, const char *word) {
    size_t n = std::strlen(word);
    return text.compare(0, n, word) == 0 && (text.size() == n || text[n] == ' ' || text[n] == '\t');
}

static bool isSkippable(const std::string &text) {
    return text.empty() || text[0] == '#' || text.find_first_not_of(" \t") == std::string::npos;
}

// "tile C VALUE [description]": C is one printable character, VALUE a code 0..255 or a role.
static bool parseTile(const char *path, int lineNo, const std::string &text) {
    if (text.size() < 8 || text[4] != ' ' || text[6] != ' ' || text[5] <= ' ' || text[5] > '~') {
        reportLine(path, lineNo, "expected 'tile CHAR VALUE', with one printable character");
        return false;
    }
    LegendEntry &e = legend[static_cast<unsigned char>(text[5])];
    size_t start = text.find_first_not_of(" \t", 7);
    std::string value;
    if (start != std::string::npos) value = text.substr(start, text.find_first_of(" \t", start) - start);
    for (int role = ROLE_TOP; role < ROLE_COUNT; role++) {
        if (value == ROLE_NAMES[role]) {
            e = {1, role, 0};
            return true;
        }
    }
    char *rest = nullptr;
    long code = std::strtol(value.c_str(), &rest, 10);
    if (value.empty() || *rest != '\0' || value[0] == '-' || code > 255) {
        reportLine(path, lineNo, "'%s' is neither a code 0..255 nor a ground piece "
                   "(top fill left right plat wall column deco1..deco4 front1 front2 surface)", value.c_str());
        return false;
    }
    e = {1, ROLE_CODE, static_cast<int>(code)};
    return true;
}

static bool readLegend(const char *path) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        reportLine(path, 0, "cannot read the legend");
        return false;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        if (isSkippable(lines[i])) continue;
        if (!startsWord(lines[i], "tile")) {
            reportLine(path, static_cast<int>(i + 1), "expected 'tile CHAR VALUE'");
            return false;
        }
        if (!parseTile(path, static_cast<int>(i + 1), lines[i])) return false;
    }
    return true;
}

static std::string headerValue(const std::string &text) {
    size_t start = text.find_first_not_of(" \t", text.find(':') + 1);
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

int findGroundSet(const std::string &name) {
    for (int i = 0; i < GROUND_SET_COUNT; i++)
        if (name == GROUND_SETS[i].name) return i;
    return -1;
}

const char *groundSetName(int set) { return GROUND_SETS[set].name; }

static bool parseHeader(Level &lv, int lineNo, const std::string &text) {
    std::string value = headerValue(text);
    if (text.compare(0, 5, "name:") == 0) {
        lv.name = value;
        return true;
    }
    if (text.compare(0, 6, "title:") == 0 && (value == "yes" || value == "no")) {
        lv.title = value == "yes";
        return true;
    }
    if (text.compare(0, 4, "set:") == 0) {
        lv.groundSet = findGroundSet(value);
        if (lv.groundSet >= 0) return true;
        reportLine(lv.path, lineNo, "unknown ground set '%s' (meadow castle ice forest desert factory)",
                   value.c_str());
        return false;
    }
    reportLine(lv.path, lineNo, "expected 'name:', 'set:', 'title: yes|no', 'tile CHAR VALUE' or 'map'");
    return false;
}

// One "map" line and the 12 rows after it: a stretch of columns appended on the right.
static bool readBlock(Level &lv, const std::vector<std::string> &lines, size_t mapLine) {
    int firstRow = static_cast<int>(mapLine) + 2;
    if (mapLine + ROWS >= lines.size()) {
        reportLine(lv.path, static_cast<int>(mapLine + 1), "the map block has only %d of its 12 rows",
                   static_cast<int>(lines.size() - mapLine - 1));
        return false;
    }
    int start = static_cast<int>(lv.columnLine.size());
    int width = static_cast<int>(lines[mapLine + 1].size());
    if (width == 0) {
        reportLine(lv.path, firstRow, "the map block's first row is empty");
        return false;
    }
    for (int r = 0; r < ROWS; r++) {
        const std::string &row = lines[mapLine + 1 + r];
        int len = static_cast<int>(row.size());
        if (len != width) {
            reportRowCell(lv, firstRow + r, start + (len < width ? len : width), r,
                          "ragged row: %d characters where the block's first row has %d", len, width);
            return false;
        }
    }
    for (int r = 0; r < ROWS; r++) lv.rows[r] += lines[mapLine + 1 + r];
    lv.columnLine.insert(lv.columnLine.end(), width, firstRow);
    return true;
}

// A '#' line straight after a block's 12 rows is a comment, but one as wide as the block and
// made of legend characters is more likely a 13th row of ground that the block silently drops.
static void warnThirteenthRow(const Level &lv, const std::vector<std::string> &lines, size_t mapLine) {
    size_t after = mapLine + ROWS + 1;
    if (after >= lines.size()) return;
    const std::string &text = lines[after];
    if (text.empty() || text[0] != '#' || text.size() != lines[mapLine + 1].size()) return;
    for (char ch : text)
        if (!legend[static_cast<unsigned char>(ch)].defined) return;
    reportLine(lv.path, static_cast<int>(after + 1), "warning: this '#' line right after the 12 rows "
               "of a map block looks like a 13th row; a block has exactly 12 rows, so it is read as a comment");
}

static bool readSource(Level &lv) {
    std::vector<std::string> lines;
    if (!readLines(lv.path, lines)) {
        reportLine(lv.path, 0, "cannot read the level source");
        return false;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &text = lines[i];
        int lineNo = static_cast<int>(i + 1);
        if (isSkippable(text)) continue;
        if (startsWord(text, "map")) {
            if (!readBlock(lv, lines, i)) return false;
            warnThirteenthRow(lv, lines, i);
            i += ROWS;
        } else if (startsWord(text, "tile")) {
            if (!parseTile(lv.path, lineNo, text)) return false;
        } else if (!parseHeader(lv, lineNo, text)) {
            return false;
        }
    }
    if (lv.columnLine.empty()) {
        reportLine(lv.path, 0, "no map: a level needs at least one 'map' block of 12 rows");
        return false;
    }
    if (lv.columnLine.size() > MAX_COLUMNS) {
        reportLine(lv.path, 0, "%d columns; a level holds at most %d",
                   static_cast<int>(lv.columnLine.size()), MAX_COLUMNS);
        return false;
    }
    return true;
}

static int openDoorCode(int code) {
    for (const DoorPiece &p : DOOR_PIECES)
        if (code == p.closed) return p.open;
    return code;
}

static bool translateCell(Level &lv, int c, int r) {
    unsigned char ch = static_cast<unsigned char>(lv.rows[r][c]);
    const LegendEntry &e = legend[ch];
    if (!e.defined) {
        reportCell(lv, c, r, "unknown character '%c' (not in the legend)", ch);
        return false;
    }
    int code = e.code;
    if (e.role == ROLE_SURFACE) {
        code = 160 + (c & 1);  // the two halves of the water strip alternate along the surface
    } else if (e.role != ROLE_CODE) {
        if (lv.groundSet < 0) {
            reportCell(lv, c, r, "'%c' is the ground piece '%s' but the level names no ground set",
                       ch, ROLE_NAMES[e.role]);
            return false;
        }
        code = GROUND_SETS[lv.groundSet].code[e.role];
    }
    if (code > MAX_CODE) {
        reportCell(lv, c, r, "code %d ('%c') is above %d, the last tile code", code, ch, MAX_CODE);
        return false;
    }
    return placeCode(lv, c, r, code);
}

bool placeCode(Level &lv, int col, int row, int code) {
    if (code > MAX_CODE) {
        reportCell(lv, col, row, "code %d is above %d, the last tile code", code, MAX_CODE);
        return false;
    }
    if (code == CODE_IDLE_HERO && !lv.title) {
        reportCell(lv, col, row, "code 24 is a start marker in levels 1 to 10 only; "
                   "place the start with a hero code (1..8, 65, 68)");
        return false;
    }
    lv.grid[col * ROWS + row] = openDoorCode(code);
    return true;
}

static bool translateGrid(Level &lv) {
    int columns = static_cast<int>(lv.columnLine.size());
    lv.grid.assign(columns * ROWS, 0);
    for (int c = 0; c < columns; c++)
        for (int r = 0; r < ROWS; r++)
            if (!translateCell(lv, c, r)) return false;
    return true;
}

static int codeAt(const Level &lv, int c, int r) {
    int columns = static_cast<int>(lv.columnLine.size());
    if (c < 0 || c >= columns || r < 0 || r >= ROWS) return -1;
    return lv.grid[c * ROWS + r];
}

static bool isGroundCode(int code) {
    for (const CodeRange &g : GROUND_CODES)
        if (code >= g.first && code <= g.last) return true;
    return false;
}

bool isStartCode(int code) {
    for (int s : START_CODES)
        if (code == s) return true;
    return false;
}

// The game drops the hero from a start or a checkpoint onto the first ground below it in its
// column, and would search for ever if there is none.
static bool hasGroundBelow(const Level &lv, int c, int r) {
    for (int below = r + 1; below < ROWS; below++)
        if (isGroundCode(codeAt(lv, c, below))) return true;
    return false;
}

static bool checkStart(const Level &lv) {
    if (lv.title) return true;
    int found = -1;
    for (int i = 0; i < static_cast<int>(lv.grid.size()); i++) {
        if (!isStartCode(lv.grid[i])) continue;
        if (found >= 0) {
            reportCell(lv, i / ROWS, i % ROWS, "a second start marker; the first is at (%d, %d)",
                       found / ROWS, found % ROWS);
            return false;
        }
        found = i;
    }
    if (found < 0) {
        reportLine(lv.path, 0, "no start marker (a hero code 1..8, 65, 68); only the title "
                   "level ('title: yes') may leave it out");
        return false;
    }
    if (!hasGroundBelow(lv, found / ROWS, found % ROWS)) {
        reportCell(lv, found / ROWS, found % ROWS, "no ground below the start in its column");
        return false;
    }
    return true;
}

// The first piece missing from the door whose top-left cell is (left, top), or -1.
static int missingDoorPiece(const Level &lv, int left, int top) {
    for (int i = 0; i < 4; i++) {
        const DoorPiece &p = DOOR_PIECES[i];
        if (codeAt(lv, left + p.dx, top + p.dy) != p.open) return i;
    }
    return -1;
}

// The loader keeps only the last door it finds and closes only that one, so a level has one.
static bool checkDoor(const Level &lv) {
    int door = -1, star = -1;
    for (int i = 0; i < static_cast<int>(lv.grid.size()); i++) {
        int c = i / ROWS, r = i % ROWS;
        if (lv.grid[i] == CODE_STAR && star < 0) star = i;
        for (const DoorPiece &p : DOOR_PIECES) {
            if (lv.grid[i] != p.open) continue;
            int left = c - p.dx, top = r - p.dy;
            int missing = missingDoorPiece(lv, left, top);
            if (missing >= 0) {
                const DoorPiece &m = DOOR_PIECES[missing];
                int mc = left + m.dx, mr = top + m.dy;
                if (codeAt(lv, mc, mr) < 0) {  // the door hangs off the map
                    mc = c;
                    mr = r;
                }
                reportCell(lv, mc, mr, "the door needs its piece %d here to be a full 2 x 2 door "
                           "(27 28 over 47 48, or closed 38 39 over 58 59)", m.open);
                return false;
            }
            if (p.dx == 0 && p.dy == 0) {
                if (door >= 0) {
                    reportCell(lv, c, r, "a second door; the first is at (%d, %d)", door / ROWS,
                               door % ROWS);
                    return false;
                }
                door = i;
            }
        }
    }
    if (star >= 0 && door < 0) {
        reportCell(lv, star / ROWS, star % ROWS, "the level has stars but no door");
        return false;
    }
    return true;
}

static bool checkCheckpoints(const Level &lv) {
    for (int i = 0; i < static_cast<int>(lv.grid.size()); i++) {
        if (lv.grid[i] != CODE_CHECKPOINT || hasGroundBelow(lv, i / ROWS, i % ROWS)) continue;
        reportCell(lv, i / ROWS, i % ROWS, "no ground below the checkpoint in its column");
        return false;
    }
    return true;
}

static bool isLethalCode(int code) {
    for (int lethal : LETHAL_CODES)
        if (code == lethal) return true;
    return false;
}

// A lift starts by moving one cell down without looking, so that cell must be free, and from
// the bottom row nothing turns it back. The loader makes at most 64 lifts and leaves every tile
// after the 64th uninterpreted.
static bool checkLifts(const Level &lv) {
    int lifts = 0;
    for (int i = 0; i < static_cast<int>(lv.grid.size()); i++) {
        if (lv.grid[i] != CODE_LIFT) continue;
        int c = i / ROWS, r = i % ROWS;
        if (r == ROWS - 1) {
            reportCell(lv, c, r, "a lift in the bottom row sinks out of the field");
            return false;
        }
        int below = codeAt(lv, c, r + 1);
        if (isGroundCode(below) || below == CODE_LIFT || isLethalCode(below)) {
            reportCell(lv, c, r, "a lift starts downwards and would sink into the code %d below it",
                       below);
            return false;
        }
        if (++lifts > MAX_LIFTS) {
            reportCell(lv, c, r, "more than %d lifts", MAX_LIFTS);
            return false;
        }
    }
    return true;
}

static bool (*const CHECKS[])(const Level &) = {checkStart, checkDoor, checkCheckpoints, checkLifts};

static bool writeLevel(const Level &lv, const char *outPath) {
    int columns = static_cast<int>(lv.columnLine.size());
    std::vector<unsigned char> bytes;
    bytes.push_back((columns - 1) & 0xFF);
    bytes.push_back(((columns - 1) >> 8) & 0xFF);
    for (int code : lv.grid) bytes.push_back(static_cast<unsigned char>(code));
    FILE *f = std::fopen(outPath, "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        reportLine(outPath, 0, "cannot write the level file");
        std::remove(outPath);
    }
    return ok;
}

static std::string besideSource(const char *source, const char *name) {
    std::string path = source;
    size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

static bool fileExists(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

static bool hasExtension(const char *path, const char *ext) {
    size_t n = std::strlen(path), e = std::strlen(ext);
    return n > e && std::strcmp(path + n - e, ext) == 0;
}

static bool readText(Level &lv, std::string legendPath) {
    if (legendPath.empty() && fileExists(besideSource(lv.path, "legend.txt")))
        legendPath = besideSource(lv.path, "legend.txt");
    if (!legendPath.empty() && !readLegend(legendPath.c_str())) return false;
    return readSource(lv) && translateGrid(lv);
}

int compileLevel(const char *source, const char *outPath, bool toTmx, const std::string &legendPath) {
    Level lv;
    lv.path = source;
    lv.title = 0;
    lv.groundSet = -1;
    bool read = hasExtension(lv.path, ".tmx")   ? readTmx(lv)
                : hasExtension(lv.path, ".bin") ? readCompiled(lv)
                                                : readText(lv, legendPath);
    if (!read) return 1;
    for (bool (*check)(const Level &) : CHECKS)
        if (!check(lv)) return 1;
    return (toTmx ? writeTmx(lv, outPath) : writeLevel(lv, outPath)) ? 0 : 1;
}
