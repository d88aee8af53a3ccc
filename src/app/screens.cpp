// The start-up screen sequence: each row runs its own paced frame loop until its update says so.
#include "app/screens.h"

#include "app/fps.h"
#include "flow/intro.h"
#include "gfx/video.h"
#include "input/input.h"

static const ScreenDef screens[] = {
    {"vorn", vornInit, vornShutdown, vornUpdate, vornRender},
    {"warning", warningInit, warningShutdown, warningUpdate, warningRender},
    {"opensource", opensourceInit, opensourceShutdown, opensourceUpdate, opensourceRender},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

void runScreens(int first) {
    // a new screen is added by inserting a row before the end row
    for (int current = first; screens[current].name; current++) {
        const ScreenDef &s = screens[current];
        // input typed during one screen never leaks into the next
        lastKeyTyped = 0;
        s.init();
        initFPS();
        // the first update runs before any input was polled for this screen; a quit request
        // (the window closed, a signal) ends the sequence as it ends the title
        while (!done && !s.update()) {
            if (!skipFrame) {
                s.render(screen);
                flipScreen();
            }
            controlFPS();
            checkInput();
        }
        s.shutdown();
        if (done) return;
    }
}
