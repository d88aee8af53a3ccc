// The browser build's entry: the page passes the address's options as the command line. Every
// wait of the game goes through the pacing clock, which here gives the browser its turn until the
// frame's deadline, so the page keeps drawing, playing sound and taking input while the game's
// own loops run as on the desktop. Files the game replaces go on to the browser's storage.
#include <SDL.h>
#include <emscripten.h>

#include "app/fps.h"
#include "app/options.h"
#include "app/shell.h"
#include "input/config.h"
#include "platform/web.h"

static uint32_t pageTicks() { return static_cast<uint32_t>(emscripten_get_now()); }

// A timer may fire early or late: it is set again for what is left until the deadline, and the
// frame ends at the first turn the page gives back on or after it. Late frames get a turn too.
static void yieldUntil(uint32_t until, uint32_t floor) {
    glump_frame();
    uint32_t now = pageTicks();
    do {
        emscripten_sleep(now < until && now >= floor ? until - now : 0);
        now = pageTicks();
    } while (now < until && now >= floor);
}

static void sleepInPage(uint32_t micros) { emscripten_sleep(micros / 1000); }

static const PacingClock pageClock = {pageTicks, yieldUntil, sleepInPage};

int main(int argc, char **argv) {
    strictOptions = 1;
    // the pacing gives the page its turn once a frame; SDL's own turn after every present would
    // be a second one, and would put the whole drawing path on the list of waits (web.cmake)
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    setPacingClock(&pageClock);
    setFileSavedHook(glump_store_file);
    return runGame(argc, argv);
}
