#ifndef GLUMP_INPUT_FOLDERS_H
#define GLUMP_INPUT_FOLDERS_H

#include <cstddef>

// Folder of hiscores.dat, savegame.dat and fuu.xxx; null: the working directory.
extern const char *saveFolder;

// Decides once at start-up where the archives are read and the game's files kept. With
// ./data/gfx.qpk in the working directory (the build folder) everything stays as it is; otherwise
// the installed archives are read, glump4.cfg goes to $XDG_CONFIG_HOME/glump4 (configFolder) and
// the other files to $XDG_DATA_HOME/glump4 (saveFolder).
void locateFolders();
// The same decision for a binary in exeDir and the compiled-in data folder installedDir.
void placeFolders(const char *exeDir, const char *installedDir);

// The installed archives: the folder $GLUMP4_DATA names, exeDir's data folder or installedDir,
// the first holding gfx.qpk; null when none does. A named folder without the archives is
// named on standard error.
const char *findInstalledData(const char *exeDir, const char *installedDir);
// "BASE/glump4" with BASE the XDG variable's value, or home + "/" + fallback when that value is
// not an absolute path free of "..". 0 when no such path fits into out.
int userFolderPath(char *out, size_t size, const char *xdgValue, const char *home,
                   const char *fallback);
// Creates the folder and its missing parents with mode 0700. 0 when it is a folder the game
// can write into, else the reason as an errno value.
int makeUserFolder(const char *path);

#endif
