// Process entry: hands control to SDL's application runner, which calls
// SDL_main with the command line (on Windows the runner is entered from WinMain).
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

int SDL_main(int argc, char** argv) {
    (void)argc; (void)argv;
    SDL_Log("korvanth: start-up not built yet");
    return 0;
}

int main(int argc, char** argv) {
    return SDL_RunApp(argc, argv, SDL_main, nullptr);
}
