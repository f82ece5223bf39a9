// The browser build's stand-in for SDL2_image, which it leaves out: a page has no files to save screenshots
// into (the browser test captures the page itself), so saving one reports why it was not written.
#pragma once
#include <SDL2/SDL.h>

inline int IMG_SavePNG_RW(SDL_Surface*, SDL_RWops* dst, int freedst) {
    if (freedst && dst) SDL_RWclose(dst);
    return SDL_SetError("the browser build saves no screenshots");
}
#define IMG_GetError SDL_GetError
