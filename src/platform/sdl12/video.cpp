// SDL 1.2 output: the video mode SDL_SetVideoMode gives, and each finished frame copied into it.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

static SDL_Surface *output = nullptr;
// the last frame's pixels as an SDL surface, for the rare output of another format
static SDL_Surface *wrapped = nullptr;
static bool quitRegistered = false;

int startVideo() { return SDL_Init(SDL_INIT_VIDEO) < 0 ? -1 : 0; }

static Uint32 modeFlags(int w, int fullscreen) {
    // the small window is drawn in software; the doubled output asks for a flipped hardware one
    if (w <= 320 && !fullscreen) return SDL_SWSURFACE;
    return SDL_HWSURFACE | SDL_DOUBLEBUF | (fullscreen ? SDL_FULLSCREEN : 0u);
}

static void forgetWrapped() {
    if (wrapped) SDL_FreeSurface(wrapped);
    wrapped = nullptr;
}

int openOutput(int w, int h, int bpp, int fullscreen) {
    if (!quitRegistered) {
        std::atexit(SDL_Quit);
        quitRegistered = true;
    }
    forgetWrapped();
    output = SDL_SetVideoMode(w, h, bpp, modeFlags(w, fullscreen));
    return output ? 0 : -1;
}

int canOpenOutput(int w, int h, int bpp, int fullscreen) {
    return SDL_VideoModeOK(w, h, bpp, modeFlags(w, fullscreen)) != 0;
}

// SDL 1.2 shows a frame at its own size: the game doubles its pictures itself.
int canScaleFrames() { return 0; }
void setOutputScaling(int, int) {}

// The game's 24-bit pixels are the bytes blue, green, red on every machine; as SDL reads a
// pixel as one number, the masks of that order depend on the machine's byte order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
enum : Uint32 { MASK24_R = 0x0000FF, MASK24_B = 0xFF0000 };
#else
enum : Uint32 { MASK24_R = 0xFF0000, MASK24_B = 0x0000FF };
#endif

static bool sameFormat(const Frame *frame) {
    const SDL_PixelFormat *f = output->format;
    if (f->BytesPerPixel != frame->bytesPerPixel) return false;
    if (frame->bytesPerPixel == 2) return f->Rmask == 0xF800 && f->Gmask == 0x07E0 && f->Bmask == 0x001F;
    return f->Rmask == MASK24_R && f->Gmask == 0x00FF00 && f->Bmask == MASK24_B;
}

static void copyRows(const Frame *frame) {
    if (SDL_MUSTLOCK(output) && SDL_LockSurface(output) < 0) return;
    int bytes = frame->w * frame->bytesPerPixel;
    for (int y = 0; y < frame->h && y < output->h; y++)
        std::memcpy(static_cast<Uint8 *>(output->pixels) + y * output->pitch,
                    frame->pixels + y * frame->pitch, bytes);
    if (SDL_MUSTLOCK(output)) SDL_UnlockSurface(output);
}

// An output of another depth or order than the frame: SDL converts while it blits.
static void convertInto(const Frame *frame) {
    if (!wrapped || wrapped->pixels != frame->pixels) {
        forgetWrapped();
        bool wide = frame->bytesPerPixel == 3;
        wrapped = SDL_CreateRGBSurfaceFrom(const_cast<Uint8 *>(frame->pixels), frame->w, frame->h,
                                           frame->bytesPerPixel * 8, frame->pitch,
                                           wide ? Uint32{MASK24_R} : 0xF800u, wide ? 0x00FF00u : 0x07E0u,
                                           wide ? Uint32{MASK24_B} : 0x001Fu, 0);
        if (!wrapped) return;
    }
    SDL_BlitSurface(wrapped, nullptr, output, nullptr);
}

void presentFrame(const Frame *frame) {
    if (!output) return;
    if (sameFormat(frame))
        copyRows(frame);
    else
        convertInto(frame);
    SDL_Flip(output);
}

void setWindowTitle(const char *title) { SDL_WM_SetCaption(title, nullptr); }

void hideMouseCursor() { SDL_ShowCursor(SDL_DISABLE); }

const char *platformError() { return SDL_GetError(); }

void stopPlatform() {
    forgetWrapped();
    output = nullptr;
    SDL_Quit();
}
