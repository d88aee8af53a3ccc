// A PNG decoder of the tests' own, written from the file format and kept apart from the game's
// writer: the signature, every chunk with its CRC, the header, and the inflated rows of an
// 8-bit RGB picture without row filters (the kind the game writes). Pixels come out as 0xRRGGBB.
#ifndef GLUMP_TESTS_PNG_DECODE_H
#define GLUMP_TESTS_PNG_DECODE_H

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace png_decode {

struct Decoded {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string error;  // empty when the file decoded
};

inline uint32_t readBE(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

inline Decoded decodeBytes(const std::vector<unsigned char> &file) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    Decoded d;
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        d.error = "no PNG signature";
        return d;
    }
    std::vector<unsigned char> idat;
    std::vector<std::string> order;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        uint32_t length = readBE(&file[at]);
        if (at + 12 + length > file.size()) break;
        std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const unsigned char *data = &file[at + 8];
        if (crc32(0L, &file[at + 4], 4 + length) != readBE(data + length)) {
            d.error = "bad CRC in " + type;
            return d;
        }
        if (type == "IHDR") {
            if (length != 13) break;
            d.w = static_cast<int>(readBE(data));
            d.h = static_cast<int>(readBE(data + 4));
            // 8 bits, RGB, deflate, standard filters, no interlace
            if (std::memcmp(data + 8, "\x08\x02\x00\x00\x00", 5) != 0) {
                d.error = "not 8-bit RGB without interlace";
                return d;
            }
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        }
        order.push_back(type);
        at += 12 + length;
    }
    if (at != file.size() || order.empty() || order.front() != "IHDR" || order.back() != "IEND") {
        d.error = "chunks cut off or out of order";
        return d;
    }
    size_t rowBytes = 1 + 3 * static_cast<size_t>(d.w);
    std::vector<unsigned char> rows(rowBytes * d.h);
    uLongf size = rows.size();
    if (uncompress(rows.data(), &size, idat.data(), idat.size()) != Z_OK || size != rows.size()) {
        d.error = "picture data of the wrong size";
        return d;
    }
    for (int y = 0; y < d.h; y++) {
        const unsigned char *row = &rows[y * rowBytes];
        if (row[0] != 0) {
            d.error = "a row filter this decoder does not undo";
            return d;
        }
        for (int x = 0; x < d.w; x++)
            d.px.push_back(static_cast<uint32_t>(row[1 + 3 * x]) << 16 | row[2 + 3 * x] << 8 | row[3 + 3 * x]);
    }
    return d;
}

inline Decoded decodeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeBytes(bytes);
}

}  // namespace png_decode

#endif
