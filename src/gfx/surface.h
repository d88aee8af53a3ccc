#ifndef GLUMP_GFX_SURFACE_H
#define GLUMP_GFX_SURFACE_H

// Game code handles pictures only through this opaque handle; SDL stays inside gfx/.
struct SDL_Surface;
typedef SDL_Surface Surface;

#endif
