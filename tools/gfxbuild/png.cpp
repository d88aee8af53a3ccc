// A small PNG writer on zlib: no palette, no filters, no ancillary chunks. Icon sizes are tiny,
// so plain rows compress well enough and the file stays easy to check.
#include "png.h"

#include <zlib.h>

#include <cstdio>

static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
enum { BIT_DEPTH = 8, COLOUR_RGBA = 6, FILTER_NONE = 0 };

static void putBE(std::vector<unsigned char> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// length, type, data and the CRC of type and data
static void addChunk(std::vector<unsigned char> &out, const char *type,
                     const std::vector<unsigned char> &data) {
    putBE(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putBE(out, static_cast<uint32_t>(crc));
}

// Each row: its filter byte, then red, green, blue and alpha of every pixel.
static std::vector<unsigned char> rawRows(const Canvas &c) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(c.h) * (1 + 4 * c.w));
    for (int y = 0; y < c.h; y++) {
        raw.push_back(FILTER_NONE);
        for (int x = 0; x < c.w; x++) {
            uint32_t p = getPixel(c, x, y);
            bool clear = p == MAGENTA;
            raw.push_back(clear ? 0 : (p >> 16) & 0xFF);
            raw.push_back(clear ? 0 : (p >> 8) & 0xFF);
            raw.push_back(clear ? 0 : p & 0xFF);
            raw.push_back(clear ? 0 : 0xFF);
        }
    }
    return raw;
}

std::vector<unsigned char> encodePNG(const Canvas &c) {
    std::vector<unsigned char> raw = rawRows(c);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBE(header, static_cast<uint32_t>(c.w));
    putBE(header, static_cast<uint32_t>(c.h));
    // bit depth, colour type, compression, filter method, no interlace
    header.insert(header.end(), {BIT_DEPTH, COLOUR_RGBA, 0, 0, 0});

    std::vector<unsigned char> out(SIGNATURE, SIGNATURE + sizeof SIGNATURE);
    addChunk(out, "IHDR", header);
    addChunk(out, "IDAT", packed);
    addChunk(out, "IEND", {});
    return out;
}

bool writePNG(const std::string &path, const Canvas &c) {
    std::vector<unsigned char> bytes = encodePNG(c);
    if (bytes.empty()) return false;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
