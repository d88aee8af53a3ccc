// The back buffer, the output surface, the named colours and the few drawing primitives.
#include "gfx/video.h"

#include <cstdio>
#include <vector>

#include "app/error.h"
#include "gfx/bmp.h"
#include "gfx/png.h"
#include "gfx/scalers.h"
#include "gfx/tileset.h"
#include "platform/platform.h"
#include "world/state.h"

Surface *screen = nullptr;
Surface *fscreen = nullptr;
int fs = 0;
int ScalingMethod = 0;
int bpp = 16;
int fillScreen = 0;

uint32_t BLACK, GREY, LGREY, DGREY, RED, DRED, GREEN, DGREEN, BLUE, DBLUE, YELLOW, DYELLOW, PURPLE;

static Surface *black = nullptr;
// the window's scaler while full screen was switched on from a window; -1 before any switch
static int windowScaling = -1;

struct NamedColour {
    uint32_t *value;
    uint8_t r, g, b;
};

static const NamedColour namedColours[] = {
    {&BLACK, 0, 0, 0},       {&RED, 255, 0, 0},       {&DRED, 128, 0, 0},
    {&BLUE, 0, 0, 255},      {&DBLUE, 0, 0, 128},     {&GREEN, 0, 255, 0},
    {&DGREEN, 0, 128, 0},    {&YELLOW, 255, 255, 0},  {&DYELLOW, 128, 128, 0},
    {&PURPLE, 255, 0, 255},  {&GREY, 128, 128, 128},  {&LGREY, 192, 192, 192},
    {&DGREY, 96, 96, 96},
};

int gfxSetup() { return startVideo() == 0 ? 1 : 0; }

// The output the settings ask for: 320 x 240, or 640 x 480 for a scaler or full screen.
static bool wantsDoubled() { return fs || ScalingMethod != 0; }

// Plain doubling is the backend's own work when it scales frames: the game then hands it the
// 320 x 240 picture, which a large screen shows at three times or more instead of at two.
static bool backendDoubles() { return wantsDoubled() && ScalingMethod <= 1 && canScaleFrames(); }

static Surface *openFrames() {
    freeSurface(fscreen);
    freeSurface(screen);
    fscreen = nullptr;
    screen = nullptr;
    const PixelFormat *format = formatOfDepth(bpp);
    setOutputScaling(backendDoubles() ? 2 : 1, fillScreen);
    if (backendDoubles()) {
        if (openOutput(320, 240, bpp, fs) != 0) error("Unable to set video mode", platformError());
        return createSurface(320, 240, format);
    }
    if (!wantsDoubled()) {
        if (openOutput(320, 240, bpp, 0) != 0) return nullptr;
        return createSurface(320, 240, format);
    }
    if (openOutput(640, 480, bpp, fs) != 0) error("Unable to set video mode", platformError());
    fscreen = createSurface(640, 480, format);
    if (!fscreen) error("Unable to set video mode", "out of memory");
    // the back buffer shares the output's format so the scalers copy like pixels
    return createSurface(320, 240, format);
}

Surface *gfxSetVideoMode() {
    windowScaling = -1;
    return openFrames();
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
    int side = wantsDoubled() && !backendDoubles() ? 640 : 320;
    if (!canOpenOutput(side, side * 3 / 4, bpp, fs)) {
        fs = wasFs;
        ScalingMethod = wasScaling;
        return -1;
    }
    // the picture survives the change, for the screens that draw only when something changes
    Surface *kept = createSurface(320, 240, screen->format);
    blitRect(screen, 0, 0, 320, 240, kept, 0, 0);
    screen = openFrames();
    if (!screen) error("Unable to set video mode", platformError());
    if (kept) {
        blitRect(kept, 0, 0, 320, 240, screen, 0, 0);
        freeSurface(kept);
    }
    gfxInitColors();
    freeSurface(black);
    gfxPrepareBlackScreen();
    flipScreen();
    return 0;
}

void gfxInitColors() {
    for (const NamedColour &c : namedColours) *c.value = mapRGB(screen->format, c.r, c.g, c.b);
}

void gfxPrepareBlackScreen() {
    black = createSurface(320, 192, screen->format);
    if (!black) return;
    fillSurface(black, 0, 0, 320, 192, BLACK);
    black->alpha = 128;
}

static void present(const Surface *s) {
    const Frame frame = {s->pixels, s->w, s->h, s->pitch, s->format->bytesPerPixel};
    presentFrame(&frame);
}

void flipScreen() {
    if (!fscreen) {
        present(screen);
        return;
    }
    runScaler(ScalingMethod);
    present(fscreen);
}

void gfxShutdown() {
    freeScalerBuffers();
    freeSurface(black);
    black = nullptr;
    freeSurface(fscreen);
    freeSurface(screen);
    fscreen = nullptr;
    screen = nullptr;
}

const char *gfxGetError() { return platformError(); }

// Drawing with a missing picture or target (a surface that could not be made) draws nothing.
void blitImage(Surface *image, int x, int y, Surface *target) {
    if (!image || !target) return;
    blitRect(image, 0, 0, image->w, image->h, target, x, y);
}

void blitImageZ(Surface *image, int x, int y, int, Surface *target) {
    blitImage(image, x, y, target);
}

void blitPart(Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    blitRect(src, sx, sy, w, h, dst, dx, dy);
}

void fillRect(Surface *target, int x, int y, int w, int h, uint32_t colour) {
    if (!target || w <= 0 || h <= 0) return;
    fillSurface(target, x, y, w, h, colour);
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
    uint8_t cr = 0, cg = 0, cb = 0;
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) getRGB(getPixel(s, x, y), s->format, &cr, &cg, &cb);
    *r = cr;
    *g = cg;
    *b = cb;
}

// a pixel carried into 24 bits as a blit would carry it: channels shifted, not stretched
static uint32_t shiftedRGB(uint32_t v, const PixelFormat *f) {
    return ((v & f->rmask) >> f->rshift << f->rloss) << 16 | ((v & f->gmask) >> f->gshift << f->gloss) << 8 |
           ((v & f->bmask) >> f->bshift << f->bloss);
}

int saveScreenshot(const char *path) {
    std::vector<uint32_t> rgb(static_cast<size_t>(screen->w) * screen->h);
    for (int y = 0; y < screen->h; y++)
        for (int x = 0; x < screen->w; x++)
            rgb[static_cast<size_t>(y) * screen->w + x] = shiftedRGB(getPixel(screen, x, y), screen->format);
    std::vector<unsigned char> bytes = encodeBmp(rgb.data(), screen->w, screen->h);
    FILE *f = std::fopen(path, "wb");
    if (!f) return -1;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written ? 0 : -1;
}

int outputZoom() { return fscreen || backendDoubles() ? 2 : 1; }

void grabOutput(Picture *picture) {
    const Surface *out = fscreen ? fscreen : screen;
    // the player sees the doubled picture whoever doubles it
    int zoom = !fscreen && backendDoubles() ? 2 : 1;
    picture->w = out->w * zoom;
    picture->h = out->h * zoom;
    picture->px.resize(static_cast<size_t>(picture->w) * picture->h);
    for (int y = 0; y < picture->h; y++)
        for (int x = 0; x < picture->w; x++) {
            uint8_t r, g, b;
            getRGB(getPixel(out, x / zoom, y / zoom), out->format, &r, &g, &b);
            picture->px[static_cast<size_t>(y) * picture->w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
}
