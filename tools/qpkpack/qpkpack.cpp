// qpkpack: writes a resource archive from a list of files; each entry's key is the file's name.
//
//   qpkpack OUT.qpk FILE...
//
// Layout: "QPK", entry count - 1, then 44-byte directory entries (32-byte NUL-padded name,
// offset, size, packed size, little-endian), then one zlib stream per entry.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "cli.h"

namespace {

// One archive entry, kept in memory until every file is packed, because each directory offset
// depends on the packed sizes of all entries before it.
struct Entry {
    std::string name;
    std::vector<unsigned char> packed;
    uint32_t size = 0;
};

// Appends the whole file to out in 64 KB chunks; false when the file cannot be opened or a read
// error occurs, and out may then already hold part of it.
bool readFile(const char *path, std::vector<unsigned char> &out) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The text after the last '/', or the whole path when there is none; no other character counts as
// a separator.
std::string baseName(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends v as four bytes, lowest first, so the archive reads the same on any host.
void putU32(std::vector<unsigned char> &out, uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

static const char HELP[] =
    "Usage: qpkpack OUT.qpk FILE...\n"
    "Writes a resource archive holding the files, each under its own name.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "qpkpack", HELP);
    if (answered >= 0) return answered;
    if (argc < 3) {
        std::fprintf(stderr, "usage: qpkpack OUT.qpk FILE...\n");
        return 2;
    }
    // The count must fit the one header byte that stores count - 1, so 256 files give 255.
    int count = argc - 2;
    if (count > 256) {
        std::fprintf(stderr, "qpkpack: %d files given, an archive holds at most 256\n", count);
        return 1;
    }
    std::vector<Entry> entries(count);
    for (int i = 0; i < count; i++) {
        Entry &e = entries[i];
        e.name = baseName(argv[i + 2]);
        // A name of at most 31 characters leaves at least one NUL in its 32-byte field.
        if (e.name.size() > 31) {
            std::fprintf(stderr, "qpkpack: %s: entry name '%s' is longer than 31 characters\n",
                         argv[i + 2], e.name.c_str());
            return 1;
        }
        std::vector<unsigned char> raw;
        if (!readFile(argv[i + 2], raw)) {
            std::fprintf(stderr, "qpkpack: cannot read %s\n", argv[i + 2]);
            return 1;
        }
        // compressBound sizes the buffer for any input; compress writes the real length back and
        // the vector is shrunk to it.
        uLongf packedLen = compressBound(raw.size());
        e.packed.resize(packedLen);
        if (compress(e.packed.data(), &packedLen, raw.data(), raw.size()) != Z_OK) {
            std::fprintf(stderr, "qpkpack: cannot compress %s\n", argv[i + 2]);
            return 1;
        }
        e.packed.resize(packedLen);
        e.size = raw.size();
    }

    std::vector<unsigned char> out = {'Q', 'P', 'K', static_cast<unsigned char>(count - 1)};
    // Packed data begins after the 4-byte header and the directory: with 3 files the first stream
    // starts at 4 + 132 = 136.
    uint32_t offset = 4 + 44 * count;
    for (const Entry &e : entries) {
        char name[32] = {0};
        std::memcpy(name, e.name.data(), e.name.size());
        out.insert(out.end(), name, name + 32);
        putU32(out, offset);
        putU32(out, e.size);
        putU32(out, e.packed.size());
        offset += e.packed.size();
    }
    for (const Entry &e : entries) out.insert(out.end(), e.packed.begin(), e.packed.end());

    // write beside the target and rename, so a failed build never leaves half an archive
    std::string tmp = std::string(argv[1]) + "." + std::to_string(getpid()) + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "qpkpack: cannot write %s\n", tmp.c_str());
        return 1;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close is checked too, since buffered bytes can fail to reach the disk only then; on any
    // failure the temporary file is removed.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "qpkpack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
