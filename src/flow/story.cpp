// Story pages: a full-screen picture with one line of text under it, each held until the player
// types start, pause or jump or clicks.
#include "flow/story.h"

#include "app/fps.h"
#include "app/messages.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/video.h"
#include "input/input.h"
#include "world/state.h"
#include "world/tiles.h"

struct StoryPage {
    const char *picture;
    int message;
};

enum { OPENING_PAGES = 4, CLOSING_PAGES = 2, TEXT_TOP = 200 };

static const StoryPage OPENING[OPENING_PAGES] = {
    {"storya", 72}, {"storyb", 73}, {"storyc", 74}, {"storyd", 75}};
static const StoryPage CLOSING[CLOSING_PAGES] = {{"storye", 70}, {"storyf", 71}};

// One frame of a page: poll, draw unless skipped, pace.
static void pageFrame(Surface *picture, int message) {
    checkKey(level, 0);
    if (!skipFrame) {
        blitImage(picture, 0, 0, screen);
        fillRect(screen, 0, TEXT_TOP, 320, 240 - TEXT_TOP, BLACK);
        drawTextCenterAt(screen, getText(message), 208, fontbig);
        flipScreen();
    }
    controlFPS();
}

static void showOpeningPage(const StoryPage *page) {
    Surface *picture = loadGFX(page->picture, 0, 0, 0, 0);
    lastMouse = 0;
    initFPS();
    while (!isSpace() && !escape && !lastMouse) pageFrame(picture, page->message);
    // the key that ended the page keeps the page while it keeps arriving, so one press
    // never skips two pages
    while (isSpace() && !escape) pageFrame(picture, page->message);
    freeSurface(picture);
}

void storyLine(int lvl) {
    int first = lvl == 1 ? 0 : OPENING_PAGES - 1;
    for (int i = first; i < OPENING_PAGES; i++) showOpeningPage(&OPENING[i]);
    fillRect(screen, 0, 0, 320, 240, BLACK);
}

void closeStory() {
    for (const StoryPage &page : CLOSING) {
        Surface *picture = loadGFX(page.picture, 0, 0, 0, 0);
        initFPS();
        // the ending never clears the click, so one click ends both pages
        bool typed = false;
        for (;;) {
            if (isSpace()) {
                typed = true;
                break;
            }
            if (escape || lastMouse) break;
            pageFrame(picture, page.message);
        }
        if (typed) {
            do pageFrame(picture, page.message);
            while (isSpace());
        }
        freeSurface(picture);
    }
}
