// Shared by the fuzz targets: a scratch folder to run in, files written from the input, and a
// headless screen and sound device with the game's own pictures.
#ifndef GLUMP_TESTS_FUZZ_COMMON_H
#define GLUMP_TESTS_FUZZ_COMMON_H

#include "platform/platform.h"
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "sound/sfx.h"

namespace fuzz {

inline std::string &scratchFolder() {
    static std::string folder;
    return folder;
}

inline void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(scratchFolder(), ignored);
}

// The game reads and writes its own files in the working folder: each run gets a fresh one.
inline void enterScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glump_fuzz_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()) || chdir(buffer.data()) != 0) std::abort();
    scratchFolder() = buffer.data();
    std::atexit(removeScratchFolder);
}

inline void writeFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A 320 x 240 16-bit back buffer on the dummy video driver, as the game draws into.
inline void openFuzzScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (::startVideo() != 0) std::abort();
    fs = 0;
    ScalingMethod = 0;
    screen = gfxSetVideoMode();
    if (!screen) std::abort();
    gfxInitColors();
}

// The game's fonts and tiles from the archives built beside the fuzz targets.
inline void loadGamePictures() {
    setArchiveFolder(GLUMP_DATA_DIR);
    openArchives();
    loadSpriteFont();
    initBlocks();
}

// The mixer on the dummy audio driver at the game's own settings.
inline void startSound() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (startAudio() != 0 || openSound() != 0) std::abort();
}

}  // namespace fuzz

#endif
