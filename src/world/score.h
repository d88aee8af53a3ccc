#ifndef GLUMP_WORLD_SCORE_H
#define GLUMP_WORLD_SCORE_H

#include "world/state.h"

enum { MONSTER_KINDS = 7 };

// per monster kind 1..7 (entry kind - 1): the death message and the death animation
extern const int REASONS[MONSTER_KINDS];
extern const int DEATH_ANIM[MONSTER_KINDS];

// message-table indices of the deaths that do not come from monsters
enum {
    MSG_SPIKED = 0,
    MSG_GONE = 1,
    MSG_SQUEEZED = 2,
    MSG_DETONATED = 3,
    MSG_KILL_GLUMP = 12,
    MSG_STARVED = 60,
    MSG_DROWNED = 61
};

void addScore(int n);
// The score rule; the extra life only when giveLife is set. 1 when a hundred was crossed.
int addScore2(int n, int giveLife);
void addLife();
void eatStar(Figure *hero);
// Starts the death sequence; the first death wins.
void figureDying(Figure *hero, const char *text, int kind);
// Takes the hero out of play at once.
void killFigure(Figure *hero, const char *text, int kind);

#endif
