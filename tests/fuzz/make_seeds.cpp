// Makes the seed corpora of the fuzz targets from the game's own data: every archive entry for
// the loader of its kind, small archives, the route recordings, and the configuration, hiscore
// and savegame files as the game writes them.
// Usage: make_seeds DATA_DIR ROUTES_DIR OUT_DIR
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/savegame.h"
#include "gfx/archive.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/input.h"
#include "world/state.h"

namespace fs = std::filesystem;

typedef std::vector<unsigned char> Bytes;

// Each kind ties an archive id to its file "<name>.qpk" and to the seed folders its entries are
// copied into; an unused slot in targets is nullptr and is skipped when writing.
struct Kind {
    int archive;
    const char *name;
    const char *targets[2];
};

static const Kind kinds[] = {{QPK_GFX, "gfx", {"image", nullptr}},
                             {QPK_MAPS, "maps", {"level", "level_play"}},
                             {QPK_MUSIC, "music", {"music", nullptr}},
                             {QPK_SOUND, "sound", {"sfx", nullptr}}};

// Reads the whole file; if it cannot be opened the stream yields nothing, so the result is empty
// and entryNames finds no entries.
static Bytes readBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void writeBytes(const fs::path &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The entry names of an archive's directory.
static std::vector<std::string> entryNames(const Bytes &archive) {
    std::vector<std::string> names;
    if (archive.size() < 4) return names;
    // Byte 3 holds the entry count minus one, and each 44-byte directory entry starts at 4 + 44 *
    // i with a name of up to 32 bytes that need not end in a NUL, hence strnlen; e.g. archive[3] =
    // 2 means three entries at 4, 48 and 92, and all three are read only if the file has at least
    // 136 bytes, a shorter one stops early.
    for (size_t i = 0; i <= archive[3] && 4 + 44 * (i + 1) <= archive.size(); i++)
        names.emplace_back(reinterpret_cast<const char *>(&archive[4 + 44 * i]),
                           strnlen(reinterpret_cast<const char *>(&archive[4 + 44 * i]), 32));
    return names;
}

static Bytes fetch(int archive, const std::string &entry) {
    // loadQPKFile takes the name and extension apart, split at the last dot; a null result becomes
    // an empty vector.
    size_t dot = entry.rfind('.');
    int32_t size = 0;
    unsigned char *data = loadQPKFile(archive, entry.substr(0, dot).c_str(),
                                      entry.substr(dot + 1).c_str(), &size);
    Bytes bytes(data, data + (data ? size : 0));
    std::free(data);
    return bytes;
}

static void putU32(Bytes &out, uint32_t v) {
    // Little-endian: 0x01020304 is pushed as 04 03 02 01.
    for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A small archive of the given entries, as the packer writes it.
static Bytes packArchive(const std::vector<std::pair<std::string, Bytes>> &entries) {
    std::vector<Bytes> packed;
    for (const auto &e : entries) {
        // compressBound gives the worst-case size; compress lowers length to what it wrote, and
        // the buffer is cut to that.
        uLongf length = compressBound(e.second.size());
        Bytes p(length);
        compress(p.data(), &length, e.second.data(), e.second.size());
        p.resize(length);
        packed.push_back(p);
    }
    Bytes out = {'Q', 'P', 'K', static_cast<unsigned char>(entries.size() - 1)};
    // Data starts right after the directory: with two entries the first lies at 4 + 88 = 92 and
    // the second at 92 plus the first one's packed size.
    uint32_t offset = 4 + 44 * entries.size();
    for (size_t i = 0; i < entries.size(); i++) {
        char name[32] = {0};
        // The name field is 32 bytes, so at most 31 characters are kept and the rest is NUL
        // padding; unpacked and packed sizes follow the offset.
        std::strncpy(name, entries[i].first.c_str(), sizeof name - 1);
        out.insert(out.end(), name, name + 32);
        putU32(out, offset);
        putU32(out, entries[i].second.size());
        putU32(out, packed[i].size());
        offset += packed[i].size();
    }
    for (const Bytes &p : packed) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The file the game writes under name in the working folder, kept as seed `as`.
static void keepWritten(const char *name, const fs::path &folder, const std::string &as) {
    // The file is moved rather than copied, so the next write under the same name starts a new
    // file.
    fs::rename(name, folder / as);
}

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds DATA_DIR ROUTES_DIR OUT_DIR\n");
        return 2;
    }
    // Made absolute because the working folder is changed to it later and seeds are still written
    // below it.
    fs::path out = fs::absolute(argv[3]);
    const char *targets[] = {"archive", "level", "level_play", "config",   "replay",
                             "image",   "sfx",   "music",      "hiscores", "savegame"};
    for (const char *t : targets) fs::create_directories(out / t);

    std::string data = fs::absolute(argv[1]).string();
    setArchiveFolder(data.c_str());
    openArchives();
    std::vector<std::pair<std::string, Bytes>> smallest;
    for (const Kind &k : kinds) {
        std::string firstSmall;
        Bytes archive = readBytes(fs::path(data) / (std::string(k.name) + ".qpk"));
        for (const std::string &name : entryNames(archive)) {
            Bytes bytes = fetch(k.archive, name);
            for (const char *t : k.targets)
                if (t) writeBytes(out / t / name, bytes);
            // Only the first entry under 4096 bytes of each kind is kept, so small.qpk holds at
            // most one entry per kind.
            if (firstSmall.empty() && bytes.size() < 4096) {
                firstSmall = name;
                smallest.push_back({name, bytes});
            }
        }
    }
    closeArchives();
    writeBytes(out / "archive" / "small.qpk", packArchive(smallest));
    // A one-entry archive, whose count byte is 0.
    if (!smallest.empty()) writeBytes(out / "archive" / "one.qpk", packArchive({smallest[0]}));

    for (const auto &route : fs::directory_iterator(argv[2]))
        if (route.path().extension() == ".rec")
            fs::copy_file(route.path(), out / "replay" / route.path().filename(),
                          fs::copy_options::overwrite_existing);

    // The game writes its configuration, hiscore and savegame files into the working folder, from
    // where each is moved into its target's seed folder.
    fs::current_path(out);
    getConfigFolder();
    resetDefaultControls();
    dumpConfig();
    keepWritten("glump4.cfg", out / "config", "default.cfg");
    // A second configuration that differs from the default: a letter as jump key and cfgUp2Jump
    // set.
    JUMP_KEY = 'x';
    cfgUp2Jump = 1;
    dumpConfig();
    keepWritten("glump4.cfg", out / "config", "letters.cfg");

    loadHiscores(1);
    keepWritten("hiscores.dat", out / "hiscores", "fresh.dat");
    // The second hiscore seed is the file after a score of 5000 under PLAYER is saved.
    saveHiscores(5000, "PLAYER");
    keepWritten("hiscores.dat", out / "hiscores", "player.dat");

    for (int reached = 1; reached <= 10; reached++) {
        // level is set one above the number in the seed's name, so level1.dat to level10.dat are
        // saved with level 2 to 11.
        level = reached + 1;
        saveGame();
        keepWritten("savegame.dat", out / "savegame", "level" + std::to_string(reached) + ".dat");
    }
    return 0;
}
