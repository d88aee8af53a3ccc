#ifndef GLUMP_INPUT_CONFIG_H
#define GLUMP_INPUT_CONFIG_H

#include <cstdio>

// Folder of the game's own files (configuration, hiscores, savegame); null: the working directory.
extern const char *configFolder;
// The up direction also jumps.
extern int cfgUp2Jump;

// "./folder/name.extension" (or "./name.extension", or "/folder/name.extension" for an absolute
// folder); valid until the next call.
const char *filename(const char *folder, const char *name, const char *extension);
// Start-up: where the archives are read and the game's files kept (input/folders.h).
void getConfigFolder();
// Reads glump4.cfg over the current settings; a missing or damaged file changes nothing.
void loadConfig();
// Writes every setting to glump4.cfg, replacing the old file only once the new one is complete.
void dumpConfig();

// A whole file in a fresh malloc'd buffer (free() it) with a NUL after its last byte, or null
// when it cannot be read, is empty, is larger than 1 MiB or is no regular file (a folder, pipe
// or device counts as missing, and is never waited on).
unsigned char *loadBINFile(const char *path, long *size);
// Size of an open file, 0 when it cannot be told; the file is left at its start.
long binfilesize(FILE *file);
// Reads up to size bytes from the start of a regular file into buf, leaving what the file lacks
// as it was; the count read, or -1 when there is no regular file by that name (a folder or a
// pipe counts as none, and a pipe never holds the game up).
long readFileStart(const char *path, unsigned char *buf, long size);
// Replaces path with the given bytes through a flushed temporary file of a name no other file has,
// so a crash while saving leaves either the old file or the new one, and a temporary file left by
// an earlier crash never stands in the way. A symbolic link is written through: its target is
// replaced, with the temporary file beside it. Only a regular file is ever replaced: a device,
// folder or pipe by that name (or at the link's end) is left alone and named once on standard
// error; so is a file without its owner's write permission, silently. 0 on success; on failure
// the old file is untouched.
int saveBINFile(const char *path, const void *data, long size);
// Called with the path of every file saveBINFile or dumpConfig has just replaced whole (null:
// nothing is called); the browser build copies the player's files into the browser's storage.
void setFileSavedHook(void (*saved)(const char *path));

#endif
