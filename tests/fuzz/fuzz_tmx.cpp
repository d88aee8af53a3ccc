// The level compiler's reader of Tiled maps: whatever bytes a .tmx file holds, mapc ends with a
// level file or with one message, never with a crash, a leak, a hang or unbounded memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mapc.h"

static std::string folder;

static void removeFolder() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(folder, ignored);
}

// mapc reads and writes files: each run of the target works in a folder of its own
static void enterFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glump_fuzz_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()) || chdir(buffer.data()) != 0) std::abort();
    folder = buffer.data();
    std::atexit(removeFolder);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool entered = (enterFolder(), true);
    (void)entered;
    FILE *f = std::fopen("level.tmx", "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    compileLevel("level.tmx", "level.bin", false, "");
    return 0;
}
