// shotpng: a picture the game saved with --shot, enlarged by a whole factor without smoothing
// and written as PNG, so that a catalogue shows the game's own pixels at a screen's size.
//
//   shotpng FACTOR IN.bmp OUT.png

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/bmp.h"
#include "gfx/png.h"
#include "cli.h"

// the largest picture written, so that no input asks for gigabytes
enum { MAX_FACTOR = 8, MAX_SIDE = 4096 };

static const char HELP[] =
    "Usage: shotpng FACTOR IN.bmp OUT.png\n"
    "Enlarges a BMP (a picture of the game's --shot) FACTOR times (1 to 8), each pixel a square\n"
    "of FACTOR x FACTOR, and writes it as an 8-bit RGB PNG.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

static int fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "shotpng: %s%s\n", what, detail.c_str());
    return 1;
}

static Picture enlarge(const Bitmap &bmp, int factor) {
    Picture pic;
    pic.w = bmp.w * factor;
    pic.h = bmp.h * factor;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    for (int y = 0; y < pic.h; y++)
        for (int x = 0; x < pic.w; x++)
            pic.px[static_cast<size_t>(y) * pic.w + x] = bmp.rgb[static_cast<size_t>(y / factor) * bmp.w + x / factor];
    return pic;
}

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "shotpng", HELP);
    if (answered >= 0) return answered;
    if (argc != 4) {
        std::fprintf(stderr, "usage: shotpng FACTOR IN.bmp OUT.png\n");
        return 2;
    }
    char *end = nullptr;
    long factor = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || factor < 1 || factor > MAX_FACTOR) return fail("the factor must be 1 to 8, not ", argv[1]);
    Bitmap bmp;
    const char *why = nullptr;
    if (loadBmpFile(argv[2], &bmp, &why) != 0) return fail(argv[2], std::string(": ") + (why ? why : "unreadable"));
    if (bmp.w * factor > MAX_SIDE || bmp.h * factor > MAX_SIDE)
        return fail(argv[2], " enlarged would be over 4096 pixels wide or high");
    if (!writePng(argv[3], enlarge(bmp, static_cast<int>(factor)))) return fail("cannot write ", argv[3]);
    return 0;
}
