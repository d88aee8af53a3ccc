#ifndef GLUMP_TESTS_QPK_FIXTURE_H
#define GLUMP_TESTS_QPK_FIXTURE_H

// Builds resource archives in a temporary folder: "QPK", entry count - 1, 44-byte directory
// entries {name[32], offset, size, packed size}, then one zlib stream per entry.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

struct QpkEntryData {
    std::string name;
    std::vector<unsigned char> bytes;
};

inline void putU32(std::vector<unsigned char> &out, uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline bool writeQpk(const std::string &path, const std::vector<QpkEntryData> &entries) {
    std::vector<std::vector<unsigned char>> packed;
    for (const QpkEntryData &e : entries) {
        uLongf length = compressBound(e.bytes.size());
        std::vector<unsigned char> p(length);
        if (compress(p.data(), &length, e.bytes.data(), e.bytes.size()) != Z_OK) return false;
        p.resize(length);
        packed.push_back(p);
    }
    std::vector<unsigned char> out = {'Q', 'P', 'K', static_cast<unsigned char>(entries.size() - 1)};
    uint32_t offset = 4 + 44 * entries.size();
    for (size_t i = 0; i < entries.size(); i++) {
        char name[32] = {0};
        std::strncpy(name, entries[i].name.c_str(), sizeof name - 1);
        out.insert(out.end(), name, name + 32);
        putU32(out, offset);
        putU32(out, entries[i].bytes.size());
        putU32(out, packed[i].size());
        offset += packed[i].size();
    }
    for (const auto &p : packed) out.insert(out.end(), p.begin(), p.end());
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// The most address space this process has held so far, in bytes (VmPeak); it shows a buffer
// allocated for a size read from a file even when no page of it was ever touched.
inline long long peakAddressSpace() {
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmPeak: %lld kB", &kib) == 1) break;
    std::fclose(f);
    return kib * 1024;
}

// A fresh folder under the system's temporary directory, removed again by the caller.
inline std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glump_test_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char *made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

// The build's data archives linked into dir/data, where the game started in dir finds them.
inline void linkBuiltArchives(const std::string &dir) {
    std::filesystem::create_directory(dir + "/data");
    for (const char *archive : {"gfx", "sound", "music"}) {
        std::string name = std::string(archive) + ".qpk";
        std::filesystem::create_symlink(GLUMP_BUILD_DIR "/data/" + name, dir + "/data/" + name);
    }
}

// A test that runs in a fresh folder of its own (the game writes its files into the working
// directory), removed again afterwards.
class InTempFolder : public ::testing::Test {
  protected:
    std::string folder;
    std::filesystem::path previous;

    void SetUp() override {
        previous = std::filesystem::current_path();
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

#endif
