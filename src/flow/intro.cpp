// The intro screens: a bobbing studio mascot with its sliding logo and jingle, then two texts.
#include "flow/intro.h"

#include <cmath>

#include "app/fps.h"
#include "app/messages.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/video.h"
#include "input/input.h"
#include "sound/music.h"

// JINGLE_FRAMES: how long the jingle counts as playing when the run must not depend on the
// sound card (recording and replay)
enum { JINGLE = 12, PATH_STEPS = 512, LOGO_START = 360, JINGLE_FRAMES = 180 };

static Surface *mascot;
static Surface *studioLogo;
static MusicModule *jingle;
static int j, dj, gx, gy;
static int arrivedAt;  // dj when the logo came to rest
static int tcos[PATH_STEPS], tsin[PATH_STEPS];

static void fillPathTables() {
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < PATH_STEPS; i++) {
        // truncated toward zero, as integers
        tcos[i] = static_cast<int>(1024.0 * std::cos(2.0 * pi * i / PATH_STEPS));
        tsin[i] = static_cast<int>(1024.0 * std::sin(2.0 * pi * i / PATH_STEPS));
    }
}

static int logoRest() { return (320 - surfaceWidth(studioLogo)) >> 1; }
static int logoTop() { return 180 - surfaceHeight(studioLogo); }

int vornInit() {
    fillPathTables();
    mascot = loadGFX("tk-vorn", 1, 255, 0, 255);
    studioLogo = loadGFX("tk-logo", 1, 255, 0, 255);
    jingle = loadMusic(JINGLE);
    fillRect(screen, 0, 0, 320, 240, BLACK);
    j = LOGO_START;
    dj = 0;
    gx = gy = 0;
    lastMouse = 0;
    return 0;
}

int vornShutdown() {
    freeSurface(mascot);
    freeSurface(studioLogo);
    mascot = studioLogo = nullptr;
    if (jingle) stopMusic(jingle);
    jingle = nullptr;
    return 0;
}

int vornUpdate() {
    dj++;
    // nothing ends the screen before the logo has arrived
    if (j > logoRest()) return 0;
    if (lastKeyTyped || lastMouse) return 1;
    if (!jingle) return 0;
    return frameExact ? dj - arrivedAt >= JINGLE_FRAMES : !MP_PlayingMusic();
}

int vornRender(Surface *target) {
    // the screen is not cleared: moving things erase where they were
    fillRect(target, gx, gy, surfaceWidth(mascot), surfaceHeight(mascot), BLACK);
    fillRect(target, j, logoTop(), surfaceWidth(studioLogo), surfaceHeight(studioLogo), BLACK);
    gx = 160 - surfaceWidth(mascot) / 2 + (tcos[dj & 511] >> 7);
    gy = 100 - surfaceHeight(mascot) / 2 + (tsin[(3 * dj) & 511] >> 7);
    blitImage(mascot, gx, gy, target);
    int rest = logoRest();
    if (j > rest) {
        j -= 2;
        if (j <= rest) {
            j = rest;
            arrivedAt = dj;
            if (jingle) MP_PlayMusic(jingle, 1);
        }
    }
    blitImage(studioLogo, j, logoTop(), target);
    return 0;
}

struct TextLine {
    int message;
    int y;
};

static const TextLine warningLines[] = {{91, 90},  {92, 110}, {93, 120}, {94, 130},
                                        {95, 150}, {96, 160}, {97, 170}, {89, 200}};
static const TextLine creditLines[] = {{80, 80},  {81, 90},  {82, 100}, {83, 120}, {84, 130},
                                       {85, 150}, {86, 160}, {87, 170}, {88, 180}, {89, 210}};

static void drawTextPage(Surface *target, int title, const TextLine *lines, int count) {
    fillRect(target, 0, 0, 320, 240, BLACK);
    drawTextCenterAt(target, getText(title), 40, fontbig);
    for (int i = 0; i < count; i++) drawTextCenterAt(target, getText(lines[i].message), lines[i].y, font);
}

static int anyKeyOrClick() { return (lastMouse || lastKeyTyped) ? 1 : 0; }

int warningInit() {
    lastMouse = 0;
    return 0;
}
int warningShutdown() { return 0; }
int warningUpdate() { return anyKeyOrClick(); }
int warningRender(Surface *target) {
    drawTextPage(target, 90, warningLines, sizeof warningLines / sizeof warningLines[0]);
    return 0;
}

int opensourceInit() {
    lastMouse = 0;
    return 0;
}
int opensourceShutdown() { return 0; }
int opensourceUpdate() { return anyKeyOrClick(); }
int opensourceRender(Surface *target) {
    drawTextPage(target, 79, creditLines, sizeof creditLines / sizeof creditLines[0]);
    return 0;
}
