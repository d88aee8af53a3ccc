// The play loop: one loop over levels, where level 0 is the title and 1..10 the game. Each
// level start loads the map, places the hero and starts the tune; each frame decides first
// whether the level ends, then updates the world in a fixed order and draws it.
#include "flow/play.h"

#include "app/fps.h"
#include "app/messages.h"
#include "flow/levelend.h"
#include "flow/name_entry.h"
#include "flow/options_screen.h"
#include "flow/savegame.h"
#include "flow/screen_kit.h"
#include "flow/story.h"
#include "flow/title.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "input/input.h"
#include "input/signals.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/hero.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/score.h"
#include "world/tiles.h"

int levelCompleted = 0;
int directLevel = 0;

// OPTIONS_SCREEN: the workflow of the title's options screen
enum { PAUSE_ITEMS = 3, LEVEL_TUNES = 10, OPTIONS_SCREEN = -4 };

static Figure hero;
static int frameCount;
static int inWater;
static int firstLoad;
static int testFlag;

const Figure *currentHero() { return &hero; }

// The first ground below the restart position; with none, the hero starts at starty and falls.
static int dropY() {
    if (startx < 0 || startx >= mapLength * TILE_SIZE) return starty;
    int col = startx / TILE_SIZE;
    for (int p = starty + 16; p <= FIELD_BOTTOM; p++)
        if (isSolidCode(getBlock(col, (p < 0 ? 0 : p) / TILE_SIZE))) return p - 16;
    return starty;
}

static void levelStart() {
    energy_max = timeLeft = xtraTime >= 1 ? ENERGY_XTRA : ENERGY_NORMAL;
    pushForce = 0;
    skipLevel = 0;
    airLeft = AIR_FULL;
    // the title is no level of its own: a finished game still counts as completed there
    if (level != 0) levelCompleted = 0;
    fillRect(screen, 0, 0, 320, 240, BLACK);
    killMonsters();
    clearAnims();
    loadLevel(testFlag ? nullptr : levelNames[level]);
    if (level == 0) {
        setMessage("");
        hero.timer = OUT_OF_PLAY_WAIT;
        hero.alive = 0;
        if (firstLoad) {
            curMusic = 0;
            startTune();
        }
    } else {
        placeFigure(&hero, startx, dropY());
        if (firstLoad) {
            curMusic = level < 1 ? 0 : (level - 1) % LEVEL_TUNES + 1;
            startTune();
        }
    }
    inWater = 0;
    paused = 0;
    frameCount = 0;
    initFPS();
}

// The new-game reset; the caller sets the level.
static void newGameReset(int rank) {
    initVars0(rank);
    done = 0;
    escape = 0;
}

// Back on the title without a hiscore row.
static void backToTitle() { newGameReset(-1); }

// Every change of level or screen. False when run should return.
static bool nextLevel() {
    startx = 16;
    starty = 100;
    startf = 0;
    stopTune();
    firstLoad = 1;
    releaseWait();
    // nor can a click: the hiscore view after a game would close on its first frame
    checkMouseLine(nullptr, nullptr, 0, 0, 0, nullptr);
    lastMouse = 0;
    // a signal ends the game at the first change of screen, whoever cleared the request
    if (escape || quitSignalled()) return false;
    levelStart();
    return true;
}

static void timeAndAir() {
    if (timeLeft > 0 && --timeLeft == 0) {
        hero.timer = OUT_OF_PLAY_WAIT;
        hero.alive = 0;
        setMessage(getText(60));
    }
    if (isWet(&hero)) {
        if (airLeft > 0 && --airLeft == 0 && !hero.dying) figureDying(&hero, getText(61), ANIM_DEATH_DROWNED);
        if (!inWater && hero.alive && !hero.dying) {
            playSFX(SFX_SPLASH);
            inWater = 1;
        }
    } else {
        inWater = 0;
        if (hero.alive && !hero.dying && airLeft <= 618) airLeft += 2;
    }
}

static void selectPauseItem() {
    paused = 0;
    int item = workflow;
    workflow = 0;
    if (item == 1) {
        if (!hero.dying) figureDying(&hero, getText(12), ANIM_DEATH_SUICIDE);
        playSFX(SFX_AJ);
    } else if (item == 2) {
        playSFX(SFX_JIPIE);
    } else {
        escape = 1;
    }
}

enum { PAUSE_MENU_TOP = 124, PAUSE_MENU_HEIGHT = 54, PAUSE_LINE_HEIGHT = 18 };

static void pauseMenuFrame() {
    int line = -1;
    int x = 0, y = PAUSE_MENU_TOP;
    checkMouseLine(&x, &y, 0, PAUSE_MENU_HEIGHT, PAUSE_LINE_HEIGHT, &line);
    bool select = false;
    if (lastMouse && line >= 1 && line <= PAUSE_ITEMS) {
        if (line == workflow)
            select = true;
        else
            workflow = line;
    }
    lastMouse = 0;
    if (lastKeyTyped == INPUT_RIGHT || lastKeyTyped == INPUT_DOWN) {
        workflow = workflow % PAUSE_ITEMS + 1;
        playSFX(SFX_KLONK);
    } else if (lastKeyTyped == INPUT_LEFT || lastKeyTyped == INPUT_UP) {
        workflow = (workflow + PAUSE_ITEMS - 2) % PAUSE_ITEMS + 1;
        playSFX(SFX_KLONK);
    } else if (lastKeyTyped == INPUT_JUMP || lastKeyTyped == INPUT_START) {
        select = true;
    }
    if (select) selectPauseItem();
}

static void quitConfirmation() {
    lastMouse = 0;
    initFPS();
    // a signal asks nobody: it is a yes
    while (lastKeyTyped != INPUT_LEFT && lastKeyTyped != INPUT_RIGHT && !lastMouse &&
           !quitSignalled()) {
        if (!skipFrame) {
            drawScreen(32, &hero, 0);
            darken();
            drawTextCenterAt(screen, getText(62), 96, fontbig);
            drawTextCenterAt(screen, getText(63), 128, font);
            drawTextCenterAt(screen, getText(64), 140, font);
            flipScreen();
        }
        controlFPS();
        checkInput();
    }
    bool yes = quitSignalled() || (lastMouse ? lastmx <= 159 : lastKeyTyped == INPUT_LEFT);
    if (yes) {
        playSFX(SFX_AJ);
    } else {
        done = 0;
        escape = 0;
        playSFX(SFX_JIPIE);
    }
}

enum Ending { PLAY_ON, LIFE_ENDS, QUITS };

// The frame loop's first checks: does the level end this frame?
static Ending levelEndCheck() {
    if (!hero.alive) {
        hero.timer--;
        if (hero.timer <= 0) {
            if (level != 0) return LIFE_ENDS;
        } else if (level > 0 && skipLevel) {
            return LIFE_ENDS;
        }
    } else {
        if (level > 0 && skipLevel) return LIFE_ENDS;
        if (hero.atExit) return escape ? QUITS : LIFE_ENDS;
    }
    return escape ? QUITS : PLAY_ON;
}

// After the last level: the closing pictures, the hiscore entry, then the title.
static bool ending() {
    releaseWait();
    // a quit request only skips the pictures: the new-game reset below clears it
    closeStory();
    // a signal leaves the game before a name was asked for: as after a quit, no row is entered
    int rank = quitSignalled() ? -1 : checkHiscore(&hero);
    newGameReset(rank);
    if (rank >= 0) workflow = -3;
    return nextLevel();
}

// The bonus screen, then the next level (recorded in the savegame) or the ending.
static bool levelDone() {
    showBonusScreen(&hero);
    hero.alive = 1;
    levelCompleted = 1;
    level++;
    if (level == LEVEL_COUNT) return ending();
    if (level > 1) saveGame();
    return nextLevel();
}

// The last life is gone: the same level again with a fresh score, or the title.
static bool gameOverThenNext() {
    int again = gameOver(&hero, &frameCount);
    int played = level;
    newGameReset(hsRank);
    if (again) {
        level = played;
    } else if (hsRank >= 0) {
        workflow = -3;
    }
    return nextLevel();
}

// false when run should return
static bool endOfLife() {
    if (level > 0 && (skipLevel || (hero.alive && hero.atExit))) return levelDone();
    if (testFlag && hero.alive && hero.atExit) {
        levelCompleted = 1;
        stopTune();
        return false;
    }
    lives--;
    if (lives > 0) {
        setMessage("");
        firstLoad = 0;
        releaseWait();
        levelStart();
        return true;
    }
    // in test mode too the last life lost is game over
    return gameOverThenNext();
}

// false when run should return
static bool quitGame() {
    if (testFlag) {
        releaseWait();
        stopTune();
        return false;
    }
    // a signal ends the game wherever it is; changed options are kept as BACK TO MENU keeps them
    if (quitSignalled()) {
        if (workflow == OPTIONS_SCREEN) keepOptions();
        stopTune();
        return false;
    }
    if (level > 0) {
        backToTitle();
        return nextLevel();
    }
    if (workflow < 0) {
        // closing the window in the hiscores or options only leaves them for the menu
        workflow = -workflow;
        done = escape = 0;
        releaseWait();
        firstLoad = 0;
        levelStart();
        return true;
    }
    releaseWait();
    stopTune();
    return false;
}

// NEW GAME or CONTINUE chosen on the title: the story pages, then the first level.
static bool startGame(int fromSave) {
    level = fromSave ? saved + 1 : 1;
    if (level == LEVEL_COUNT) return ending();
    releaseWait();
    storyLine(level);
    if (escape && !quitSignalled()) backToTitle();
    return nextLevel();
}

// One frame of play after the level-end checks; false when run should return.
static bool playFrame() {
    if (level != 0 && frameCount <= START_PHASE_LAST) {
        checkInput();
        int drawn = frameCount;
        if (level > 0 && (lastKeyTyped == INPUT_JUMP || lastKeyTyped == INPUT_START)) {
            drawn = START_PHASE_LAST;
            frameCount = START_PHASE_LAST;
        }
        lastKey = 0;
        lastKeyTyped = 0;
        // a closed window waits for the start phase to end; a signal does not
        if (quitSignalled()) escape = 1;
        drawScreen(drawn, &hero, 1);
        frameCount++;
        return true;
    }
    int allowPause = hero.alive && !hero.dying;
    // a window left for another one pauses the game, as the pause key would
    pauseOnFocusLoss = level > 0 && allowPause && !paused;
    checkKey(level, allowPause);
    pauseOnFocusLoss = 0;
    if (level > 0 && (lastKeyTyped == INPUT_JUMP || lastKeyTyped == INPUT_START)) {
        // jump or start hurries a dying hero off the field and cuts the wait after a death
        if (hero.dying)
            hero.y = 2500;
        else if (!hero.alive)
            hero.timer = 1;
    }
    if (paused) {
        pauseMenuFrame();
    } else {
        updateAnims(&hero);
        updateMonsters(&hero);
        // the platforms tell the hero which lift carries him
        updatePlatforms(&hero);
        if (level == 0) {
            int action = titleFrame(frameCount, &hero);
            frameCount++;
            if (action == TITLE_STAY) return true;
            return startGame(action == TITLE_CONTINUE);
        }
        if (hero.alive) {
            walk(&hero, left, right, jump, crawl, step);
            timeAndAir();
        }
    }
    drawScreen(frameCount, &hero, 1);
    frameCount++;
    if (level != 0 && escape) quitConfirmation();
    return true;
}

void run(int testMode) {
    testFlag = testMode;
    initStuff();
    if (testFlag)
        level = -1;
    else
        saved = loadGame();
    if (directLevel > 0) level = directLevel;
    startx = 16;
    starty = 100;
    startf = 0;
    firstLoad = 1;
    levelStart();
    for (;;) {
        Ending e = levelEndCheck();
        bool goOn = true;
        if (e == LIFE_ENDS)
            goOn = escape ? quitGame() : endOfLife();
        else if (e == QUITS)
            goOn = quitGame();
        else
            goOn = playFrame();
        if (!goOn) return;
    }
}
