// Score, extra lives, stars and the two ways a life ends.
#include "world/score.h"

#include "sound/sfx.h"
#include "world/anims.h"
#include "world/tiles.h"

const int REASONS[MONSTER_KINDS] = {4, 5, 6, 6, 7, 8, 3};
const int DEATH_ANIM[MONSTER_KINDS] = {18, 17, 18, 18, 19, 17, 0};

enum { POINTS_PER_LIFE = 100, DEATH_JUMP_VY = -16 };

void addLife() {
    if (lives >= MAX_LIVES) return;
    playSFX(SFX_TADA);
    lives++;
}

int addScore2(int n, int giveLife) {
    if (score > MAX_SCORE - 1) return 0;
    int oldHundred = score / POINTS_PER_LIFE;
    int sum = score + n;
    score = sum <= MAX_SCORE ? sum : MAX_SCORE;
    // crossing several hundreds at once still pays one life
    if (oldHundred >= score / POINTS_PER_LIFE) return 0;
    if (giveLife) addLife();
    return 1;
}

void addScore(int n) { addScore2(n, 1); }

void eatStar(Figure *hero) {
    addScore(1);
    if (--stars != 0) return;
    playSFX(SFX_KLACK);
    setDoor(1);
    hero->hintTimer = 0;
}

void figureDying(Figure *hero, const char *text, int kind) {
    if (hero->dying) return;
    hero->dying = 1;
    hero->timer = 0;
    setMessage(text);
    playSFX(SFX_AJ);
    hero->deathAnim = kind;
    if (kind <= 0) {
        hero->vy = DEATH_JUMP_VY;
        return;
    }
    hero->vy = 0;
    if (claimAnim(hero->x, hero->y, kind) >= 0) return;
    // without a slot to show it the death falls back to the jump out of the field,
    // so that the life still ends
    hero->deathAnim = 0;
    hero->vy = DEATH_JUMP_VY;
}

void killFigure(Figure *hero, const char *text, int kind) {
    hero->alive = 0;
    hero->timer = OUT_OF_PLAY_WAIT;
    setMessage(text);
    if (kind > 0 && hero->deathAnim == 0) startAnim(hero->x, hero->y, kind);
}
