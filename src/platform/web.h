#ifndef GLUMP_PLATFORM_WEB_H
#define GLUMP_PLATFORM_WEB_H

// The page's side of the browser build (web/library.js).
extern "C" {
// Stores the player's file at path in the browser's storage, whole; returns once it is stored.
void glump_store_file(const char *path);
// Tells the page that a frame has been paced.
void glump_frame();
}

#endif
