// Resource archives: four compressed packs whose directories stay in memory for the whole run.
#include "gfx/archive.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// zlib packs at most about 1032 to 1, and no entry of ours comes near 64 MiB: a directory entry
// claiming more is damaged, and is refused before anything is allocated for it
enum { MAX_ENTRY_SIZE = 64 << 20, MAX_PACK_RATIO = 1032 };

// Entry i names the archive file of the QPK_* constant with index i, so QPK_MUSIC (2) opens
// "music.qpk" inside archiveFolder, for example "./data/music.qpk".
static const char *archives[QPK_ARCHIVES] = {"gfx", "maps", "music", "sound"};
static const char *archiveFolder = "./data";

// Each archive's directory, allocated by readDirectory and freed by closeQPK; it is null until
// read, and loadQPKHeader uses that null to decide whether to read.
static QpkEntry *qpk_header[QPK_ARCHIVES];
static int qpk_count[QPK_ARCHIVES];
// The open handle of each archive. closeID can drop it while the directory stays in memory, and
// openID reopens it when loadQPKFile next needs it.
static FILE *qpk_file[QPK_ARCHIVES];
// bytes in each open file: an entry reaching past the end is refused, never read short
static long qpk_length[QPK_ARCHIVES];

// Little-endian; the top byte is widened before its shift so that a value of 0x80 or more is not
// shifted into the sign of an int.
static uint32_t readU32(const unsigned char *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void setArchiveFolder(const char *folder) { archiveFolder = folder; }

static FILE *openArchiveFile(int archive) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s%c%s.qpk", archiveFolder, '/', archives[archive]);
    FILE *f = std::fopen(path, "rb");
    if (!f) return nullptr;
    // The length is recorded here on every successful open, so a reopened file always has a
    // current bound for loadQPKFile.
    if (std::fseek(f, 0, SEEK_END) != 0 || (qpk_length[archive] = std::ftell(f)) < 0 ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

static void dropFile(int archive) {
    if (qpk_file[archive]) std::fclose(qpk_file[archive]);
    qpk_file[archive] = nullptr;
}

// The header is "QPK" plus one byte holding the entry count less one, so a directory has 1 to 256
// entries; a byte of 0 means one entry. Each entry is 44 bytes: 32 of name, then offset, size and
// packed size.
static int readDirectory(int archive) {
    if (!qpk_file[archive]) {
        qpk_file[archive] = openArchiveFile(archive);
        if (!qpk_file[archive]) return 1;
    }
    FILE *f = qpk_file[archive];
    unsigned char head[4];
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(head, 1, 4, f) != 4 ||
        std::memcmp(head, "QPK", 3) != 0) {
        dropFile(archive);
        return 1;
    }
    int count = head[3] + 1;
    QpkEntry *dir = static_cast<QpkEntry *>(std::malloc(sizeof(QpkEntry) * count));
    if (!dir) return 1;
    for (int i = 0; i < count; i++) {
        unsigned char raw[44];
        if (std::fread(raw, 1, sizeof raw, f) != sizeof raw) {
            // cut off inside its directory: unusable
            std::free(dir);
            dropFile(archive);
            return 1;
        }
        std::memcpy(dir[i].name, raw, 32);
        // Forcing the terminator keeps the strcmp in findEntry inside the 32 bytes; a name that
        // fills all 32 loses its last character.
        dir[i].name[31] = '\0';
        dir[i].offset = readU32(raw + 32);
        dir[i].size = readU32(raw + 36);
        dir[i].packedSize = readU32(raw + 40);
    }
    qpk_header[archive] = dir;
    qpk_count[archive] = count;
    return 0;
}

int loadQPKHeader(int archive) {
    if (qpk_header[archive]) return 0;
    return readDirectory(archive);
}

// Every slot is cleared before its read. The value returned is the status of the last archive
// read, because each pass overwrites result.
int openArchives() {
    int result = 0;
    for (int i = 0; i < QPK_ARCHIVES; i++) {
        qpk_file[i] = nullptr;
        qpk_count[i] = 0;
        qpk_header[i] = nullptr;
        result = readDirectory(i);
    }
    return result;
}

int openID(int archive) {
    if (!qpk_file[archive]) qpk_file[archive] = openArchiveFile(archive);
    return qpk_file[archive] ? 0 : 1;
}

// Only the file handle goes; the directory stays, so later lookups still work and reopen the file
// through openID.
int closeID(int archive) {
    int status = 0;
    if (qpk_file[archive]) status = std::fclose(qpk_file[archive]);
    qpk_file[archive] = nullptr;
    return status;
}

void closeQPK(int archive) {
    closeID(archive);
    std::free(qpk_header[archive]);
    qpk_header[archive] = nullptr;
    qpk_count[archive] = 0;
}

void closeArchives() {
    for (int i = 0; i < QPK_ARCHIVES; i++) closeQPK(i);
}

// On entry *destLen is the buffer's capacity; on return it holds the bytes zlib produced, and the
// zlib status is passed back as it is.
int uncompressQPK(unsigned char *dest, unsigned long *destLen, const unsigned char *src,
                  unsigned long srcLen) {
    uLongf len = *destLen;
    int status = uncompress(dest, &len, src, srcLen);
    *destLen = len;
    return status;
}

// packedSize is widened to 64 bits so that the product with 1032 cannot wrap: a packed size of
// 1000 allows at most 1,032,000 bytes, and never more than 64 MiB.
static bool isPlausibleSize(const QpkEntry *e) {
    return e->size <= MAX_ENTRY_SIZE &&
           e->size <= static_cast<unsigned long long>(e->packedSize) * MAX_PACK_RATIO;
}

static const QpkEntry *findEntry(int archive, const char *key) {
    for (int i = 0; i < qpk_count[archive]; i++)
        if (std::strcmp(qpk_header[archive][i].name, key) == 0) return &qpk_header[archive][i];
    return nullptr;
}

// The steps run in order: the directory is read if needed, the name is looked up, the sizes are
// checked, the file is opened, the range is checked, then the data is read and inflated. Any
// failure returns null and leaves *size unchanged.
unsigned char *loadQPKFile(int archive, const char *name, const char *ext, int32_t *size) {
    if (archive < 0 || archive >= QPK_ARCHIVES) return nullptr;
    char key[1024];
    std::snprintf(key, sizeof key, "%s.%s", name, ext);
    if (loadQPKHeader(archive) != 0 || qpk_count[archive] == 0) return nullptr;
    const QpkEntry *e = findEntry(archive, key);
    if (!e || !isPlausibleSize(e)) return nullptr;
    if (openID(archive) != 0) return nullptr;
    // The sum is taken in 64 bits, so an offset near 4 GiB plus a packed size cannot wrap past the
    // file's length.
    if (static_cast<unsigned long long>(e->offset) + e->packedSize >
        static_cast<unsigned long long>(qpk_length[archive]))
        return nullptr;

    // Zero-sized entries still get a one-byte buffer, so a null here can only mean that malloc
    // failed.
    unsigned char *packed = static_cast<unsigned char *>(std::malloc(e->packedSize ? e->packedSize : 1));
    unsigned char *data = static_cast<unsigned char *>(std::malloc(e->size ? e->size : 1));
    if (!packed || !data) {
        std::free(packed);
        std::free(data);
        return nullptr;
    }
    FILE *f = qpk_file[archive];
    unsigned long produced = e->size;
    bool ok = std::fseek(f, e->offset, SEEK_SET) == 0 &&
              std::fread(packed, 1, e->packedSize, f) == e->packedSize &&
              uncompressQPK(data, &produced, packed, e->packedSize) == Z_OK && produced == e->size;
    std::free(packed);
    if (!ok) {
        // a damaged stream counts as a missing entry
        std::free(data);
        return nullptr;
    }
    *size = static_cast<int32_t>(produced);
    return data;
}
