#ifndef GLUMP_FLOW_OPTIONS_SCREEN_H
#define GLUMP_FLOW_OPTIONS_SCREEN_H

// The options screen of the title: key and pad binding, volumes, jump on up, the sound check,
// the resets and the way back to the menu.
extern int cfgIndex;    // selected row, 0..8
extern int cfgCount;    // frames during which movement and changes are ignored
extern int cfgChanged;  // a setting changed: the configuration is written on leaving

// Entering from the menu: first row, nothing changed yet.
void openOptions();
// Writes the configuration file when a setting changed since the screen was opened.
void keepOptions();
// One frame without a capture running.
void optionsFrame();
// One frame while a key or button capture runs.
void captureFrame();
// The overlay over the darkened title: the rows, or the capture's prompts.
void drawOptions();

#endif
