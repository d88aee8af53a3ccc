#include "hiscore/hiscores.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/fps.h"
#include "input/config.h"
#include "input/folders.h"
#include "input/input.h"
#include "world/random.h"
#include "world/state.h"

static_assert(static_cast<int>(HISCORE_MAX) == static_cast<int>(MAX_SCORE),
              "a rejected table holds the game's top score");

HiscoreEntry hiscores[HISCORE_ROWS] = {
    {"", HISCORE_DEFAULT, {0, 0}, 1000}, {"", HISCORE_DEFAULT, {0, 0}, 900},
    {"", HISCORE_DEFAULT, {0, 0}, 800},  {"", HISCORE_DEFAULT, {0, 0}, 700},
    {"", HISCORE_DEFAULT, {0, 0}, 600},  {"", HISCORE_DEFAULT, {0, 0}, 500},
    {"", HISCORE_DEFAULT, {0, 0}, 400},  {"", HISCORE_DEFAULT, {0, 0}, 300},
    {"", HISCORE_DEFAULT, {0, 0}, 200},  {"", HISCORE_DEFAULT, {0, 0}, 100}};

const char *const score_names[HISCORE_NAME_COUNT] = {
    "BLOBBY",  "WOBBLER", "SQUISHY", "BOUNCER", "JELLYBOB", "GOOBER",  "PUDDING",
    "SLURPY",  "MUNCHER", "NIBBLES", "ZIPZAP",  "BUBBLES",  "GIGGLES", "WIGGLY",
    "FLUBBER", "NOODLE",  "DOODLE",  "PICKLE",  "MUFFIN",   "WAFFLES", "SPROUT",
    "TWINKLE", "BOP",     "ZOINK",   "KERPLOP", "SPLODGE",  "GLOOP",   "SPLAT",
    "FIZZY",   "POPCORN", "GUMDROP", "HOPPER",  "DIZZY",    "ROLYPOLY", "SNUFFLE",
    "PUMPKIN", "TOFFEE",  "CRUMPET", "SQUIDGE", "TADPOLE",  "BUMBLE",  "BONKERS"};

static const char *const REJECTED_NAME = "CHEATER";
static const char *const HISCORE_NAME = "hiscores";
static const char *const HISCORE_EXTENSION = "dat";

// The name codes, each byte XOR CODE_KEY (the padding NULs too), so the words never show
// in the binary as text. By position:
//   0 fruitType 0      1 fruitType 1      2 fruitType 2      3 fruitType 3
//   4 xtraLife         5 xtraTime         6 simplyGo         7 skipX (level-skip key)
// The lowest fruit code in the table wins.
enum { CODE_KEY = 0xA7, CODE_SIZE = 9 };
static const unsigned char scrambledCodes[HISCORE_CODE_COUNT][CODE_SIZE] = {
    {0xF7, 0xEE, 0xF7, 0xF7, 0xEE, 0xE9, 0xA7, 0xA7, 0xA7},
    {0xF7, 0xEB, 0xF2, 0xEA, 0xF3, 0xF5, 0xE2, 0xE2, 0xA7},
    {0xE4, 0xEF, 0xE2, 0xF5, 0xF5, 0xEE, 0xE2, 0xF4, 0xA7},
    {0xEA, 0xE2, 0xEB, 0xE8, 0xE9, 0xF4, 0xA7, 0xA7, 0xA7},
    {0xE4, 0xE6, 0xF3, 0xEB, 0xEE, 0xF1, 0xE2, 0xF4, 0xA7},
    {0xE9, 0xE8, 0x87, 0xEF, 0xF2, 0xF5, 0xF5, 0xFE, 0xA7},
    {0xF4, 0xF3, 0xE6, 0xF5, 0xE1, 0xE8, 0xE8, 0xE3, 0xA7},
    {0xEF, 0xE8, 0xF7, 0x87, 0xF4, 0xEC, 0xEE, 0xF7, 0xA7}};
enum { CODE_FRUITS = 4, CODE_XTRA_LIFE = 4, CODE_XTRA_TIME = 5, CODE_SIMPLY_GO = 6, CODE_SKIP = 7 };

static char codeWords[HISCORE_CODE_COUNT][CODE_SIZE];
static int nameTaken[HISCORE_NAME_COUNT];

static void unscrambleCodes() {
    for (int i = 0; i < HISCORE_CODE_COUNT; i++)
        for (int j = 0; j < CODE_SIZE; j++)
            codeWords[i][j] = static_cast<char>(scrambledCodes[i][j] ^ CODE_KEY);
}

const char *hiscoreCodeWord(int i) {
    if (i < 0 || i >= HISCORE_CODE_COUNT) return nullptr;
    unscrambleCodes();
    return codeWords[i];
}

void codebuf(unsigned char *buf, int len, int seed) {
    unsigned char last = static_cast<unsigned char>(seed);
    for (int i = 0; i < len; i++) {
        buf[i] = static_cast<unsigned char>(buf[i] ^ last);
        last = buf[i];
    }
}

void decodebuf(unsigned char *buf, int len, int seed) {
    unsigned char last = static_cast<unsigned char>(seed);
    for (int i = 0; i < len; i++) {
        unsigned char stored = buf[i];
        buf[i] = static_cast<unsigned char>(stored ^ last);
        last = stored;
    }
}

// The file image, field by field, little-endian whatever the host.
static void packTable(unsigned char *image) {
    for (int r = 0; r < HISCORE_ROWS; r++) {
        unsigned char *row = image + r * HISCORE_ROW_SIZE;
        const HiscoreEntry &e = hiscores[r];
        for (int i = 0; i < 9; i++) row[i] = static_cast<unsigned char>(e.name[i]);
        row[9] = e.source;
        row[10] = e.reserved[0];
        row[11] = e.reserved[1];
        uint32_t score = static_cast<uint32_t>(e.score);
        for (int i = 0; i < 4; i++) row[12 + i] = static_cast<unsigned char>(score >> (8 * i));
    }
}

static void unpackTable(const unsigned char *image) {
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const unsigned char *row = image + r * HISCORE_ROW_SIZE;
        HiscoreEntry &e = hiscores[r];
        for (int i = 0; i < 9; i++) e.name[i] = static_cast<char>(row[i]);
        e.source = row[9];
        e.reserved[0] = row[10];
        e.reserved[1] = row[11];
        uint32_t score = 0;
        for (int i = 0; i < 4; i++) score |= static_cast<uint32_t>(row[12 + i]) << (8 * i);
        e.score = static_cast<int32_t>(score);
    }
}

// Reads the file over the table; bytes it lacks keep the table's values and are unscrambled
// along with the rest. 0 when there is no file to read.
static int readTable() {
    unsigned char image[HISCORE_FILE_SIZE];
    packTable(image);
    if (readFileStart(filename(saveFolder, HISCORE_NAME, HISCORE_EXTENSION), image, sizeof image) < 0)
        return 0;
    decodebuf(image, HISCORE_FILE_SIZE, HISCORE_SEED);
    unpackTable(image);
    return 1;
}

static int isPlausible(const HiscoreEntry &e) {
    return e.name[8] == 0 && static_cast<uint32_t>(e.score) <= HISCORE_MAX &&
           e.source <= HISCORE_REJECTED;
}

// A random default name not yet handed out since the last load.
static void giveDefaultName(HiscoreEntry &e) {
    int k = nextRandom() % HISCORE_NAME_COUNT;
    while (nameTaken[k]) k = (k + 1) % HISCORE_NAME_COUNT;
    nameTaken[k] = 1;
    std::memset(e.name, 0, sizeof e.name);
    std::strncpy(e.name, score_names[k], sizeof e.name - 1);
}

static void rejectTable() {
    for (HiscoreEntry &e : hiscores) {
        std::memset(e.name, 0, sizeof e.name);
        std::strncpy(e.name, REJECTED_NAME, sizeof e.name - 1);
        e.source = HISCORE_REJECTED;
        e.score = HISCORE_MAX;
    }
}

static void makeTable(int reset) {
    // a reset starts again from the starting scores, so resetting over and over cannot
    // drift the table upwards
    if (reset)
        for (int r = 0; r < HISCORE_ROWS; r++)
            hiscores[r].score = HISCORE_START_BEST - HISCORE_START_STEP * r;
    // a recording or replay must draw the same numbers, so the generator keeps its state then
    if (!frameExact) seedRandom(currentTicks());
    for (HiscoreEntry &e : hiscores) {
        giveDefaultName(e);
        e.source = HISCORE_DEFAULT;
        e.score += nextRandom() % 100;
    }
    saveBuffer();
}

void loadHiscores(int reset) {
    fruitType = simplyGo = xtraLife = xtraTime = skipX = -1;
    std::memset(nameTaken, 0, sizeof nameTaken);
    if (reset || !readTable()) {
        makeTable(reset);
        return;
    }
    for (HiscoreEntry &e : hiscores) {
        if (!isPlausible(e)) {
            rejectTable();
            saveBuffer();
            return;
        }
        if (e.source == HISCORE_DEFAULT || e.name[0] == 0) giveDefaultName(e);
    }
    checkValid();
}

int saveHiscores(int score, const char *name) {
    // equal scores rank below the rows that hold them; the old row 9 falls off
    int row = HISCORE_ROWS - 1;
    while (row > 0 && score > hiscores[row - 1].score) {
        hiscores[row] = hiscores[row - 1];
        row--;
    }
    HiscoreEntry &e = hiscores[row];
    std::memset(e.name, 0, sizeof e.name);
    if (name) std::strncpy(e.name, name, sizeof e.name - 1);
    e.source = HISCORE_PLAYER;
    e.score = score;
    saveBuffer();
    return row;
}

void saveBuffer() {
    unsigned char image[HISCORE_FILE_SIZE];
    packTable(image);
    codebuf(image, HISCORE_FILE_SIZE, HISCORE_SEED);
    // a table that cannot be written simply stays in memory
    saveBINFile(filename(saveFolder, HISCORE_NAME, HISCORE_EXTENSION), image, sizeof image);
    checkValid();
}

static int tableHolds(const char *word) {
    for (const HiscoreEntry &e : hiscores)
        if (std::strncmp(e.name, word, sizeof e.name) == 0) return 1;
    return 0;
}

void checkValid() {
    unscrambleCodes();
    for (int c = 0; c < CODE_FRUITS; c++)
        if (tableHolds(codeWords[c])) {
            fruitType = c;
            break;
        }
    if (tableHolds(codeWords[CODE_XTRA_LIFE])) xtraLife = 1;
    if (tableHolds(codeWords[CODE_XTRA_TIME])) xtraTime = 1;
    if (tableHolds(codeWords[CODE_SIMPLY_GO])) simplyGo = 1;
    if (tableHolds(codeWords[CODE_SKIP])) skipX = 1;
}
