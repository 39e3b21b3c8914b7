// The process entry where the system starts programs at main: SDL's
// application runner calls SDL_main with the command line.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL_main.h>

int main(int argc, char** argv) { return SDL_RunApp(argc, argv, SDL_main, nullptr); }
