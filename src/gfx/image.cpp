// Pictures from the gfx archive, converted to the screen's format once, with their colour keys.
#include "gfx/image.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/error.h"
#include "gfx/archive.h"
#include "gfx/video.h"
#include "input/config.h"
#include "input/folders.h"

// Keeps the undecodable bytes for a bug report before the game gives up.
static void dumpBadImage(const unsigned char *data, int32_t size) {
    FILE *f = std::fopen(filename(saveFolder, "fuu", "xxx"), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

Surface *loadGFX(const char *name, int keyed, int r, int g, int b) {
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_GFX, name, "bmp", &size);
    if (!data) error("Error loading gfx file", name);
    SDL_RWops *rw = SDL_RWFromMem(data, size);
    SDL_Surface *image = rw ? SDL_LoadBMP_RW(rw, 0) : nullptr;
    if (!image) {
        dumpBadImage(data, size);
        error("Unable to load bitmap", SDL_GetError());
    }
    SDL_Surface *converted;
    if (keyed) {
        setColorKey(image, r, g, b & 0xFF);
        converted = SDL_ConvertSurface(image, screen->format, SDL_SRCCOLORKEY);
    } else {
        SDL_SetColorKey(image, 0, 0);
        converted = SDL_ConvertSurface(image, screen->format, 0);
    }
    SDL_FreeSurface(image);
    SDL_FreeRW(rw);
    std::free(data);
    if (!converted) error("Unable to load bitmap", SDL_GetError());
    return converted;
}

static bool holdsPixel(SDL_Surface *s, Uint32 key) {
    bool found = false;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && !found; y++) {
        const Uint16 *row =
            reinterpret_cast<const Uint16 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x++)
            if (row[x] == key) {
                found = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return found;
}

void setColorKey(Surface *surface, int r, int g, int b) {
    SDL_Palette *pal = surface->format->palette;
    if (pal && pal->ncolors > 0) {
        int index = 0;
        for (int i = 0; i < pal->ncolors; i++) {
            const SDL_Color &c = pal->colors[i];
            if (c.r == r && c.g == g && c.b == b) {
                index = i;
                break;
            }
        }
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY, index);
        return;
    }
    Uint32 key = SDL_MapRGB(surface->format, r, g, b);
    // a 16-bit picture showing no key colour is blitted as a plain copy, without key tests
    if (surface->format->BytesPerPixel == 2 && !holdsPixel(surface, key)) {
        SDL_SetColorKey(surface, 0, 0);
        return;
    }
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key);
}

void setColorKeyMagenta(Surface *surface) { setColorKey(surface, 255, 0, 255); }

Surface *createImage(int w, int h, int keyed) {
    const SDL_PixelFormat *f = screen->format;
    Uint32 flags = SDL_HWSURFACE | (keyed ? SDL_SRCCOLORKEY : 0);
    SDL_Surface *s =
        SDL_CreateRGBSurface(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (s) SDL_FillRect(s, nullptr, BLACK);
    return s;
}

void freeSurface(Surface *surface) {
    if (surface) SDL_FreeSurface(surface);
}
