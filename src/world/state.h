#ifndef GLUMP_WORLD_STATE_H
#define GLUMP_WORLD_STATE_H

#include <cstdint>

// The hero. One instance, owned by the play loop and handed by pointer to every world rule.
struct Figure {
    int32_t x;          // world x of the left edge (16 x 16 box)
    int32_t y;          // world y of the top edge; leaves 0..191 when jumping or falling out
    int32_t vy;         // quarter pixels per frame, positive = down
    int32_t walkCount;  // +1 per frame walking right, -1 walking left
    int32_t timer;      // idle frames while alive; frames to wait once out of play
    int32_t sprite;     // tile image he is drawn with
    int32_t alive;      // 1 while in play
    int32_t dying;      // 1 from a deadly hit until alive drops to 0
    int32_t atExit;     // 1 once the open door is reached
    int32_t jumpLatch;  // no new jump until the action is released
    int32_t bounce;     // 1 = just landed on a monster
    int32_t inGate;     // 1 while overlapping a closing gate (tile 88)
    int32_t hintTimer;  // frames left to show the closed-door hint
    int32_t gateX;      // the gate tile recorded while inGate
    int32_t gateY;
    int32_t platform;   // index into platforms of the lift carrying him, -1 for none
    int32_t deathAnim;  // animation kind showing his death, 0 = none
};

enum {
    appletWidth = 320,
    appletHeight = 192,
    scrollOne = 200,
    scrollTwo = 230,
    MAX_ANIMS = 16,
    MAX_MONST = 16,      // historical; the monster pool really holds MONSTER_SLOTS
    MONSTER_SLOTS = 32,
    PLATFORM_SLOTS = 64,
    MAP_ROWS = 12,
    TILE_SIZE = 16,
    MESSAGE_SIZE = 256,
    LEVEL_COUNT = 11,    // level 0 is the title, 1..10 the game
    START_LIVES = 3,
    XTRA_LIVES = 10,
    MAX_LIVES = 99,
    MAX_SCORE = 9999,
    ENERGY_NORMAL = 10800,
    ENERGY_XTRA = 12800,
    AIR_FULL = 620,
    OUT_OF_PLAY_WAIT = 180
};

// the level grid, column-major: tile (c, r) is element c * 12 + r
extern int32_t *mapData;
extern int32_t *mapOri;     // tiles to restore after animations pass
extern int32_t mapLength;   // columns, >= 1
extern int32_t step;        // world x at the play field's left screen edge

extern int32_t lives;       // 0..99
extern int32_t score;       // 0..9999
extern int32_t energy_max;  // frames
extern int32_t timeLeft;    // frames of energy left
extern int32_t airLeft;     // frames of air left, 0..620
extern int32_t stars;       // stars still to eat
extern int32_t stars0;      // stars counted at load
extern int32_t door;        // mapData index of the door's top-left tile
extern int32_t pcount;      // moving platforms in use, 0..64
extern int32_t startx;      // restart position, pixels
extern int32_t starty;
extern int32_t startf;      // 1 once a checkpoint was taken in this level
extern int32_t checkpoint;  // 1 after a checkpoint was touched since the (re)load
extern int32_t pushForce;   // 0..3 frames of pushing
extern int32_t last_left;
extern int32_t last_right;
extern int32_t level;       // -1 test map, 0 title, 1..10
extern int32_t fruitType;   // -1 random, 0..3 that fruit
extern int32_t simplyGo;    // > 0: stars become fruit
extern int32_t xtraLife;    // >= 1: ten lives
extern int32_t xtraTime;    // >= 1: more energy
// skipX and skipLevel live with the input state, which the level-skip key sets
extern int32_t skipX;       // > 0: level-skip key enabled
extern int32_t skipLevel;   // 1 = current level counts as finished
extern int32_t loaded;      // 0 while a level is being loaded
extern char messageString[MESSAGE_SIZE];
extern int32_t useSound;

// action flags derived from the input by the play loop's key check
extern int32_t jump;
extern int32_t left;
extern int32_t right;
extern int32_t space;
extern int32_t escape;
extern int32_t crawl;
extern int32_t paused;

// play-loop state that the game-start resets touch
extern int32_t workflow;    // menu state
extern int32_t hsRank;      // last hiscore row, -1 none
extern int32_t saved;       // reached level from the savegame, 0 none
extern const char *scroller;  // title scroller text
extern int32_t scrollidx;
extern int32_t scrolldx;
extern int32_t scrollmax;
extern const char *const levelNames[LEVEL_COUNT];

// Once when the play loop starts: flags, pools, game-start resets, tile images, sounds.
void initStuff();
// The resets of initStuff without tiles and sounds; leaves mapData and saved alone.
void initVars();
// The game-start resets with the given hiscore row.
void initVars0(int rank);
void placeFigure(Figure *hero, int x, int y);
// True when the play loop should end the level as finished.
int haveMadeit(const Figure *hero);
// True when the hero can still be hit and can still pick things up.
int isActive(const Figure *hero);
// The message text shown when the hero leaves play; copies and truncates.
void setMessage(const char *text);

#endif
