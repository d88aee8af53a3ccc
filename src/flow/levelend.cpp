// The modal sequences between levels: the bonus count after a finished level and the game-over
// screen with its continue question. Each is a small paced loop drawing the field under its
// texts.
#include "flow/levelend.h"

#include <cstdio>

#include "app/fps.h"
#include "app/messages.h"
#include "flow/name_entry.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "input/input.h"
#include "input/signals.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/monsters.h"
#include "world/tiles.h"

enum {
    BONUS_FIRST = 192,  // the count runs past the start phase, so the field is drawn bright
    BONUS_LAST = 551,
    BONUS_ENERGY_AT = 282,
    BONUS_LIVES_AT = 342,
    BONUS_LIFE_AT = 492,
    FRAMES_PER_SECOND = 60,  // energy is counted in 60ths of a second, also at 50 Hz
    LINE_SIZE = 64,
    MSG_ENERGY_BONUS = 65,
    MSG_LIFE_BONUS = 66,
    MSG_MARVELLOUS = 67,
    MSG_NEXT_LEVEL = 68,
    MSG_APPROACHING = 69,
    MSG_SCORE = 76,
    MSG_GAME_OVER = 77,
    MSG_CONTINUE = 78,
    MSG_LEFT_YES = 63
};

// Adds points to a score below the top, capped there; true when the hundreds grew.
static bool addBonus(int points) {
    if (score >= MAX_SCORE) return false;
    int hundreds = score / 100;
    score += points;
    if (score > MAX_SCORE) score = MAX_SCORE;
    return score / 100 > hundreds;
}

static void drawBonusTexts(int c, const char *energyLine, const char *lifeLine) {
    darken();
    drawTextCenterAt(screen, getText(MSG_MARVELLOUS), 70, fontbig);
    if (c >= BONUS_ENERGY_AT) drawTextCenterAt(screen, energyLine, 110, fontbig);
    if (c >= BONUS_LIVES_AT) drawTextCenterAt(screen, lifeLine, 130, fontbig);
    if (level < LEVEL_COUNT - 1 && (c & 32) == 0) {
        drawTextCenterAt(screen, getText(MSG_NEXT_LEVEL), 160, fontbig);
        drawTextCenterAt(screen, getText(MSG_APPROACHING), 180, fontbig);
    }
}

void showBonusScreen(Figure *hero) {
    playSFX(SFX_JIPIE);
    char energyLine[LINE_SIZE], lifeLine[LINE_SIZE];
    int percent = energy_max > 0 ? timeLeft * 100 / energy_max : 0;
    std::snprintf(energyLine, sizeof energyLine, "%s: %d", getText(MSG_ENERGY_BONUS), percent);
    std::snprintf(lifeLine, sizeof lifeLine, "%s: %d", getText(MSG_LIFE_BONUS), lives);
    playTune(MUSIC_LEVEL_COMPLETE, 0);
    hero->alive = 0;
    initFPS();
    // one extra life at most, however many hundreds both bonuses cross
    bool extraLife = false;
    // no key shortens the count, but a signal ends it
    for (int c = BONUS_FIRST; c <= BONUS_LAST && !quitSignalled(); c++) {
        checkInput();
        lastKey = 0;
        lastKeyTyped = 0;
        if (c == BONUS_ENERGY_AT) extraLife = addBonus(timeLeft / FRAMES_PER_SECOND);
        if (c == BONUS_LIVES_AT && addBonus(lives)) extraLife = true;
        if (c == BONUS_LIFE_AT && extraLife && lives < MAX_LIVES) {
            lives++;
            playSFX(SFX_TADA);
        }
        drawScreen(c, hero, 0);
        if (!skipFrame) {
            drawBonusTexts(c, energyLine, lifeLine);
            flipScreen();
        }
        controlFPS();
    }
}

// One frame of the game-over screen: the field goes on moving (no hero, no lifts) under the
// overlay.
static void gameOverFrame(Figure *hero, int *frame, void (*overlay)(int, const char *),
                          const char *scoreLine) {
    checkKey(level, 0);
    updateAnims(hero);
    updateMonsters(hero);
    drawScreen(*frame, hero, 0);
    // the texts blink with the counter as it stands after this frame
    ++*frame;
    if (!skipFrame) {
        overlay(*frame, scoreLine);
        flipScreen();
    }
    controlFPS();
}

static void drawGameOver(int frame, const char *scoreLine) {
    drawTextCenterAt(screen, getText(MSG_GAME_OVER), 96, fontbig);
    drawTextCenterAt(screen, scoreLine, 136, fontbig);
    if ((frame & 32) == 0 && messageString[0]) drawTextCenterAt(screen, messageString, 116, fontbig);
}

static void drawContinue(int, const char *) {
    darken();
    drawTextCenterAt(screen, getText(MSG_CONTINUE), 96, fontbig);
    drawTextCenterAt(screen, getText(MSG_LEFT_YES), 128, font);
}

int gameOver(Figure *hero, int *frame) {
    curMusic = 0;
    playTune(0, -1);
    releaseWait();
    char scoreLine[LINE_SIZE];
    std::snprintf(scoreLine, sizeof scoreLine, "%s: %d", getText(MSG_SCORE), score);
    initFPS();
    while (!isSpace() && !quitSignalled()) gameOverFrame(hero, frame, drawGameOver, scoreLine);
    releaseWait();
    setMessage("");
    // a signal before the name was asked for leaves no row, as a quit does, and asks nothing
    if (quitSignalled()) {
        hsRank = -1;
        return 0;
    }
    hsRank = checkHiscore(hero);
    initFPS();
    lastMouse = 0;
    while (lastKeyTyped != INPUT_LEFT && lastKeyTyped != INPUT_RIGHT && !lastMouse &&
           !quitSignalled())
        gameOverFrame(hero, frame, drawContinue, scoreLine);
    if (quitSignalled()) return 0;
    if (lastMouse) return lastmx < 160;
    return lastKeyTyped == INPUT_LEFT;
}
