// The title: the title map scrolls slowly behind the logo while the text scroller runs, with
// the attract mode, the five-item menu and the hiscore view; the options screen has its own
// module.
#include "flow/title.h"

#include <cstdio>

#include "app/fps.h"
#include "app/messages.h"
#include "flow/options_screen.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/input.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/random.h"
#include "world/tiles.h"

enum {
    MENU_ITEMS = 5,
    ITEM_NEW_GAME = 1,
    ITEM_CONTINUE = 2,
    ITEM_HISCORES = 3,
    ITEM_OPTIONS = 4,
    ITEM_EXIT = 5,
    WORKFLOW_HISCORES = -3,
    WORKFLOW_OPTIONS = -4,
    MENU_TOP = 104,
    MENU_HEIGHT = 90,
    ATTRACT_HEIGHT = 252,
    LINE_HEIGHT = 18,
    MSG_HISCORES = 21,
    NAME_X = 48,
    SCORE_X = 192,
    ROWS_TOP = 48
};

static void advanceScroller() {
    if (++scrolldx < 16) return;
    scrolldx = 0;
    if (++scrollidx >= scrollmax) scrollidx = 0;
}

static bool isTypedDown() { return lastKeyTyped == INPUT_RIGHT || lastKeyTyped == INPUT_DOWN; }
static bool isTypedUp() { return lastKeyTyped == INPUT_LEFT || lastKeyTyped == INPUT_UP; }

// The clicked line of a list starting at top, or -1.
static int clickedLine(int top, int height) {
    int line = -1;
    int x = 0, y = top;
    checkMouseLine(&x, &y, 0, height, LINE_HEIGHT, &line);
    return line;
}

// Start, pause or jump leaves attract mode; the press is let go first, with the title moving on.
static void leaveAttract(int frame, Figure *hero) {
    do {
        updateAnims(hero);
        updateMonsters(hero);
        drawScreen(frame, hero, 1);
        checkKey(level, 0);
    } while (isSpace());
    workflow = saved > 0 ? ITEM_CONTINUE : ITEM_NEW_GAME;
}

static int activateItem() {
    switch (workflow) {
    case ITEM_NEW_GAME:
    case ITEM_CONTINUE:
        playSFX(SFX_JIPIE);
        return workflow == ITEM_NEW_GAME ? TITLE_NEW_GAME : TITLE_CONTINUE;
    case ITEM_HISCORES:
        workflow = WORKFLOW_HISCORES;
        break;
    case ITEM_OPTIONS:
        workflow = WORKFLOW_OPTIONS;
        openOptions();
        break;
    default:
        // no confirmation: the program ends after the release wait
        playSFX(SFX_AJ);
        escape = 1;
        break;
    }
    return TITLE_STAY;
}

static int menuFrame() {
    int line = clickedLine(MENU_TOP, MENU_HEIGHT);
    if (line >= 1 && line <= MENU_ITEMS) {
        // a click on the chosen item starts it; on another it chooses that one
        if (line == workflow)
            lastKeyTyped = INPUT_START;
        else
            workflow = line;
    }
    lastMouse = 0;
    if (isTypedDown()) {
        workflow = workflow % MENU_ITEMS + 1;
        playSFX(SFX_KLONK);
    } else if (isTypedUp()) {
        workflow = (workflow + MENU_ITEMS - 2) % MENU_ITEMS + 1;
        playSFX(SFX_KLONK);
    } else if (isSpace()) {
        return activateItem();
    }
    return TITLE_STAY;
}

static int attractFrame(int frame, Figure *hero) {
    if (clickedLine(0, ATTRACT_HEIGHT) >= 1) {
        workflow = ITEM_NEW_GAME;
        return menuFrame();
    }
    if (isSpace()) {
        leaveAttract(frame, hero);
    } else if (isTypedDown()) {
        workflow = ITEM_NEW_GAME;
        playSFX(SFX_KLONK);
    } else if (isTypedUp()) {
        workflow = ITEM_EXIT;
        playSFX(SFX_KLONK);
    }
    return TITLE_STAY;
}

static void hiscoresFrame() {
    if (isSpace() || lastMouse) {
        hsRank = -1;
        workflow = ITEM_HISCORES;
        // the click that closed the view must not pick a menu item on the next frame
        checkMouseLine(nullptr, nullptr, 0, 0, 0, nullptr);
        lastMouse = 0;
    }
}

static void drawHiscores(int frame) {
    darken();
    drawTextCenterAt(screen, getText(MSG_HISCORES), 16, fontbig);
    for (int i = 0; i < HISCORE_ROWS; i++) {
        // the row just entered blinks
        if (i == hsRank && (frame & 32)) continue;
        int y = ROWS_TOP + LINE_HEIGHT * i;
        char points[16];
        std::snprintf(points, sizeof points, "%05d", hiscores[i].score);
        drawTextAt(screen, hiscores[i].name, NAME_X, y, fontbig);
        drawTextAt(screen, points, SCORE_X, y, fontbig);
    }
}

int titleFrame(int frame, Figure *hero) {
    // the title keeps the random sequence moving, so no two games start alike
    nextRandom();
    int action = TITLE_STAY;
    if (workflow == WORKFLOW_OPTIONS && cfgStatus == 1) {
        captureFrame();
    } else {
        scrollOnce();
        if (workflow == 0)
            action = attractFrame(frame, hero);
        else if (workflow > 0)
            action = menuFrame();
        else if (workflow == WORKFLOW_HISCORES)
            hiscoresFrame();
        else
            optionsFrame();
    }
    if (action != TITLE_STAY) return action;
    drawScreen(frame, hero, workflow >= 0);
    if (workflow >= 0) {
        advanceScroller();
        return TITLE_STAY;
    }
    if (!skipFrame) {
        if (workflow == WORKFLOW_HISCORES)
            drawHiscores(frame);
        else
            drawOptions();
        flipScreen();
    }
    controlFPS();
    return TITLE_STAY;
}
