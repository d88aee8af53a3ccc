// sfxsynth: renders one sound description into a WAV file.
//
//   sfxsynth IN.txt OUT.wav
//
// The game plays every effect whole, so lengths outside 0.05..1.2 s are refused here.
#include "synth.h"

#include <cstdio>
#include "cli.h"

// Static storage keeps these buffers off the stack; parseSound fills sound and renderSound fills
// samples.
static char text[32768];
static int16_t samples[MAX_SAMPLES];
static Sound sound;

// Reads at most 32767 bytes and NUL-terminates them; returns 1 only if the end of the file was
// reached without a read error, so a longer file is refused rather than cut.
static int readText(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return 0;
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    int whole = std::feof(f) && !std::ferror(f);
    std::fclose(f);
    text[n] = '\0';
    return whole;
}

static const char HELP[] =
    "Usage: sfxsynth IN.txt OUT.wav\n"
    "Renders one sound description into a WAV file of 0.05 to 1.2 seconds.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "sfxsynth", HELP);
    if (answered >= 0) return answered;
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxsynth IN.txt OUT.wav\n");
        return 2;
    }
    char error[256];
    if (!readText(argv[1])) {
        std::fprintf(stderr, "%s: cannot read (missing or over 32 KB)\n", argv[1]);
        return 1;
    }
    if (!parseSound(text, &sound, error, sizeof error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error);
        return 1;
    }
    // The length is checked on what was rendered, after clamping to MAX_SAMPLES; a silent render
    // returns 0 samples and so fails as 0 s.
    int count = renderSound(&sound, samples, MAX_SAMPLES);
    float seconds = (float)count / SYNTH_RATE;
    if (seconds < 0.05f || seconds > 1.2f) {
        std::fprintf(stderr, "%s: %.3f s of sound, the game wants 0.05 to 1.2 s\n", argv[1], seconds);
        return 1;
    }
    if (!writeWav(argv[2], samples, count)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
