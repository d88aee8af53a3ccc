// SDL2 output: a resizable window whose renderer shows each finished frame from one streaming
// texture, scaled by the largest whole multiple that fits (or filling it, keeping the shape, when
// asked), nearest neighbour, centred on black. Full screen takes the desktop as it is (no mode
// switch) and the same rule, within the screen size a handheld's launcher gives.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

enum { TITLE_SIZE = 256 };

static SDL_Window *window = nullptr;
static SDL_Renderer *renderer = nullptr;
static SDL_Texture *texture = nullptr;
static int frameW, frameH, frameBytes;
static int inFullscreen = 0;
// the window's size before full screen, given back after; 0 when it started full screen, so
// the window then takes the frame's own size as SDL 1.2 gives it
static int windowedW = 0, windowedH = 0;
static char title[TITLE_SIZE];
static bool quitRegistered = false;
static int windowZoom = 1;
static int fillOutput = 0;
// DISPLAY_WIDTH x DISPLAY_HEIGHT, 0 x 0 when not given
static int displayW = 0, displayH = 0;

int startVideo() {
    // nearest neighbour keeps the pixels sharp; no vsync, the game paces itself
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // a full screen game that loses the focus pauses; it need not vanish from the desktop
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    readDisplaySize(std::getenv("DISPLAY_WIDTH"), std::getenv("DISPLAY_HEIGHT"), &displayW, &displayH);
    return SDL_Init(SDL_INIT_VIDEO) < 0 ? -1 : 0;
}

Letterbox fitFrame(int outW, int outH, int frameW, int frameH) {
    int scale = 1;
    if (frameW > 0 && frameH > 0) scale = std::max(1, std::min(outW / frameW, outH / frameH));
    Letterbox box;
    box.scale = scale;
    box.w = frameW * scale;
    box.h = frameH * scale;
    box.x = (outW - box.w) / 2;
    box.y = (outH - box.h) / 2;
    box.frameW = frameW;
    box.frameH = frameH;
    return box;
}

Letterbox fillFrame(int outW, int outH, int frameW, int frameH) {
    Letterbox box = fitFrame(outW, outH, frameW, frameH);
    if (frameW <= 0 || frameH <= 0 || outW <= 0 || outH <= 0) return box;
    // as wide as the output unless that would be too tall
    long wide = static_cast<long>(outW) * frameH, tall = static_cast<long>(outH) * frameW;
    box.w = wide <= tall ? outW : static_cast<int>(tall / frameH);
    box.h = wide <= tall ? static_cast<int>(wide / frameW) : outH;
    box.x = (outW - box.w) / 2;
    box.y = (outH - box.h) / 2;
    return box;
}

static int readSide(const char *text) {
    if (!text || !*text) return 0;
    long value = 0;
    for (const char *c = text; *c; c++) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
        if (value > 16384) return 0;
    }
    return static_cast<int>(value);
}

int readDisplaySize(const char *width, const char *height, int *w, int *h) {
    *w = readSide(width);
    *h = readSide(height);
    if (*w == 0 || *h == 0) *w = *h = 0;
    return *w != 0;
}

void outputToFrame(const Letterbox *box, int x, int y, int *fx, int *fy) {
    int w = std::max(1, box->w), h = std::max(1, box->h);
    *fx = static_cast<int>(static_cast<long>(std::clamp(x - box->x, 0, w - 1)) * box->frameW / w);
    *fy = static_cast<int>(static_cast<long>(std::clamp(y - box->y, 0, h - 1)) * box->frameH / h);
}

static Letterbox currentBox() {
    int outW = frameW, outH = frameH;
    if (renderer) SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // a handheld's launcher knows its panel: full screen keeps the picture within it
    int areaW = outW, areaH = outH;
    if (inFullscreen && displayW > 0) {
        areaW = std::min(outW, displayW);
        areaH = std::min(outH, displayH);
    }
    Letterbox box = (fillOutput ? fillFrame : fitFrame)(areaW, areaH, frameW, frameH);
    box.x += (outW - areaW) / 2;
    box.y += (outH - areaH) / 2;
    return box;
}

void windowToFrame(int x, int y, int *fx, int *fy) {
    int winW = 0, winH = 0, outW = 0, outH = 0;
    if (window) SDL_GetWindowSize(window, &winW, &winH);
    if (renderer) SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // a high-density screen has more output pixels than window coordinates
    if (winW > 0 && winH > 0) {
        x = static_cast<int>(static_cast<long>(x) * outW / winW);
        y = static_cast<int>(static_cast<long>(y) * outH / winH);
    }
    Letterbox box = currentBox();
    outputToFrame(&box, x, y, fx, fy);
    // the game counts clicks on a doubled picture in doubled pixels, as SDL 1.2's output gives them
    *fx *= windowZoom;
    *fy *= windowZoom;
}

static int createWindow(int w, int h, int fullscreen) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED, winW = w * windowZoom, winH = h * windowZoom;
    SDL_DisplayMode desktop;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // born with the desktop's size: with no window manager to make it full screen (a bare X
        // server, a kiosk) the window still covers the screen
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            x = y = 0;
            winW = desktop.w;
            winH = desktop.h;
        }
    }
    window = SDL_CreateWindow(title, x, y, winW, winH, flags);
    if (!window) return -1;
    renderer = SDL_CreateRenderer(window, -1, 0);
    // no accelerated renderer: the software one draws the same picture
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return -1;
    }
    inFullscreen = fullscreen;
    windowedW = fullscreen ? 0 : w * windowZoom;
    windowedH = fullscreen ? 0 : h * windowZoom;
    return 0;
}

static int leaveFullscreen(int w, int h) {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return -1;
    inFullscreen = 0;
    SDL_SetWindowSize(window, windowedW > 0 ? windowedW : w * windowZoom, windowedH > 0 ? windowedH : h * windowZoom);
    return 0;
}

static int enterFullscreen() {
    SDL_GetWindowSize(window, &windowedW, &windowedH);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return -1;
    inFullscreen = 1;
    return 0;
}

static int switchWindow(int w, int h, int fullscreen) {
    if (fullscreen && !inFullscreen) return enterFullscreen();
    if (!fullscreen && inFullscreen) return leaveFullscreen(w, h);
    if (fullscreen) return 0;
    // a window too small for a larger frame grows to hold it once
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    w *= windowZoom;
    h *= windowZoom;
    if (winW < w || winH < h) SDL_SetWindowSize(window, std::max(winW, w), std::max(winH, h));
    return 0;
}

static int makeTexture(int w, int h, int bytesPerPixel) {
    if (texture && frameW == w && frameH == h && frameBytes == bytesPerPixel) return 0;
    if (texture) SDL_DestroyTexture(texture);
    // 24-bit frames hold blue, green, red in that order in memory: SDL2 calls that BGR24
    Uint32 format = bytesPerPixel == 2 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_BGR24;
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) return -1;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    frameW = w;
    frameH = h;
    frameBytes = bytesPerPixel;
    return 0;
}

int openOutput(int w, int h, int bpp, int fullscreen) {
    if (bpp != 16 && bpp != 24) return SDL_SetError("%d bits per pixel are not offered", bpp);
    if (!quitRegistered) {
        std::atexit(SDL_Quit);
        quitRegistered = true;
    }
    int failed = window ? switchWindow(w, h, fullscreen) : createWindow(w, h, fullscreen);
    if (failed) return -1;
    return makeTexture(w, h, bpp / 8);
}

int canOpenOutput(int, int, int bpp, int) {
    // the desktop's own mode serves every size, window or full screen
    return (bpp == 16 || bpp == 24) && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumVideoDisplays() > 0;
}

int canScaleFrames() { return 1; }

void setOutputScaling(int zoom, int fill) {
    windowZoom = std::clamp(zoom, 1, 4);
    fillOutput = fill != 0;
}

static void drawTexture() {
    Letterbox box = currentBox();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // bars only when the picture leaves some: a window of the frame's size needs no clearing
    if (box.x > 0 || box.y > 0 || box.w < outW || box.h < outH) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Rect dst = {box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

void presentFrame(const Frame *frame) {
    if (!texture || frame->w != frameW || frame->h != frameH) return;
    SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch);
    drawTexture();
}

SDL_Window *outputWindow() { return window; }

void redrawOutput() {
    if (texture) drawTexture();
}

void setWindowTitle(const char *text) {
    SDL_strlcpy(title, text, sizeof title);
    if (window) SDL_SetWindowTitle(window, title);
}

void hideMouseCursor() { SDL_ShowCursor(SDL_DISABLE); }

const char *platformError() { return SDL_GetError(); }

void stopPlatform() {
    closePad();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}
