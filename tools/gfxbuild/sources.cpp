// Reading the palette and the pixel-row files under assets/gfx.
#include "sources.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Indexed by key byte; paletteSet marks defined keys, since any RGB, black included, is a valid
// entry.
static uint32_t paletteRGB[128];
static bool paletteSet[128];
static int paletteCount;

// Prints "gfxbuild: " and the message on stderr, then exits with status 1, so callers never see a
// return.
void fail(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "gfxbuild: ");
    std::vfprintf(stderr, format, args);
    std::fprintf(stderr, "\n");
    va_end(args);
    std::exit(1);
}

static std::vector<std::string> splitWords(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Lines "KEY R G B name...", '#' starts a comment line.
void loadPalette(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        std::vector<std::string> w = splitWords(line);
        // Blank lines and lines whose first word starts with '#' are skipped, leading spaces
        // allowed.
        if (w.empty() || w[0][0] == '#') continue;
        // Taken as unsigned so keys above 127 are rejected before they index the tables.
        unsigned char key = w[0][0];
        // Words after B are the colour's name and are ignored.
        if (w.size() < 4 || w[0].size() != 1 || key == '.' || key >= 128)
            fail("%s:%d: expected KEY R G B", path.c_str(), lineNo);
        if (paletteSet[key]) fail("%s:%d: key %c defined twice", path.c_str(), lineNo, key);
        // R G B pack into 0xRRGGBB: "K 255 0 0" gives 0xFF0000.
        uint32_t rgb = (std::atoi(w[1].c_str()) << 16) | (std::atoi(w[2].c_str()) << 8) |
                       std::atoi(w[3].c_str());
        // Magenta is reserved: col returns it for '.', and it is the transparent colour.
        if (rgb == MAGENTA) fail("%s:%d: magenta is the transparent colour", path.c_str(), lineNo);
        paletteRGB[key] = rgb;
        paletteSet[key] = true;
        paletteCount++;
    }
}

// '.' needs no palette entry; any undefined key ends the run through fail.
uint32_t col(char key) {
    if (key == '.') return MAGENTA;
    unsigned char k = key;
    if (k >= 128 || !paletteSet[k]) fail("colour key '%c' is not in the palette", key);
    return paletteRGB[k];
}

int paletteSize() { return paletteCount; }

bool inPalette(uint32_t rgb) {
    for (int k = 0; k < 128; k++)
        if (paletteSet[k] && paletteRGB[k] == rgb) return true;
    return false;
}

std::vector<GridBlock> loadGrids(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read %s", path.c_str());
    std::vector<GridBlock> blocks;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Trailing '\r' and spaces are already trimmed, so CRLF files keep exact row widths.
        if (line.empty() || line[0] == '#') continue;
        // A '=' line opens a new block; its words after '=' become head.
        if (line[0] == '=') {
            GridBlock b;
            b.head = splitWords(line.substr(1));
            b.where = path + ":" + std::to_string(lineNo);
            if (b.head.empty()) fail("%s: empty header", b.where.c_str());
            blocks.push_back(b);
            continue;
        }
        // Every later line is a pixel row of the latest block.
        if (blocks.empty()) fail("%s:%d: pixel row before any '=' header", path.c_str(), lineNo);
        blocks.back().rows.push_back(line);
    }
    return blocks;
}

// Exact size is required; every character goes through col, so an unknown key also stops the run.
Canvas gridCanvas(const GridBlock &block, int w, int h) {
    if (static_cast<int>(block.rows.size()) != h)
        fail("%s: %d rows, expected %d", block.where.c_str(), static_cast<int>(block.rows.size()), h);
    Canvas c = makeCanvas(w, h);
    for (int y = 0; y < h; y++) {
        const std::string &row = block.rows[y];
        if (static_cast<int>(row.size()) != w)
            fail("%s: row %d is %d wide, expected %d", block.where.c_str(), y + 1,
                 static_cast<int>(row.size()), w);
        for (int x = 0; x < w; x++) putPixel(c, x, y, col(row[x]));
    }
    return c;
}
