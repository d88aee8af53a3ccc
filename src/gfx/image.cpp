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

// Pictures the converters and blitters handle safely: the depths SDL decodes into a surface of
// the same depth, and sizes far beyond any picture of ours.
enum { BMP_FILE_HEADER = 14, BMP_CORE_HEADER = 12, BMP_INFO_HEADER = 40, MAX_IMAGE_SIDE = 4096 };

static bool isUsableDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

static bool isUsableSide(long long pixels) { return pixels >= 1 && pixels <= MAX_IMAGE_SIDE; }

static long long readLE(const unsigned char *p, int bytes) {
    unsigned long long v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return static_cast<long long>(v);
}

// Checks the header the decoder will trust: depth and size, before SDL sees the bytes.
static bool isUsableBitmap(const unsigned char *data, int32_t size) {
    if (size < BMP_FILE_HEADER + BMP_CORE_HEADER || data[0] != 'B' || data[1] != 'M') return false;
    const unsigned char *info = data + BMP_FILE_HEADER;
    long long infoSize = readLE(info, 4);
    if (infoSize == BMP_CORE_HEADER)
        return isUsableSide(readLE(info + 4, 2)) && isUsableSide(readLE(info + 6, 2)) &&
               isUsableDepth(static_cast<int>(readLE(info + 10, 2)));
    if (infoSize < BMP_INFO_HEADER || size < BMP_FILE_HEADER + BMP_INFO_HEADER) return false;
    // a negative height stores the rows top-down
    long long height = static_cast<int32_t>(readLE(info + 8, 4));
    return isUsableSide(static_cast<int32_t>(readLE(info + 4, 4))) &&
           isUsableSide(height < 0 ? -height : height) &&
           isUsableDepth(static_cast<int>(readLE(info + 14, 2)));
}

static bool isUsableSurface(const SDL_Surface *s) {
    return isUsableSide(s->w) && isUsableSide(s->h) && isUsableDepth(s->format->BitsPerPixel);
}

Surface *decodeImage(const unsigned char *data, int32_t size, int keyed, int r, int g, int b) {
    if (!isUsableBitmap(data, size)) {
        SDL_SetError("unsupported bitmap size or depth");
        return nullptr;
    }
    SDL_RWops *rw = SDL_RWFromConstMem(data, size);
    SDL_Surface *image = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!image) return nullptr;
    if (!isUsableSurface(image)) {
        SDL_FreeSurface(image);
        SDL_SetError("unsupported bitmap size or depth");
        return nullptr;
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
    return converted;
}

Surface *loadGFX(const char *name, int keyed, int r, int g, int b) {
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_GFX, name, "bmp", &size);
    if (!data) error("Error loading gfx file", name);
    SDL_Surface *converted = decodeImage(data, size, keyed, r, g, b);
    if (!converted) {
        dumpBadImage(data, size);
        std::free(data);
        error("Unable to load bitmap", SDL_GetError());
    }
    std::free(data);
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
