// The level's enemies: five kinds that walk or fly along the grid by the same few local rules.
// None of them looks for the hero; they only meet him by contact.
#include "world/monsters.h"

#include "app/messages.h"
#include "sound/sfx.h"
#include "world/score.h"
#include "world/tiles.h"

Monster monst[MONSTER_SLOTS];

enum {
    STOMP_POINTS = 3,
    STOMP_MIN_VY = 8,      // a hero landing slower than this is hit, not bouncing
    FAR_LEFT = 250,        // removal band around the scroll position
    FAR_RIGHT = 500,
    FAR_BELOW = 200,
    BURIAL_LOWEST_Y = 183, // below this the centre is no longer tested for a burying tile
    LANDED_FALL = 3,
    NO_SOUND = -1
};

// How each kind moves and what a stomp does to it; index = kind.
struct KindRule {
    int32_t speed;       // |dx| at creation
    int32_t stompable;
    int32_t gravity;     // falls when nothing holds it up
    int32_t ledgeTurn;   // turns back at the end of its floor
    int32_t gapStride;   // walks over a one-tile gap when aligned with the grid
    int32_t stompSound;
    int32_t stompKind;   // the kind it becomes when stomped
    int32_t flatFrames;  // removed when count reaches this while not walking; 0 = never
    int32_t vanishAfter; // removed once count exceeds this; 0 = never
    int32_t wakeAfter;   // stunned: walks back the other way once count exceeds this; 0 = no stun
};

static const KindRule RULES[MONSTER_LAST_KIND + 1] = {
    {0, 0, 0, 0, 0, NO_SOUND, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, SFX_BLUBB, MONSTER_DAVAV, 120, 0, 0},
    {1, 0, 1, 0, 0, NO_SOUND, MONSTER_VADOVU, 0, 0, 0},
    {1, 1, 0, 0, 0, SFX_BAT, MONSTER_DEDEZEVU_HIT, 0, 0, 0},
    {1, 0, 0, 0, 0, NO_SOUND, MONSTER_DEDEZEVU_HIT, 0, 11, 0},
    {1, 0, 0, 0, 0, NO_SOUND, MONSTER_VARERAR, 0, 0, 0},
    {2, 1, 1, 0, 1, SFX_KLACK, MONSTER_YETI, 0, 0, 225},
};

int startMonster(int x, int y, int kind)
{
    if (kind < 1 || kind > MONSTER_LAST_KIND)
        return 0;
    for (int i = 0; i < MONSTER_SLOTS; i++) {
        if (!monst[i].active) {
            setMonster(&monst[i], x, y, kind);
            return 1;
        }
    }
    return 0;
}

void setMonster(Monster *m, int x, int y, int kind)
{
    if (kind < 1 || kind > MONSTER_LAST_KIND)
        return;
    const KindRule *rule = &RULES[kind];
    m->x = x;
    m->y = y;
    m->kind = kind;
    m->active = 1;
    m->dx = -rule->speed;
    m->fall = 0;
    m->count = 0;
    m->hits = 0;
    if (rule->wakeAfter)
        m->resumeDx = m->dx;
    m->stompable = rule->stompable;
}

void killMonster(Monster *m)
{
    m->active = 0;
}

void killMonsters()
{
    for (int i = 0; i < MONSTER_SLOTS; i++)
        killMonster(&monst[i]);
}

// Out of the level sideways, or its centre inside a solid cell (a falling push block reserves
// the cell it enters, which buries whatever stands there).
static int isLost(const Monster *m, int w)
{
    int cx = m->x + TILE_SIZE / 2;
    if (cx < 0 || cx >= w)
        return 1;
    return m->y <= BURIAL_LOWEST_Y && isSolidPos(cx, m->y + TILE_SIZE / 2);
}

static void walkMonster(Monster *m, const KindRule *rule)
{
    int p = m->dx > 0 ? m->x + TILE_SIZE : m->x + m->dx;
    int wall = isSolidPos(p, m->y);
    int ledge = rule->ledgeTurn && !isSolidPos(p, m->y + TILE_SIZE);
    if (wall || ledge)
        m->dx = -m->dx;
    else
        m->x += m->dx;
}

static int isSupported(const Monster *m, const KindRule *rule)
{
    // the ends of the level hold a monster up like ground
    if (isSolidPos(m->x, m->y + TILE_SIZE) || isSolidPos(m->x + TILE_SIZE - 1, m->y + TILE_SIZE))
        return 1;
    if (!rule->gapStride || m->dx == 0 || !isAligned(m->x) || !isAligned(m->y))
        return 0;
    // over a gap: free space ahead at its own height and ground beyond carry it across;
    // a probe beyond the level's ends reads as a wall, so no crossing there
    int p = m->dx > 0 ? m->x + TILE_SIZE : m->x - 1;
    return !isSolidPos(p, m->y) && isSolidPos(p, m->y + TILE_SIZE);
}

static void fallMonster(Monster *m, const KindRule *rule)
{
    if (isSupported(m, rule)) {
        m->y &= ~(TILE_SIZE - 1);
        m->fall = LANDED_FALL;
    } else {
        m->y += m->fall / 3;
        m->fall++;
    }
}

static void stompMonster(Monster *m, Figure *hero)
{
    const KindRule *rule = &RULES[m->kind];
    hero->bounce = 1;
    playSFX(rule->stompSound);
    m->count = 0;
    if (rule->wakeAfter) {
        m->hits++;
        m->resumeDx = m->dx;
    }
    m->dx = 0;
    m->kind = rule->stompKind;
    // a stunned monster pays only for its first stomp
    if (!rule->wakeAfter || m->hits == 1)
        addScore2(STOMP_POINTS, 1);
}

static void meetHero(Monster *m, Figure *hero)
{
    int hx = hero->x;
    int hy = hero->y;
    int above = hx >= m->x - 15 && hx <= m->x + 16 && hy >= m->y - 15 && hy <= m->y - 1;
    if (above && hero->vy >= STOMP_MIN_VY && m->stompable == 1) {
        stompMonster(m, hero);
        return;
    }
    if (hx >= m->x - 12 && hx <= m->x + 13 && hy >= m->y - 9 && hy <= m->y + 10) {
        figureDying(hero, getText(REASONS[m->kind - 1]), DEATH_ANIM[m->kind - 1]);
        playSFX(SFX_AJ);
    }
}

static void runTimers(Monster *m)
{
    const KindRule *rule = &RULES[m->kind];
    if (rule->wakeAfter && m->count > rule->wakeAfter && m->dx == 0)
        m->dx = -m->resumeDx;
    if (rule->vanishAfter && m->count > rule->vanishAfter)
        m->active = 0;
}

// A removal does not end the update: the remaining steps still run for this frame.
void updateMonster(Monster *m, Figure *hero, int scroll)
{
    if (!m->active)
        return;
    int w = mapLength * TILE_SIZE;
    m->count++;

    if (isLost(m, w)) {
        m->active = 0;
    } else if (m->dx != 0 && isAligned(m->y)) {
        walkMonster(m, &RULES[m->kind]);
    } else if (RULES[m->kind].flatFrames && m->count == RULES[m->kind].flatFrames) {
        m->active = 0;
    }

    if (RULES[m->kind].gravity)
        fallMonster(m, &RULES[m->kind]);

    if (isActive(hero) && m->dx != 0)
        meetHero(m, hero);

    runTimers(m);

    if (m->x < scroll - FAR_LEFT || m->x > scroll + FAR_RIGHT || m->y > FAR_BELOW)
        m->active = 0;
}

void updateMonsters(Figure *hero)
{
    for (int i = 0; i < MONSTER_SLOTS; i++)
        updateMonster(&monst[i], hero, step);
}
