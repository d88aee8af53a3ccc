// The back buffer, the output surface, the named colours and the few drawing primitives.
#include "gfx/video.h"

#include <SDL.h>

#include <cstdlib>

#include "app/error.h"
#include "gfx/png.h"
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
// the window's scaler while full screen was switched on from a window; -1 before any switch
static int windowScaling = -1;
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

// The output the settings ask for: the video surface itself at 320 x 240, or 640 x 480 for a
// scaler or full screen.
struct OutputMode {
    int w, h;
    Uint32 flags;
};

static OutputMode wantedMode() {
    if (!fs && ScalingMethod == 0) return {320, 240, SDL_SWSURFACE};
    return {640, 480, SDL_HWSURFACE | SDL_DOUBLEBUF | (fs ? SDL_FULLSCREEN : 0u)};
}

static Surface *openOutput() {
    if (fscreen && fscreen != SDL_GetVideoSurface()) SDL_FreeSurface(fscreen);
    if (screen && screen != SDL_GetVideoSurface()) SDL_FreeSurface(screen);
    fscreen = nullptr;
    screen = nullptr;
    if (!quitRegistered) {
        std::atexit(SDL_Quit);
        quitRegistered = true;
    }
    OutputMode mode = wantedMode();
    if (mode.w == 320) return SDL_SetVideoMode(mode.w, mode.h, bpp, mode.flags);

    fscreen = SDL_SetVideoMode(mode.w, mode.h, bpp, mode.flags);
    if (!fscreen) error("Unable to set video mode", SDL_GetError());
    const SDL_PixelFormat *f = fscreen->format;
    // the back buffer shares the output's format so the scalers copy like pixels
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, f->BitsPerPixel, f->Rmask, f->Gmask,
                                f->Bmask, f->Amask);
}

Surface *gfxSetVideoMode() {
    windowScaling = -1;
    return openOutput();
}

int toggleFullScreen() {
    int wasFs = fs, wasScaling = ScalingMethod;
    if (fs) {
        ScalingMethod = windowScaling >= 0 ? windowScaling : ScalingMethod;
    } else {
        windowScaling = ScalingMethod;
        // full screen always shows the doubled picture
        if (ScalingMethod == 0) ScalingMethod = 1;
    }
    fs = !fs;
    OutputMode mode = wantedMode();
    if (!SDL_VideoModeOK(mode.w, mode.h, bpp, mode.flags)) {
        fs = wasFs;
        ScalingMethod = wasScaling;
        return -1;
    }
    // the picture survives the change, for the screens that draw only when something changes
    SDL_Surface *kept = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    screen = openOutput();
    if (!screen) error("Unable to set video mode", SDL_GetError());
    if (kept) {
        SDL_BlitSurface(kept, nullptr, screen, nullptr);
        SDL_FreeSurface(kept);
    }
    gfxInitColors();
    if (black) SDL_FreeSurface(black);
    gfxPrepareBlackScreen();
    flipScreen();
    return 0;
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

static Uint32 pixelAt(const SDL_Surface *s, int x, int y) {
    const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1: return *p;
        case 2: return *reinterpret_cast<const Uint16 *>(p);
        case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
        default: return *reinterpret_cast<const Uint32 *>(p);
    }
}

void readPixel(Surface *s, int x, int y, int *r, int *g, int *b) {
    Uint8 cr = 0, cg = 0, cb = 0;
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
        SDL_LockSurface(s);
        Uint32 v = pixelAt(s, x, y);
        SDL_UnlockSurface(s);
        SDL_GetRGB(v, s->format, &cr, &cg, &cb);
    }
    *r = cr;
    *g = cg;
    *b = cb;
}

int saveScreenshot(const char *path) { return SDL_SaveBMP(screen, path); }

void grabOutput(Picture *picture) {
    SDL_Surface *out = fscreen ? fscreen : screen;
    picture->w = out->w;
    picture->h = out->h;
    picture->px.resize(static_cast<size_t>(out->w) * out->h);
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; y++)
        for (int x = 0; x < out->w; x++) {
            Uint8 r, g, b;
            SDL_GetRGB(pixelAt(out, x, y), out->format, &r, &g, &b);
            picture->px[static_cast<size_t>(y) * out->w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    SDL_UnlockSurface(out);
}
