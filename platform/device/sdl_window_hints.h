// What the desktop backend asks of the window manager beyond what SDL 2 can say.
#pragma once

#include <SDL.h>

// Keeps the window in the proportions width : height as the user resizes it, through the X11
// size hints' aspect (SDL 2 has no call for it). Does nothing on another video driver; the
// backend centres the picture in whatever shape the window takes.
void keepWindowAspect(SDL_Window* window, int width, int height);
