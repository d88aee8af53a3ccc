// PNG writing and reading on top of zlib: the chunks, their checksums and the row filters.
#include "gfx/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Colour types 2 and 6 are RGB and RGBA. MAX_SIDE allows 65536 pixels each way, and MAX_PIXELS
// caps the total at 2^26.
enum { COLOUR_RGB = 2, COLOUR_RGBA = 6, MAX_SIDE = 1 << 16, MAX_PIXELS = 1 << 26 };

static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

static void putBE(std::vector<unsigned char> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

static uint32_t getBE(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// A chunk is its length, its four-letter type, its data and a CRC-32. The CRC covers the type and
// the data, not the length.
static void putChunk(std::vector<unsigned char> &out, const char *type, const std::vector<unsigned char> &data) {
    putBE(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBE(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(4 + data.size()))));
}

// Any failure, including a failing fclose, removes the file, so a partly written PNG does not
// remain.
static bool writeFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

// Each row is a filter byte of 0 followed by R, G, B; the top byte of each pixel is dropped. With
// w = 2 a row takes 7 bytes.
std::vector<unsigned char> encodePng(const Picture &picture) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(picture.h) * (1 + 3 * picture.w));
    for (int y = 0; y < picture.h; y++) {
        raw.push_back(0);  // no filter: pictures of flat tiles compress well as they are
        for (int x = 0; x < picture.w; x++) {
            uint32_t p = picture.px[static_cast<size_t>(y) * picture.w + x];
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    // compressBound is zlib's worst case for this input, and the buffer is trimmed to the real
    // packed size after compress2.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> header, packed(packedSize), file(SIGNATURE, SIGNATURE + 8);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    putBE(header, static_cast<uint32_t>(picture.w));
    putBE(header, static_cast<uint32_t>(picture.h));
    // The IHDR data is 13 bytes: width, height, then these five bytes.
    const unsigned char rest[5] = {8, COLOUR_RGB, 0, 0, 0};  // depth, colour, deflate, filters, no interlace
    header.insert(header.end(), rest, rest + 5);
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});
    return file;
}

bool writePng(const std::string &path, const Picture &picture) {
    std::vector<unsigned char> file = encodePng(picture);
    return !file.empty() && writeFile(path, file);
}

// Picks the neighbour closest to a + b - c, with ties going to a and then to b. For a = 10, b =
// 20, c = 15, p = 15, so c wins with a distance of 0.
static int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

enum { FILTER_NONE, FILTER_SUB, FILTER_UP, FILTER_AVERAGE, FILTER_PAETH };

// What a filter added to a byte, given its left (a), upper (b) and upper-left (c) neighbours.
static int predict(int type, int a, int b, int c) {
    switch (type) {
    case FILTER_SUB: return a;
    case FILTER_UP: return b;
    case FILTER_AVERAGE: return (a + b) / 2;
    case FILTER_PAETH: return paeth(a, b, c);
    default: return 0;
    }
}

// Undoes the filter of every row in place; false on an unknown filter type.
static bool unfilter(std::vector<unsigned char> &raw, int h, size_t rowBytes, int bpp) {
    for (int y = 0; y < h; y++) {
        unsigned char *row = &raw[y * (rowBytes + 1)];
        const unsigned char *up = y ? row - (rowBytes + 1) : nullptr;
        int type = row[0];
        if (type > FILTER_PAETH) return false;
        for (size_t i = 1; i <= rowBytes; i++) {
            bool left = i > static_cast<size_t>(bpp);
            int a = left ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && left ? up[i - bpp] : 0;
            // The narrowing cast makes the addition wrap modulo 256.
            row[i] = static_cast<unsigned char>(row[i] + predict(type, a, b, c));
        }
    }
    return true;
}

static bool fail(std::string &why, const char *text) {
    why = text;
    return false;
}

// The chunks are walked until IEND, with IDAT data joined in order, then inflated, unfiltered and
// packed as 0xAARRGGBB.
bool readPng(const std::string &path, Picture &picture, std::string &why) {
    std::vector<unsigned char> in, idat;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(why, "cannot be opened");
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) in.insert(in.end(), buf, buf + n);
    std::fclose(f);
    if (in.size() < 8 || std::memcmp(in.data(), SIGNATURE, 8) != 0) return fail(why, "is no PNG");
    int colour = -1;
    bool ended = false;
    for (size_t p = 8; !ended;) {
        if (p + 12 > in.size()) return fail(why, "ends inside a chunk");
        uint32_t len = getBE(&in[p]);
        // len is compared with the bytes that remain instead of adding it to p, so a huge length
        // cannot wrap the check.
        if (len > in.size() - p - 12) return fail(why, "has a chunk longer than the file");
        const unsigned char *type = &in[p + 4], *data = &in[p + 8];
        if (crc32(0, type, len + 4) != getBE(data + len)) return fail(why, "has a damaged chunk");
        // An IHDR of any other length falls through to the critical-chunk test below and is
        // refused, because 'I' is upper case.
        if (std::memcmp(type, "IHDR", 4) == 0 && len == 13) {
            picture.w = static_cast<int>(getBE(data));
            picture.h = static_cast<int>(getBE(data + 4));
            colour = data[9];
            if (picture.w < 1 || picture.h < 1 || picture.w > MAX_SIDE || picture.h > MAX_SIDE ||
                static_cast<long>(picture.w) * picture.h > MAX_PIXELS)
                return fail(why, "has an unreasonable size");
            // data[8] is the bit depth and data[12] the interlace method.
            if (data[8] != 8 || (colour != COLOUR_RGB && colour != COLOUR_RGBA) || data[12] != 0)
                return fail(why, "is not 8-bit RGB or RGBA without interlacing");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return fail(why, "has a critical chunk that is not read here");
        }
        p += 12 + len;
    }
    if (colour < 0) return fail(why, "has no header");
    int bpp = colour == COLOUR_RGBA ? 4 : 3;
    size_t rowBytes = static_cast<size_t>(picture.w) * bpp;
    // The inflated data must be exactly (rowBytes + 1) * h bytes: two RGB pixels wide and three
    // rows high gives 7 * 3 = 21.
    uLongf size = static_cast<uLongf>((rowBytes + 1) * picture.h), expected = size;
    std::vector<unsigned char> raw(size);
    if (uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || size != expected)
        return fail(why, "has picture data of the wrong size");
    if (!unfilter(raw, picture.h, rowBytes, bpp)) return fail(why, "has an unknown row filter");
    picture.px.assign(static_cast<size_t>(picture.w) * picture.h, 0);
    for (int y = 0; y < picture.h; y++) {
        const unsigned char *row = &raw[y * (rowBytes + 1) + 1];
        for (int x = 0; x < picture.w; x++) {
            const unsigned char *q = row + x * bpp;
            // RGB pixels get an alpha of 255, so every pixel is stored as 0xAARRGGBB.
            uint32_t alpha = bpp == 4 ? q[3] : 255;
            picture.px[static_cast<size_t>(y) * picture.w + x] = alpha << 24 | q[0] << 16 | q[1] << 8 | q[2];
        }
    }
    return true;
}
