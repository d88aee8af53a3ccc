// The controls and the tune as every screen sees them: the action flags derived from one input
// poll, the wait for a key to be let go between screens, and the tune that runs now.
#include "flow/screen_kit.h"

#include "app/fps.h"
#include "input/config.h"
#include "input/input.h"
#include "sound/music.h"
#include "world/state.h"
#include "world/tiles.h"

int curMusic = 0;

static MusicModule *music;

void checkKey(int lvl, int allowPause) {
    checkInput();
    int jumpBits = INPUT_JUMP | (cfgUp2Jump ? INPUT_UP : 0);
    if (lastKey & INPUT_START) space = 1;
    if (lastKey & INPUT_LEFT)
        left = 1;
    else if (lastKey & INPUT_RIGHT)
        right = 1;
    if (lastKey & jumpBits) jump = 1;
    if (lastKey & INPUT_DOWN) crawl = 1;
    if (done) escape = 1;
    if (allowPause && lvl > 0 && (lastKeyTyped == INPUT_START || lastKeyTyped == INPUT_PAUSE) &&
        !paused) {
        lastKeyTyped = 0;
        workflow = 2;
        paused = 1;
    }
    // a flag set above stays set; with up-to-jump off, holding up neither sets nor clears jump
    if (!(lastKey & INPUT_START)) space = 0;
    if (!(lastKey & INPUT_LEFT)) left = 0;
    if (!(lastKey & INPUT_RIGHT)) right = 0;
    if (!(lastKey & (INPUT_JUMP | INPUT_UP))) jump = 0;
    if (!(lastKey & INPUT_DOWN)) crawl = 0;
}

void releaseWait() {
    while (isSpace()) {
        checkKey(level, 0);
        waitMilliseconds(100);
    }
}

void stopTune() {
    if (music) stopMusic(music);
    music = nullptr;
}

void playTune(int index, int loops) {
    stopTune();
    music = loadMusic(index);
    if (music) MP_PlayMusic(music, loops);
}

void startTune() {
    music = loadMusic(curMusic);
    if (music) MP_FadeInMusic(music, -1, 300);
}
