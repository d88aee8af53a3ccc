// BMP decoding and encoding of our own, so no library ever parses a picture's header.
#include "gfx/bmp.h"

#include <cstddef>
#include <cstdio>

// The file header is 14 bytes and is followed by either a 12-byte OS/2 core header or an info
// header of at least 40 bytes. BI_RGB and BI_BITFIELDS are the two compression codes this decoder
// accepts.
enum {
    FILE_HEADER = 14,
    CORE_HEADER = 12,
    INFO_HEADER = 40,
    BI_RGB = 0,
    BI_BITFIELDS = 3,
    MAX_PALETTE = 256
};

// The value is built from the last byte down, so the bytes {0x34, 0x12} read with bytes = 2 give
// 0x1234.
static uint32_t readLE(const unsigned char *p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// The header as parsed. h is always positive once it is accepted, with topDown recording that the
// height was negative. masks come from the file only with bit fields; otherwise defaultMasks fills
// them.
struct Header {
    int32_t w, h;
    int bits, compression, topDown;
    uint32_t colours, offset, infoSize;
    uint32_t masks[3];
};

static int fail(const char **why, const char *reason) {
    *why = reason;
    return -1;
}

// A core header carries 16-bit width and height and no compression or palette count, so those
// fields keep the zeros set below.
static int readHeader(const unsigned char *data, int32_t size, Header *hd, const char **why) {
    if (size < FILE_HEADER + CORE_HEADER || data[0] != 'B' || data[1] != 'M')
        return fail(why, "not a BMP file");
    const unsigned char *info = data + FILE_HEADER;
    *hd = {};
    hd->offset = readLE(data + 10, 4);
    hd->infoSize = readLE(info, 4);
    if (hd->infoSize == CORE_HEADER) {
        hd->w = static_cast<int32_t>(readLE(info + 4, 2));
        hd->h = static_cast<int32_t>(readLE(info + 6, 2));
        hd->bits = static_cast<int>(readLE(info + 10, 2));
        return 0;
    }
    if (hd->infoSize < INFO_HEADER || size < FILE_HEADER + INFO_HEADER)
        return fail(why, "unsupported BMP header");
    hd->w = static_cast<int32_t>(readLE(info + 4, 4));
    hd->h = static_cast<int32_t>(readLE(info + 8, 4));
    // a negative height stores the rows top-down
    if (hd->h < 0 && hd->h > -MAX_BITMAP_SIDE - 1) {
        hd->h = -hd->h;
        hd->topDown = 1;
    }
    hd->bits = static_cast<int>(readLE(info + 14, 2));
    hd->compression = static_cast<int>(readLE(info + 16, 4));
    hd->colours = readLE(info + 32, 4);
    // The three masks sit directly after the 40-byte info header, which is why 12 more bytes must
    // be present.
    if (hd->compression == BI_BITFIELDS) {
        if (size < FILE_HEADER + INFO_HEADER + 12) return fail(why, "BMP bit fields cut short");
        for (int i = 0; i < 3; i++) hd->masks[i] = readLE(info + INFO_HEADER + 4 * i, 4);
    }
    return 0;
}

static bool isUsableDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

static int checkHeader(const Header &hd, const char **why) {
    if (hd.w < 1 || hd.w > MAX_BITMAP_SIDE || hd.h < 1 || hd.h > MAX_BITMAP_SIDE ||
        !isUsableDepth(hd.bits))
        return fail(why, "unsupported bitmap size or depth");
    // Bit fields are taken only at 16 and 32 bits, the depths whose pixels readLE can split by
    // mask; any other compression is refused.
    bool fields = hd.compression == BI_BITFIELDS && (hd.bits == 16 || hd.bits == 32);
    if (hd.compression != BI_RGB && !fields) return fail(why, "compressed BMP files are not supported");
    if (hd.bits == 8 && hd.colours > MAX_PALETTE) return fail(why, "BMP palette too large");
    return 0;
}

// A colour count of 0 means the full 256 entries. Entries are B, G, R, plus a reserved byte unless
// the header is a core header, and they start right after the info header: 16 entries after a
// 40-byte header need bytes 54 to 117.
static int readPalette(const unsigned char *data, int32_t size, const Header &hd, Bitmap *out,
                       const char **why) {
    uint32_t count = hd.colours ? hd.colours : static_cast<uint32_t>(MAX_PALETTE);
    int entry = hd.infoSize == CORE_HEADER ? 3 : 4;
    int64_t start = FILE_HEADER + static_cast<int64_t>(hd.infoSize);
    if (start + static_cast<int64_t>(count) * entry > size) return fail(why, "BMP palette cut short");
    out->palette.assign(count, 0);
    for (uint32_t i = 0; i < count; i++) {
        const unsigned char *p = data + start + i * entry;
        // The stored B, G, R order is turned into 0xRRGGBB.
        out->palette[i] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    }
    return 0;
}

struct Channel {
    uint32_t mask;
    int shift, bits;
};

// shift is the position of the lowest set bit, and bits is the run of set bits from there: 0x03E0
// gives shift 5 and bits 5. A zero mask gives 0 and 0, so that channel decodes as 0.
static Channel channelOf(uint32_t mask) {
    Channel c = {mask, 0, 0};
    if (!mask) return c;
    while (!(mask >> c.shift & 1)) c.shift++;
    while (c.shift + c.bits < 32 && (mask >> (c.shift + c.bits) & 1)) c.bits++;
    return c;
}

// a channel's value moved to the top of a byte; wider channels keep their top eight bits
static uint32_t channelValue(uint32_t pixel, const Channel &c) {
    // A 5-bit 31 becomes 31 << 3 = 248, and a 10-bit 1023 becomes 1023 >> 2 = 255.
    uint32_t v = (pixel & c.mask) >> c.shift;
    return c.bits > 8 ? v >> (c.bits - 8) : (v << (8 - c.bits)) & 0xFF;
}

// Without bit fields, 16-bit pixels are read as 5-5-5 and 24- and 32-bit pixels as 8-8-8. 8-bit
// pictures also receive these masks, but they go through the palette instead.
static void defaultMasks(Header *hd) {
    if (hd->compression == BI_BITFIELDS) return;
    bool five = hd->bits == 16;
    hd->masks[0] = five ? 0x7C00 : 0xFF0000;
    hd->masks[1] = five ? 0x03E0 : 0x00FF00;
    hd->masks[2] = five ? 0x001F : 0x0000FF;
}

int decodeBmp(const unsigned char *data, int32_t size, Bitmap *out, const char **why) {
    Header hd;
    if (readHeader(data, size, &hd, why) || checkHeader(hd, why)) return -1;
    *out = {};
    if (hd.bits == 8 && readPalette(data, size, hd, out, why)) return -1;
    defaultMasks(&hd);
    Channel ch[3] = {channelOf(hd.masks[0]), channelOf(hd.masks[1]), channelOf(hd.masks[2])};
    int bytes = hd.bits / 8;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    int64_t rowBytes = (static_cast<int64_t>(hd.w) * bytes + 3) & ~3;
    // The whole pixel array must fit between the offset and the end of the data, so the loops
    // below never read past size. The product is taken in 64 bits.
    if (hd.offset > static_cast<uint32_t>(size) || rowBytes * hd.h > size - static_cast<int64_t>(hd.offset))
        return fail(why, "BMP pixels cut short");
    out->w = hd.w;
    out->h = hd.h;
    out->bitsPerPixel = hd.bits;
    out->rbits = ch[0].bits;
    out->gbits = ch[1].bits;
    out->bbits = ch[2].bits;
    out->rgb.resize(static_cast<size_t>(hd.w) * hd.h);
    for (int y = 0; y < hd.h; y++) {
        // Files are bottom-up unless topDown is set, so output row y reads file row h - 1 - y.
        const unsigned char *row = data + hd.offset + rowBytes * (hd.topDown ? y : hd.h - 1 - y);
        uint32_t *to = &out->rgb[static_cast<size_t>(y) * hd.w];
        for (int x = 0; x < hd.w; x++) {
            uint32_t v = readLE(row + x * bytes, bytes);
            // an index past the entries the file gives shows black
            if (bytes == 1)
                to[x] = v < out->palette.size() ? out->palette[v] : 0;
            else
                to[x] = channelValue(v, ch[0]) << 16 | channelValue(v, ch[1]) << 8 | channelValue(v, ch[2]);
        }
    }
    return 0;
}

int loadBmpFile(const char *path, Bitmap *out, const char **why) {
    enum { MAX_FILE = 64 << 20 };
    FILE *f = std::fopen(path, "rb");
    if (!f) return fail(why, "cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    size_t n;
    // Reading stops once more than MAX_FILE bytes are held, at most one block over the limit, and
    // such a file is then refused below.
    while ((n = std::fread(block, 1, sizeof block, f)) > 0 && bytes.size() <= MAX_FILE)
        bytes.insert(bytes.end(), block, block + n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return fail(why, "cannot read the file");
    if (bytes.size() > MAX_FILE) return fail(why, "file too large for a picture");
    return decodeBmp(bytes.data(), static_cast<int32_t>(bytes.size()), out, why);
}

// a channel value of the given width read back as 0..255, white staying white
static uint32_t widen(uint32_t value8, int bits) {
    // Low bits are filled by repeating the channel's top bits, so full intensity stays full: with
    // 5 bits, 248 gives v = 31 and 248 + (31 >> 2) = 255; with 6 bits, 252 + 3 = 255.
    if (bits >= 8 || bits <= 0) return value8 & 0xFF;
    uint32_t v = value8 >> (8 - bits);
    int loss = 8 - bits;
    return ((v << loss) + (v >> (8 - (loss << 1)))) & 0xFF;
}

// Paletted pictures search their palette for an exact match. The others pass each channel through
// widen at that channel's width, and channels of 8 bits pass unchanged.
uint32_t bitmapKeyColour(const Bitmap *bmp, int r, int g, int b) {
    uint32_t want = static_cast<uint32_t>(r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
    // only the entries the file gives are searched: the black shown for indices past them is
    // no entry of the picture's own
    if (!bmp->palette.empty()) {
        for (uint32_t c : bmp->palette)
            if (c == want) return c;
        return bmp->palette[0];
    }
    return widen(r & 0xFF, bmp->rbits) << 16 | widen(g & 0xFF, bmp->gbits) << 8 |
           widen(b & 0xFF, bmp->bbits);
}

static void putLE(std::vector<unsigned char> *out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The output is a 54-byte header followed by bottom-up rows. putLE writes 0xRRGGBB low byte first,
// which yields the B, G, R order BMP stores.
std::vector<unsigned char> encodeBmp(const uint32_t *rgb, int w, int h) {
    // Rows are padded to four bytes: w = 5 takes 15 bytes, rounded up to 16.
    uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t pixels = rowBytes * h;
    std::vector<unsigned char> out;
    out.reserve(FILE_HEADER + INFO_HEADER + pixels);
    out.push_back('B');
    out.push_back('M');
    putLE(&out, FILE_HEADER + INFO_HEADER + pixels, 4);
    putLE(&out, 0, 4);
    putLE(&out, FILE_HEADER + INFO_HEADER, 4);
    // A positive height marks the rows bottom-up, which is why the loop below starts at row h - 1.
    const uint32_t info[] = {INFO_HEADER, static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
    for (uint32_t v : info) putLE(&out, v, 4);
    putLE(&out, 1, 2);   // planes
    putLE(&out, 24, 2);  // bits a pixel
    putLE(&out, BI_RGB, 4);
    putLE(&out, pixels, 4);
    // Horizontal and vertical resolution, colours used and important colours are all written as 0.
    for (int i = 0; i < 4; i++) putLE(&out, 0, 4);
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++) putLE(&out, rgb[static_cast<size_t>(y) * w + x], 3);
        for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < rowBytes; pad++) out.push_back(0);
    }
    return out;
}
