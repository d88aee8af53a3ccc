// gfxbuild: draws every picture of the game from the sources in assets/gfx and checks them.
//
//   gfxbuild ASSETS_DIR OUT_DIR            the game's BMP files, read back and checked
//   gfxbuild --preview ASSETS_DIR OUT_DIR  enlarged sheet with code numbers, mock-up scenes
//   gfxbuild --icons ASSETS_DIR OUT_DIR    the desktop icon as PNG files of four sizes
#include <cstdio>
#include <cstring>
#include <set>

#include "icon.h"
#include "pictures.h"
#include "preview.h"
#include "sources.h"
#include "cli.h"

// Each entry is written as OUT_DIR/name.bmp, then read back and its size compared with w x h.
struct PictureDef {
    const char *name;
    int w, h;  // 0 = any
    Canvas (*build)(const std::string &assets);
};

// These fix the page so buildStory fits the one-argument build pointer.
static Canvas storyA(const std::string &a) { return buildStory(a, 0); }
static Canvas storyB(const std::string &a) { return buildStory(a, 1); }
static Canvas storyC(const std::string &a) { return buildStory(a, 2); }
static Canvas storyD(const std::string &a) { return buildStory(a, 3); }
static Canvas storyE(const std::string &a) { return buildStory(a, 4); }
static Canvas storyF(const std::string &a) { return buildStory(a, 5); }

// Pictures are built, written and checked in this order; the first failure exits before the rest
// are written.
static const PictureDef PICTURES[] = {
    {"font", 128, 48, buildFont},
    {"fontbig", 256, 96, buildFontBig},
    {"logo", 240, 64, buildLogo},
    {"blocks", 320, 192, buildBlocks},
    {"back", 640, 192, buildBack},
    {"storya", 320, 200, storyA},
    {"storyb", 320, 200, storyB},
    {"storyc", 320, 200, storyC},
    {"storyd", 320, 200, storyD},
    {"storye", 320, 200, storyE},
    {"storyf", 320, 200, storyF},
    {"tk-vorn", 64, 64, buildStudioMascot},
    {"tk-logo", 200, 48, buildStudioLogo},
};

// This is a linear congruential step; seed wraps modulo 2^32 and range must be positive. From seed
// 0, the seed becomes 12345 and the result is 12345 >> 16 = 0.
int randomInt(unsigned &seed, int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
}

// The sheet holds 20 cells of 16 pixels per row: code 25 is the cell at x 80, y 16.
static bool cellBlank(const Canvas &sheet, int code) {
    return isBlank(cropCanvas(sheet, (code % 20) * 16, (code / 20) * 16, 16, 16));
}

// Pixels that differ between two columns of the water strip.
static int columnDifference(const Canvas &sheet, int xa, int xb) {
    int diff = 0;
    for (int y = 128; y < 144; y++)
        if (getPixel(sheet, xa, y) != getPixel(sheet, xb, y)) diff++;
    return diff;
}

static void checkSheet(const Canvas &sheet) {
    // Codes 0 to 239 fill the 20 x 12 cells of a 320 x 192 sheet; only code 0 may be blank.
    if (!cellBlank(sheet, 0)) fail("blocks.bmp: image 0 must be wholly magenta");
    for (int code = 1; code < 240; code++)
        if (cellBlank(sheet, code)) fail("blocks.bmp: tile %d is empty", code);
    // Distinct colours of the whole sheet, magenta not counted.
    std::set<uint32_t> colours(sheet.px.begin(), sheet.px.end());
    colours.erase(MAGENTA);
    if (colours.size() > 63) fail("blocks.bmp uses %d colours besides magenta, at most 63 are allowed", static_cast<int>(colours.size()));
    // the strip 160/161 is cut at any offset, so its wrap-around seam may be no rougher than the
    // roughest step inside it
    int roughest = 0;
    // Columns 0 to 31 are tiles 160 and 161; inner steps of at most 3 against a column 31-to-0
    // seam of 5 fail.
    for (int x = 0; x < 31; x++) {
        int d = columnDifference(sheet, x, x + 1);
        if (d > roughest) roughest = d;
    }
    int seam = columnDifference(sheet, 31, 0);
    if (seam > roughest) fail("blocks.bmp: the water strip at y 128 does not join itself (seam %d > %d)", seam, roughest);
}

static void checkPicture(const PictureDef &def, const std::string &path) {
    Canvas c;
    // Reading the file back checks what was saved, not the canvas in memory.
    if (!readBMP(path, c)) fail("%s cannot be read back as a 24-bit BMP", path.c_str());
    if (c.w != def.w || c.h != def.h)
        fail("%s is %dx%d, it must be %dx%d", path.c_str(), c.w, c.h, def.w, def.h);
    if (std::strcmp(def.name, "blocks") == 0) checkSheet(c);
}

static const char HELP[] =
    "Usage: gfxbuild [--preview | --icons] ASSETS_DIR OUT_DIR\n"
    "Draws every picture of the game from the sources in ASSETS_DIR into OUT_DIR and checks them.\n"
    "\n"
    "  (no option)  the game's BMP files, read back and checked\n"
    "  --preview    an enlarged sheet with code numbers and mock-up scenes\n"
    "  --icons      the desktop icon as PNG files of four sizes\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    // A non-negative answer is used as the exit status.
    int answered = answerHelpOrVersion(argc, argv, "gfxbuild", HELP);
    if (answered >= 0) return answered;
    // An option counts only as the first of exactly four arguments; other forms get the usage
    // message and status 2.
    bool preview = argc == 4 && std::strcmp(argv[1], "--preview") == 0;
    bool icons = argc == 4 && std::strcmp(argv[1], "--icons") == 0;
    if (argc != 3 && !preview && !icons) {
        std::fprintf(stderr, "usage: gfxbuild [--preview | --icons] ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    // The two directories are always the last two arguments, with or without an option.
    std::string assets = argv[argc - 2], out = argv[argc - 1];
    // The palette is loaded before any drawing, since col reads it; 63 keys plus magenta make the
    // 64-colour limit.
    loadPalette(assets + "/palette.txt");
    if (paletteSize() > 63) fail("palette.txt has %d colours; with magenta at most 64 are allowed", paletteSize());
    if (preview) {
        writePreview(assets, out);
        return 0;
    }
    if (icons) {
        writeIcons(assets, out);
        return 0;
    }
    for (const PictureDef &def : PICTURES) {
        std::string path = out + "/" + def.name + ".bmp";
        if (!writeBMP(path, def.build(assets))) fail("cannot write %s", path.c_str());
        checkPicture(def, path);
    }
    return 0;
}
