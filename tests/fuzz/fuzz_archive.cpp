// The archive reader: the input is an archive file; its directory is read and every entry it
// names is fetched and unpacked.
#include <cstring>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::enterScratchFolder();
    setArchiveFolder(".");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::writeFile("music.qpk", data, size);
    closeArchives();
    openArchives();
    int entries = size >= 4 ? data[3] + 1 : 0;
    for (int i = 0; i < entries && 4 + 44 * static_cast<size_t>(i + 1) <= size; i++) {
        char name[33] = {0};
        std::memcpy(name, data + 4 + 44 * i, 32);
        char *dot = std::strrchr(name, '.');
        if (!dot) continue;
        *dot = '\0';
        int32_t length = -1;
        unsigned char *entry = loadQPKFile(QPK_MUSIC, name, dot + 1, &length);
        // what is handed out is whole: every byte of it may be read
        volatile unsigned sum = 0;
        for (int32_t k = 0; entry && k < length; k++) sum = sum + entry[k];
        std::free(entry);
    }
    closeArchives();
    return 0;
}
