// The play field and status area of one frame, drawn back to front from the world state.
// Nothing is cached: every frame is drawn whole, so a frame never depends on the last one
// (except the field rows below a short background picture, which nothing clears).
#include "world/draw.h"

#include <climits>
#include <cstring>

#include "app/fps.h"
#include "app/messages.h"
#include "app/shell.h"
#include "gfx/font.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "world/tiles.h"

enum {
    SCREEN_W = 320,
    SCREEN_H = 240,
    STATUS_Y = appletHeight,     // the status area: rows 192..239
    STATUS_H = SCREEN_H - appletHeight,
    VISIBLE_COLUMNS = 21,        // 20 columns plus the one scrolling in
    BLINK_BIT = 32,
    BAR_X = 64,
    BAR_W = 248,
    BAR_H = 5,
    POWER_Y = 198,
    AIR_Y = 208,
    ROW_Y = 216,                 // the status row of icons and counters
    TEXT_Y = 96,                 // start call, death message, hint, pause title
    HINT_Y = 120,
    MINE_FRAMES = 3,
    MINE_FIRST = 220,
    PLATFORM_SPRITE = TILE_PLATFORM,
    PUSH_SPRITE = TILE_PUSH,
    OTHER_MONSTER_SPRITE = 20,
    NO_SPRITE = -1
};

// messages drawn here, by index of the message table
enum {
    MSG_POWER = 9,
    MSG_AIR = 10,
    MSG_PAUSE = 11,
    MSG_RUN = 15,
    MSG_HINT = 16,
    MSG_HINT_HOW = 17,
    MSG_PRESS_START = 18
};

static const char VERSION_LINE[] = "GLUMP 4 V1.05";

// Text blinks on for 32 frames, off for 32.
static int isBlinkOn(int frame) { return (frame & BLINK_BIT) == 0; }

static void drawCentred(int k, int y, Font f) { drawTextCenterAt(screen, getText(k), y, f); }

// ---- background and tiles

void drawLoop(Surface *image, int offset) {
    int w = surfaceWidth(image);
    if (w <= 0) return;
    int o = offset % w;
    if (o < 0) o += w;
    blitPart(image, o, 0, w - o, surfaceHeight(image), screen, 0, 0);
    for (int x = w - o; x < surfaceWidth(screen); x += w) blitImage(image, x, 0, screen);
}

void drawWBlock(int x, int y, int phase, int which) {
    int sx = x - step;
    if (sx < -15 || sx > SCREEN_W - 1 || y < -15 || y > appletHeight - 1) return;
    int k = (phase & 3) * 2 + (which & 1);
    if (wblocks[k]) blitImage(wblocks[k], sx, y, screen);
}

static void drawTile(int t, int x, int y, int frame) {
    if (t == TILE_WATER_TOP_A || t == TILE_WATER_TOP_B) {
        drawWBlock(x, y, (frame >> 3) & 3, t - TILE_WATER_TOP_A);
    } else if (t == TILE_MINE) {
        // the remainder keeps the dividend's sign: before frame 0 the mine shows 219, 218
        drawSprite(x, y, MINE_FIRST + (frame >> 3) % MINE_FRAMES);
    } else if (t > TILE_EMPTY) {
        drawSprite(x, y, t);
    }
}

void drawTiles(int frame, int layer) {
    int c0 = step >> 4;
    // a map narrower than the screen leaves the columns past its end empty; each column is
    // placed at its own x, so maps longer than 4096 columns line up as well
    for (int c = c0; c < c0 + VISIBLE_COLUMNS && c < mapLength; c++) {
        if (c < 0) continue;
        const int32_t *column = mapData + c * MAP_ROWS;
        for (int r = 0; r < MAP_ROWS; r++) {
            int t = column[r];
            // codes 240 and 241 have no picture: the cells a moving block holds and the ghost
            // marker are invisible, the block itself is an animation
            if (t >= 0 && t < TILE_IMAGES && block_plan[t] == layer)
                drawTile(t, c * TILE_SIZE, r * TILE_SIZE, frame);
        }
    }
}

// ---- things that move

void drawPlatform(const Platform *p) { drawSprite(p->x, p->y, PLATFORM_SPRITE); }

void drawPlatforms() {
    for (int i = 0; i < pcount && i < PLATFORM_SLOTS; i++) drawPlatform(&platforms[i]);
}

static const int BAT[4] = {33, 57, 34, 57};

static int spriteOfDavav(const Monster *m) {
    if (m->dx != 0) return 9 + ((m->count >> 3) & 3);
    // flattened: steady for 64 frames, then flashing in 8-frame steps until it goes
    if (m->count < 64 || (m->count & 8)) return 12;
    return NO_SPRITE;
}

static int spriteOfVadovu(const Monster *m) { return 13 + ((m->count >> 3) & 3); }

static int spriteOfDedezevu(const Monster *m) { return BAT[(m->count / 6) & 3]; }

static int spriteOfDedezevuHit(const Monster *m) { return 35 + (m->count >> 2); }

static int spriteOfVarerar(const Monster *m) { return 53 + ((m->count >> 3) & 3); }

static int spriteOfYeti(const Monster *m) {
    if (m->dx > 0) return 121 + ((m->count >> 2) & 3);
    if (m->dx < 0) return 144 - ((m->count >> 2) & 3);
    return m->count <= 185 ? 125 : 126;
}

typedef int (*MonsterSprite)(const Monster *m);

// by monster kind; any other kind shows picture 20 so that a stray record is seen, not hidden
static const MonsterSprite MONSTER_SPRITES[MONSTER_LAST_KIND + 1] = {
    nullptr, spriteOfDavav, spriteOfVadovu, spriteOfDedezevu, spriteOfDedezevuHit,
    spriteOfVarerar, spriteOfYeti};

void drawMonster(const Monster *m) {
    if (!m->active) return;
    int k = m->kind;
    int sprite = OTHER_MONSTER_SPRITE;
    if (k > 0 && k <= MONSTER_LAST_KIND) sprite = MONSTER_SPRITES[k](m);
    if (sprite != NO_SPRITE) drawSprite(m->x, m->y, sprite);
}

void drawMonsters() {
    for (const Monster &m : monst) drawMonster(&m);
}

static const int EXPLODE[8] = {223, 224, 225, 226, 227, 228, 229, 230};
static const int DEATH_SUICIDE[8] = {24, 24, 24, 184, 185, 186, 187, 186};
static const int DEATH_CRUSHED[8] = {188, 189, 190, 191, 0, 0, 0, 0};
static const int DEATH_DROWNED[8] = {192, 193, 194, 195, 214, 214, 215, 215};
static const int DEATH_EXPLODE[8] = {196, 197, 198, 199, 0, 0, 0, 0};
static const int DEATH_DEAD[8] = {204, 205, 206, 207, 0, 0, 0, 0};
static const int DEATH_SLASH[8] = {208, 209, 210, 211, 0, 0, 0, 0};
static const int DEATH_DROWNED2[4] = {212, 213, 214, 215};

// An animation shown as a run of pictures: entry count >> shift, wrapping round the table
// when it repeats; tile kinds keep a cell, the others a pixel position.
struct FrameRun {
    int kind;
    const int *frames;
    int length;
    int shift;
    int repeats;
    int inCells;
};

static const FrameRun FRAME_RUNS[] = {
    {ANIM_EXPLOSION, EXPLODE, 8, 2, 0, 1},
    {ANIM_DEATH_SUICIDE, DEATH_SUICIDE, 8, 3, 0, 0},
    {ANIM_DEATH_CRUSHED, DEATH_CRUSHED, 8, 2, 0, 0},
    {ANIM_DEATH_DROWNED, DEATH_DROWNED, 8, 3, 0, 0},
    {ANIM_DEATH_EXPLODE, DEATH_EXPLODE, 8, 3, 0, 0},
    {ANIM_DEATH_DEAD, DEATH_DEAD, 8, 3, 0, 0},
    {ANIM_DEATH_SLASH, DEATH_SLASH, 8, 3, 0, 0},
    {ANIM_DEATH_DROWNED2, DEATH_DROWNED2, 4, 4, 1, 0},
};

// A push block on its way from cell (c, r) to (c + dc, r + dr).
struct BlockSlide {
    int kind;
    int dc;
    int dr;
};

static const BlockSlide BLOCK_SLIDES[] = {
    {ANIM_PUSH_RIGHT, 1, 0},
    {ANIM_PUSH_LEFT, -1, 0},
    {ANIM_BLOCK_FALL, 0, 1},
};

// What a moving block passes over: the live grid holds the invisible marker 240 there, so
// the tile as loaded is drawn instead (unless it is the block itself). Off the grid: nothing.
static void drawUnderTile(int c, int r) {
    if (!isCellInside(c, r)) return;
    int t = mapOri[c * MAP_ROWS + r];
    if (t != TILE_PUSH) drawSprite(c * TILE_SIZE, r * TILE_SIZE, t);
}

static void drawFrameRun(const FrameRun *run, const AnimSlot *a) {
    int i = a->count >> run->shift;
    if (run->repeats) i &= run->length - 1;
    if (i < 0 || i >= run->length) return;
    int scale = run->inCells ? TILE_SIZE : 1;
    drawSprite(a->x * scale, a->y * scale, run->frames[i]);
}

static void drawBlockSlide(const BlockSlide *s, const AnimSlot *a) {
    int c = a->x, r = a->y;
    drawUnderTile(c, r);
    drawUnderTile(c + s->dc, r + s->dr);
    int moved = 4 * a->count;
    drawSprite(c * TILE_SIZE + moved * s->dc, r * TILE_SIZE + moved * s->dr, PUSH_SPRITE);
}

void drawAnimation(const AnimSlot *a) {
    if (!a->active) return;
    for (const BlockSlide &s : BLOCK_SLIDES)
        if (s.kind == a->kind) drawBlockSlide(&s, a);
    for (const FrameRun &run : FRAME_RUNS)
        if (run.kind == a->kind) drawFrameRun(&run, a);
}

void drawAnimations() {
    for (const AnimSlot &a : aos) drawAnimation(&a);
}

void drawFigure(const Figure *hero) {
    if (hero->alive && hero->deathAnim == 0) drawSprite(hero->x, hero->y, hero->sprite);
}

// ---- status area

static int clampBar(int w) { return w < 0 ? 0 : w > BAR_W ? BAR_W : w; }

static void drawBar(int y, int w, uint32_t bright, uint32_t dark) {
    w = clampBar(w);
    fillRect(screen, BAR_X, y, w, BAR_H, bright);
    fillRect(screen, BAR_X + w, y, BAR_W - w, BAR_H, dark);
}

// the power bar turns yellow at half and red at a fifth, by whole percent
struct BarColours {
    int upToPct;
    const uint32_t *bright;
    const uint32_t *dark;
};

static const BarColours POWER_COLOURS[] = {
    {20, &RED, &DRED},
    {50, &YELLOW, &DYELLOW},
    {INT_MAX, &GREEN, &DGREEN},
};

static void drawBars() {
    drawTextAt(screen, getText(MSG_POWER), 4, 196, font);
    drawTextAt(screen, getText(MSG_AIR), 4, 206, font);
    // a level without energy would divide by zero; its bar reads empty
    int pct = energy_max > 0 ? timeLeft * 100 / energy_max : 0;
    int pw = energy_max > 0 ? timeLeft * BAR_W / energy_max : 0;
    const BarColours *c = POWER_COLOURS;
    while (pct > c->upToPct) c++;
    drawBar(POWER_Y, pw, *c->bright, *c->dark);
    drawBar(AIR_Y, airLeft * BAR_W / AIR_FULL, BLUE, DBLUE);
}

static void drawIcon(int tile, int x) {
    if (blocks[tile]) blitImageZ(blocks[tile], x, ROW_Y, -8, screen);
}

static int doorIcon() {
    if (stars > 1) return TILE_CHECKPOINT;
    return stars == 1 ? TILE_CHECKPOINT_RAISING : TILE_CHECKPOINT_TAKEN;
}

static void drawStatusRow() {
    drawIcon(TILE_HERO_IDLE, 16);
    drawTextAt(screen, "X", 40, ROW_Y, fontbig);
    drawNumberAt(screen, lives, 64, ROW_Y, 2, 1, fontbig);
    drawIcon(TILE_FRUIT, 104);
    drawNumberAt(screen, score, 124, ROW_Y, 4, 1, fontbig);
    drawIcon(TILE_STAR, 196);
    drawNumberAt(screen, stars, 216, ROW_Y, 2, 1, fontbig);
    drawIcon(doorIcon(), 256);
    drawNumberAt(screen, level, 276, ROW_Y, 2, 1, fontbig);
}

// ---- texts over the field

// A menu of lines one under the other; line k (from 1) blinks while it is the chosen one.
struct MenuLine {
    int message;
    int y;
};

static void drawMenu(const MenuLine *lines, int count, int frame) {
    for (int k = 1; k <= count; k++)
        if (workflow != k || isBlinkOn(frame))
            drawCentred(lines[k - 1].message, lines[k - 1].y, fontbig);
}

enum { PAUSE_ITEMS = 3, TITLE_ITEMS = 5 };
static const MenuLine PAUSE_MENU[PAUSE_ITEMS] = {{12, 124}, {13, 142}, {14, 160}};
static const MenuLine TITLE_MENU[TITLE_ITEMS] = {
    {19, 104}, {20, 122}, {21, 140}, {22, 158}, {14, 176}};

static int isOutOfPlay(const Figure *hero) { return !hero->alive || hero->dying; }

static int hasDeathMessage(const Figure *hero) {
    return lives > 0 && messageString[0] && isOutOfPlay(hero);
}

static int isDimmed(int frame, const Figure *hero) {
    // while his death animation runs the field stays bright; after it the message is read dimmed
    int deathShown = !hero->alive || (hero->dying && hero->deathAnim == 0);
    return (lives > 0 && messageString[0] && deathShown) || frame <= START_PHASE_LAST || paused;
}

static void drawFieldTexts(int frame, Figure *hero) {
    if (isDimmed(frame, hero)) darken();
    if (paused) {
        drawCentred(MSG_PAUSE, TEXT_Y, fontbig);
        drawMenu(PAUSE_MENU, PAUSE_ITEMS, frame);
        return;
    }
    if (escape) return;
    if (isBlinkOn(frame)) {
        if (hasDeathMessage(hero))
            drawTextCenterAt(screen, messageString, TEXT_Y, fontbig);
        else if (frame <= START_PHASE_LAST)
            drawCentred(MSG_RUN, TEXT_Y, fontbig);
    }
    if (hero->hintTimer > 0 && hero->alive && !hero->dying) {
        hero->hintTimer--;
        drawCentred(MSG_HINT, TEXT_Y, fontbig);
        drawCentred(MSG_HINT_HOW, HINT_Y, font);
    }
}

static void drawScroller() {
    if (!scroller || scrollidx < 0 || scrollidx > static_cast<int>(std::strlen(scroller))) return;
    drawTextNAt(screen, scroller + scrollidx, 41, -(scrolldx >> 1), 196, font);
}

static void drawTitleOverlay(int frame) {
    if (logo) {
        int x = (surfaceWidth(screen) - surfaceWidth(logo)) >> 1;
        int y = ((surfaceHeight(screen) - surfaceHeight(logo)) >> 1) - 56;
        blitImage(logo, x, y, screen);
    }
    drawTextCenterAt(screen, VERSION_LINE, 208, fontbig);
    drawScroller();
    if (workflow == 0) {
        if (isBlinkOn(frame)) drawCentred(MSG_PRESS_START, 128, fontbig);
    } else if (workflow <= TITLE_ITEMS) {
        drawMenu(TITLE_MENU, TITLE_ITEMS, frame);
    }
}

// ---- the frame

void drawScreen(int frame, Figure *hero, int present) {
    if (skipFrame) {
        if (present) controlFPS();
        return;
    }
    drawInit(0);
    if (background) {
        drawLoop(background, step / 2);
        fillRect(screen, 0, STATUS_Y, SCREEN_W, STATUS_H, BLACK);
    } else {
        fillRect(screen, 0, 0, SCREEN_W, SCREEN_H, BLACK);
    }
    if (level > 0) drawBars();
    drawTiles(frame, 0);
    drawPlatforms();
    drawMonsters();
    drawAnimations();
    if (frame > START_PHASE_LAST) drawFigure(hero);
    drawTiles(frame, 1);
    if (level == 0) {
        if (workflow >= 0) drawTitleOverlay(frame);
    } else {
        drawStatusRow();
        if (frame >= 0) drawFieldTexts(frame, hero);
    }
    if (present) {
        flipScreen();
        controlFPS();
    }
}
