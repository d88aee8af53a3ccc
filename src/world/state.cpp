// The state of a game in play: the level grid, the hero's surroundings, lives and score,
// the option flags, and the resets at play-loop start and game start.
#include "world/state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/messages.h"
#include "gfx/tileset.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/tiles.h"

// Both grids start as null; resetPlay sets mapLength to 0 but leaves these pointers and what they
// point to untouched.
int32_t *mapData = nullptr;
int32_t *mapOri = nullptr;
int32_t mapLength = 0;
int32_t step = 0;

int32_t lives = START_LIVES;
int32_t score = 0;
int32_t energy_max = ENERGY_NORMAL;
int32_t timeLeft = ENERGY_NORMAL;
int32_t airLeft = AIR_FULL;
int32_t stars = 0;
int32_t stars0 = 0;
// At -1 isDoorInside fails, so setDoor draws nothing until a door index is stored here.
int32_t door = -1;
int32_t pcount = 0;
int32_t startx = 16;
int32_t starty = 100;
int32_t startf = 0;
int32_t checkpoint = 0;
int32_t pushForce = 0;
int32_t last_left = 0;
int32_t last_right = 0;
int32_t level = 0;
int32_t fruitType = -1;
int32_t simplyGo = -1;
// Any value below 1, including this -1, makes initVars0 hand out START_LIVES rather than
// XTRA_LIVES.
int32_t xtraLife = -1;
int32_t xtraTime = -1;
int32_t loaded = 1;
char messageString[MESSAGE_SIZE];
int32_t useSound = 1;

int32_t jump = 0;
int32_t left = 0;
int32_t right = 0;
int32_t space = 0;
int32_t escape = 0;
int32_t crawl = 0;
int32_t paused = 0;

int32_t workflow = 0;
int32_t hsRank = -1;
int32_t saved = 0;
const char *scroller = nullptr;
int32_t scrollidx = 0;
int32_t scrolldx = 0;
int32_t scrollmax = 0;
const char *const levelNames[LEVEL_COUNT] = {
    "glump400", "glump401", "glump402", "glump403", "glump404", "glump405",
    "glump406", "glump407", "glump408", "glump409", "glump410"};

enum { SCROLLER_MESSAGE = 99 };

// The text goes in as a "%s" argument, so a percent sign in it is copied and never read as a
// format; null gives an empty message, and longer text is cut to 255 characters and still
// terminated.
void setMessage(const char *text) {
    std::snprintf(messageString, sizeof messageString, "%s", text ? text : "");
}

// The scroller text is fetched only on the first call; later calls keep that pointer and just
// recount scrollmax, e.g. a 40-character text gives 40.
void initVars0(int rank) {
    hsRank = rank;
    lives = xtraLife >= 1 ? XTRA_LIVES : START_LIVES;
    score = 0;
    level = 0;
    workflow = 0;
    scrollidx = 0;
    scrolldx = 0;
    if (!scroller) scroller = getText(SCROLLER_MESSAGE);
    scrollmax = static_cast<int32_t>(std::strlen(scroller));
    messageString[0] = '\0';
}

// The resets initStuff and initVars share.
static void resetPlay() {
    // resetPlay ends by calling initVars0(-1), so both resets also clear hsRank, score, level and
    // the scroller position.
    jump = left = right = space = escape = crawl = paused = 0;
    last_left = last_right = 0;
    step = 0;
    stars = 0;
    pushForce = 0;
    mapLength = 0;
    useSound = 1;
    clearAnims();
    killMonsters();
    initVars0(-1);
}

void initStuff() {
    resetPlay();
    initBlocks();
    if (useSound) loadSFX();
    // The level is freed after the pools are emptied; loaded is then 1, while initVars leaves it
    // at 0 for a level being loaded.
    freeLevel();
    saved = 0;
    loaded = 1;
}

void initVars() {
    resetPlay();
    loaded = 0;
}

// Resets only per-life fields; platform, gateX and gateY keep their old values until the play
// rules write them again.
void placeFigure(Figure *hero, int x, int y) {
    hero->x = x;
    hero->y = y;
    hero->alive = 1;
    hero->sprite = TILE_HERO_IDLE;
    hero->vy = 0;
    hero->walkCount = 0;
    hero->timer = 0;
    hero->dying = 0;
    hero->atExit = 0;
    hero->jumpLatch = 0;
    hero->bounce = 0;
    hero->inGate = 0;
    hero->hintTimer = 0;
    hero->deathAnim = 0;
}

// The skip key counts only above the title level; otherwise the hero must still be in play and
// have reached the open door.
int haveMadeit(const Figure *hero) {
    return (level > 0 && skipLevel) || (hero->alive && hero->atExit);
}

int isActive(const Figure *hero) { return hero->alive && !hero->dying; }
