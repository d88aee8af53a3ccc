#ifndef GLUMP_APP_DESKTOP_H
#define GLUMP_APP_DESKTOP_H

#include "platform/platform.h"

// The desktop keys, which never reach the game: Alt+Enter and F11 switch between window and
// full screen, F12 saves a screenshot. 1 when the event was one of them (or the release of one).
int takeDesktopKey(const InputEvent *event);

// Saves what the player sees as screenshots/glump4-YYYYMMDD-HHMMSS.png (-2, -3, ... within the
// same second) beside the player's files; the folder is made when missing. 0 on success, else
// the reason as an errno value, after one line on standard error.
int saveScreenshotPng();

#endif
