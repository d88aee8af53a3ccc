#ifndef GLUMP_GFX_ARCHIVE_H
#define GLUMP_GFX_ARCHIVE_H

#include <cstdint>

enum { QPK_GFX = 0, QPK_MAPS = 1, QPK_MUSIC = 2, QPK_SOUND = 3, QPK_ARCHIVES = 4 };

// One directory entry, 44 bytes on disk and in memory.
struct QpkEntry {
    char name[32];
    uint32_t offset;
    uint32_t size;
    uint32_t packedSize;
};

// Folder the archives are read from; "./data" unless a test points elsewhere.
void setArchiveFolder(const char *folder);
int openArchives();
// The decompressed entry name.ext of an archive in a fresh malloc'd buffer (free() it), or null.
unsigned char *loadQPKFile(int archive, const char *name, const char *ext, int32_t *size);
void closeArchives();

int openID(int archive);
int closeID(int archive);
int loadQPKHeader(int archive);
void closeQPK(int archive);
int uncompressQPK(unsigned char *dest, unsigned long *destLen, const unsigned char *src,
                  unsigned long srcLen);

#endif
