// The name entry: up and down turn the letter under the cursor through A..Z and space, left and
// right (or jump, or pause) move the cursor, start finishes. A held control repeats every 11
// frames and nothing is read in between.
#include "flow/name_entry.h"

#include <cstring>

#include "app/fps.h"
#include "app/messages.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/input.h"
#include "input/signals.h"
#include "world/draw.h"

enum { NAME_LENGTH = 8, REPEAT_DELAY = 10, RELEASE_STEP_MS = 100, MSG_ENTER_NAME = 59 };

static const int ADVANCE_BITS = INPUT_RIGHT | INPUT_JUMP | INPUT_PAUSE;

// The letter after (or before) c in the ring A..Z, space.
static char nextLetter(char c) { return c == 'Z' ? ' ' : c == ' ' ? 'A' : static_cast<char>(c + 1); }
static char previousLetter(char c) { return c == 'A' ? ' ' : c == ' ' ? 'Z' : static_cast<char>(c - 1); }

struct NameEntry {
    char name[NAME_LENGTH + 1];
    char cursor[NAME_LENGTH + 1];
    int p;
    int delay;
    bool saveNow;  // the eighth letter was confirmed without start held
};

// Reads the held controls once; the first that applies acts.
static void editName(NameEntry *e) {
    if (e->delay > 0) {
        e->delay--;
        return;
    }
    checkKey(level, 0);
    if (lastKey & INPUT_DOWN) {
        e->name[e->p] = previousLetter(e->name[e->p]);
    } else if (lastKey & INPUT_UP) {
        e->name[e->p] = nextLetter(e->name[e->p]);
    } else if (e->p > 0 && (lastKey & INPUT_LEFT)) {
        e->cursor[e->p--] = ' ';
        e->cursor[e->p] = '-';
    } else if (lastKey & ADVANCE_BITS) {
        e->cursor[e->p] = ' ';
        if (e->p == NAME_LENGTH - 1) {
            if (space)
                e->p = NAME_LENGTH;
            else
                e->saveNow = true;
            return;
        }
        e->p++;
        e->cursor[e->p] = '-';
        if (e->name[e->p] == '.') e->name[e->p] = 'A';
    } else {
        return;
    }
    e->delay = REPEAT_DELAY;
}

static void drawEntry(const NameEntry *e, Figure *hero) {
    drawScreen(-1, hero, 0);
    darken();
    drawTextCenterAt(screen, getText(MSG_ENTER_NAME), 96, fontbig);
    drawTextCenterAt(screen, e->name, 136, fontbig);
    drawTextCenterAt(screen, e->cursor, 148, fontbig);
    flipScreen();
}

int checkHiscore(Figure *hero) {
    hsRank = -1;
    if (score <= hiscores[HISCORE_ROWS - 1].score) return -1;
    NameEntry e = {"A.......", "-       ", 0, 0, false};
    initFPS();
    // a signal keeps the name as far as it was spelt
    while (!space && !e.saveNow && e.p < NAME_LENGTH && !quitSignalled()) {
        editName(&e);
        if (e.saveNow) break;
        if (!skipFrame) drawEntry(&e, hero);
        controlFPS();
    }
    if (!e.saveNow) {
        do {
            checkKey(level, 0);
            waitMilliseconds(RELEASE_STEP_MS);
        } while (space && !quitSignalled());
        // the letter under the cursor is the last one kept; dots never remain
        if (e.p < NAME_LENGTH) e.name[e.p + 1] = '\0';
    }
    hsRank = saveHiscores(score, e.name);
    return hsRank;
}
