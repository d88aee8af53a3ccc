// BMP files of every kind the game reads, written byte by byte by the tests: 8 bits with a
// palette, 16 bits (5-5-5 or bit fields), 24 and 32 bits, bottom-up or top-down.
#ifndef GLUMP_TESTS_BMP_FIXTURE_H
#define GLUMP_TESTS_BMP_FIXTURE_H

#include <cstdint>
#include <vector>

struct BmpLayout {
    int bits;
    bool topDown = false;
    // bit fields after the header (16 and 32 bits); none: the default channels
    std::vector<uint32_t> masks = {};
    // entries as 0xRRGGBB (8 bits); the header's colour count is their number
    std::vector<uint32_t> palette = {};
};

inline void putLE(std::vector<unsigned char> *out, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) (*out)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// w x h pixels, top row first, each the value the file stores: a palette index, a 16-bit word,
// 0xRRGGBB for 24 bits or the whole 32-bit word.
inline std::vector<unsigned char> makeBmp(const BmpLayout &layout, int w, int h,
                                          const std::vector<uint32_t> &values) {
    enum { FILE_HEADER = 14, INFO_HEADER = 40 };
    int bytes = layout.bits / 8;
    size_t rowBytes = (static_cast<size_t>(w) * bytes + 3) & ~static_cast<size_t>(3);
    size_t offset = FILE_HEADER + INFO_HEADER + 4 * layout.masks.size() + 4 * layout.palette.size();
    std::vector<unsigned char> b(offset + rowBytes * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLE(&b, 2, static_cast<uint32_t>(b.size()), 4);
    putLE(&b, 10, static_cast<uint32_t>(offset), 4);
    putLE(&b, 14, INFO_HEADER, 4);
    putLE(&b, 18, static_cast<uint32_t>(w), 4);
    putLE(&b, 22, static_cast<uint32_t>(layout.topDown ? -h : h), 4);
    putLE(&b, 26, 1, 2);
    putLE(&b, 28, static_cast<uint32_t>(layout.bits), 2);
    putLE(&b, 30, layout.masks.empty() ? 0 : 3, 4);  // uncompressed or bit fields
    putLE(&b, 34, static_cast<uint32_t>(rowBytes * h), 4);
    putLE(&b, 46, static_cast<uint32_t>(layout.palette.size()), 4);
    size_t at = FILE_HEADER + INFO_HEADER;
    for (uint32_t m : layout.masks) {
        putLE(&b, at, m, 4);
        at += 4;
    }
    for (uint32_t c : layout.palette) {
        putLE(&b, at, c, 3);  // blue, green, red, then a zero byte
        at += 4;
    }
    for (int y = 0; y < h; y++) {
        size_t row = offset + rowBytes * static_cast<size_t>(layout.topDown ? y : h - 1 - y);
        for (int x = 0; x < w; x++)
            putLE(&b, row + static_cast<size_t>(x) * bytes, values[static_cast<size_t>(y) * w + x], bytes);
    }
    return b;
}

#endif
