#ifndef GLUMP_FLOW_INTRO_H
#define GLUMP_FLOW_INTRO_H

#include "gfx/surface.h"

// The three screens before the title: the maker logo, the warning, the credits.
int vornInit();
int vornShutdown();
int vornUpdate();
int vornRender(Surface *target);
int warningInit();
int warningShutdown();
int warningUpdate();
int warningRender(Surface *target);
int opensourceInit();
int opensourceShutdown();
int opensourceUpdate();
int opensourceRender(Surface *target);

#endif
