// The back buffer, the output surface, the named colours and the few drawing primitives.
#include "gfx/video.h"

#include <SDL.h>

#include <cstdlib>

#include "app/error.h"
#include "gfx/scalers.h"
#include "gfx/tileset.h"
#include "world/state.h"

Surface *screen = nullptr;
Surface *fscreen = nullptr;
int fs = 0;
int ScalingMethod = 0;
int bpp = 16;

uint32_t BLACK, GREY, LGREY, DGREY, RED, DRED, GREEN, DGREEN, BLUE, DBLUE, YELLOW, DYELLOW, PURPLE;

static SDL_Surface *black = nullptr;
static bool quitRegistered = false;

struct NamedColour {
    uint32_t *value;
    Uint8 r, g, b;
};

static const NamedColour namedColours[] = {
    {&BLACK, 0, 0, 0},       {&RED, 255, 0, 0},       {&DRED, 128, 0, 0},
    {&BLUE, 0, 0, 255},      {&DBLUE, 0, 0, 128},     {&GREEN, 0, 255, 0},
    {&DGREEN, 0, 128, 0},    {&YELLOW, 255, 255, 0},  {&DYELLOW, 128, 128, 0},
    {&PURPLE, 255, 0, 255},  {&GREY, 128, 128, 128},  {&LGREY, 192, 192, 192},
    {&DGREY, 96, 96, 96},
};

int gfxSetup() { return SDL_Init(SDL_INIT_VIDEO) < 0 ? 0 : 1; }

Surface *gfxSetVideoMode() {
    if (fscreen && fscreen != SDL_GetVideoSurface()) SDL_FreeSurface(fscreen);
    if (screen && screen != SDL_GetVideoSurface()) SDL_FreeSurface(screen);
    fscreen = nullptr;
    screen = nullptr;
    if (!quitRegistered) {
        std::atexit(SDL_Quit);
        quitRegistered = true;
    }
    if (!fs && ScalingMethod == 0) return SDL_SetVideoMode(320, 240, bpp, SDL_SWSURFACE);

    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF | (fs ? SDL_FULLSCREEN : 0);
    fscreen = SDL_SetVideoMode(640, 480, bpp, flags);
    if (!fscreen) error("Unable to set video mode", SDL_GetError());
    const SDL_PixelFormat *f = fscreen->format;
    // the back buffer shares the output's format so the scalers copy like pixels
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, f->BitsPerPixel, f->Rmask, f->Gmask,
                                f->Bmask, f->Amask);
}

void gfxInitColors() {
    for (const NamedColour &c : namedColours) *c.value = SDL_MapRGB(screen->format, c.r, c.g, c.b);
}

void gfxPrepareBlackScreen() {
    const SDL_PixelFormat *f = screen->format;
    black = SDL_CreateRGBSurface(SDL_HWSURFACE, 320, 192, f->BitsPerPixel, f->Rmask, f->Gmask,
                                 f->Bmask, f->Amask);
    if (!black) return;
    SDL_FillRect(black, nullptr, BLACK);
    SDL_SetAlpha(black, SDL_SRCALPHA, 128);
}

void flipScreen() {
    if (!fscreen) {
        SDL_Flip(screen);
        return;
    }
    runScaler(ScalingMethod);
    SDL_Flip(fscreen);
}

void gfxShutdown() {
    freeScalerBuffers();
    if (black) SDL_FreeSurface(black);
    black = nullptr;
}

const char *gfxGetError() { return SDL_GetError(); }

// Drawing with a missing picture or target (a surface that could not be made) draws nothing.
void blitImage(Surface *image, int x, int y, Surface *target) {
    if (!image || !target) return;
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(image, nullptr, target, &dst);
}

void blitImageZ(Surface *image, int x, int y, int, Surface *target) {
    blitImage(image, x, y, target);
}

void blitPart(Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    if (!src || !dst) return;
    SDL_Rect from = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    SDL_Rect to = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_UpperBlit(src, &from, dst, &to);
}

void fillRect(Surface *target, int x, int y, int w, int h, uint32_t colour) {
    if (!target || w <= 0 || h <= 0) return;
    SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(target, &r, colour);
}

void darken() {
    if (black) blitImage(black, 0, 0, screen);
}

void drawSprite(int x, int y, int index) {
    if (x < step - 16 || x > step + 320 || y < -15 || y > 192) return;
    if (index < 0 || index >= TILE_IMAGES || !blocks[index]) return;
    blitImage(blocks[index], x - step, y, screen);
}

int drawInit(int value) { return value; }
int drawEnd(int value) { return value; }

int surfaceWidth(const Surface *s) { return s ? s->w : 0; }
int surfaceHeight(const Surface *s) { return s ? s->h : 0; }

void readPixel(Surface *s, int x, int y, int *r, int *g, int *b) {
    Uint8 cr = 0, cg = 0, cb = 0;
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
        SDL_LockSurface(s);
        const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch +
                         x * s->format->BytesPerPixel;
        Uint32 v = 0;
        switch (s->format->BytesPerPixel) {
            case 1: v = *p; break;
            case 2: v = *reinterpret_cast<const Uint16 *>(p); break;
            case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
            default: v = *reinterpret_cast<const Uint32 *>(p); break;
        }
        SDL_UnlockSurface(s);
        SDL_GetRGB(v, s->format, &cr, &cg, &cb);
    }
    *r = cr;
    *g = cg;
    *b = cb;
}

int saveScreenshot(const char *path) { return SDL_SaveBMP(screen, path); }
