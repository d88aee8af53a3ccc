// The title: the title map scrolls slowly behind the logo while the text scroller runs; start
// begins a new game.
#include "flow/title.h"

#include <cstdlib>

#include "input/input.h"
#include "world/draw.h"
#include "world/level.h"
#include "world/tiles.h"

static void advanceScroller() {
    if (++scrolldx < 16) return;
    scrolldx = 0;
    if (++scrollidx >= scrollmax) scrollidx = 0;
}

int titleFrame(int frame, Figure *hero) {
    // the title keeps the random sequence moving, so no two games start alike
    std::rand();
    scrollOnce();
    bool start = workflow == 0 && isSpace();
    drawScreen(frame, hero, workflow >= 0);
    if (workflow >= 0) advanceScroller();
    return start ? TITLE_START_GAME : TITLE_STAY;
}
