// The process entry of the Windows GUI subsystem: SDL's main header supplies
// WinMain, which hands the command line (as UTF-8) to SDL's application
// runner and so to SDL_main.
#include <SDL3/SDL_main.h>
