// Pictures from the gfx archive, converted to the screen's format once, with their colour keys.
#include "gfx/image.h"

#include <cstdio>
#include <cstdlib>

#include "app/error.h"
#include "gfx/archive.h"
#include "gfx/bmp.h"
#include "gfx/video.h"
#include "input/config.h"
#include "input/folders.h"

// Holds the reason for the last failure; decodeBmp stores its own reason strings here through its
// why argument.
static const char *lastError = "";

// Keeps the undecodable bytes for a bug report before the game gives up.
static void dumpBadImage(const unsigned char *data, int32_t size) {
    FILE *f = std::fopen(filename(saveFolder, "fuu", "xxx"), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

const char *imageError() { return lastError; }

// Splits 0xRRGGBB into the three channels that mapRGB takes.
static uint32_t mapPacked(const PixelFormat *f, uint32_t rgb) {
    return mapRGB(f, static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

Surface *decodeImage(const unsigned char *data, int32_t size, int keyed, int r, int g, int b) {
    Bitmap bmp;
    if (!data || decodeBmp(data, size, &bmp, &lastError) != 0) return nullptr;
    const PixelFormat *f = screen->format;
    Surface *s = createSurface(bmp.w, bmp.h, f);
    if (!s) {
        lastError = "out of memory";
        return nullptr;
    }
    // Pixels are converted one at a time in Bitmap order, top row first, and mapped into the
    // screen's format.
    for (int y = 0; y < bmp.h; y++)
        for (int x = 0; x < bmp.w; x++)
            putPixel(s, x, y, mapPacked(f, bmp.rgb[static_cast<size_t>(y) * bmp.w + x]));
    if (keyed) {
        s->keyed = 1;
        // The key goes through bitmapKeyColour, so a paletted picture keys on the palette entry
        // its pixels actually hold.
        s->colorkey = mapPacked(f, bitmapKeyColour(&bmp, r, g, b & 0xFF));
    }
    return s;
}

Surface *loadGFX(const char *name, int keyed, int r, int g, int b) {
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_GFX, name, "bmp", &size);
    if (!data) error("Error loading gfx file", name);
    Surface *converted = decodeImage(data, size, keyed, r, g, b);
    if (!converted) {
        // The bytes are written out before they are freed, because the dump needs them.
        dumpBadImage(data, size);
        std::free(data);
        error("Unable to load bitmap", lastError);
    }
    std::free(data);
    return converted;
}

// Scans the whole surface row by row and stops at the first pixel equal to key.
static bool holdsPixel(const Surface *s, uint32_t key) {
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (getPixel(s, x, y) == key) return true;
    return false;
}

void setColorKey(Surface *surface, int r, int g, int b) {
    uint32_t key = mapRGB(surface->format, r, g, b);
    // a 16-bit picture showing no key colour is blitted as a plain copy, without key tests
    surface->keyed = surface->format->bytesPerPixel != 2 || holdsPixel(surface, key);
    surface->colorkey = surface->keyed ? key : 0;
}

void setColorKeyMagenta(Surface *surface) { setColorKey(surface, 255, 0, 255); }

Surface *createImage(int w, int h, int keyed) {
    Surface *s = createSurface(w, h, screen->format);
    if (!s) return nullptr;
    fillSurface(s, 0, 0, w, h, BLACK);
    if (keyed) {
        s->keyed = 1;
        s->colorkey = mapRGB(s->format, 255, 0, 255);
    }
    return s;
}
