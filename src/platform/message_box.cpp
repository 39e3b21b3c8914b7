#include "platform/message_box.h"

#include <SDL3/SDL.h>

#include "platform/hooks.h"

namespace Platform {

namespace {

constexpr const char* kTitle = "Korvanth";

bool isHeadlessDriver(const char* driver) {
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// Before the video system starts the requested driver is still only a hint.
bool headless() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return isHeadlessDriver(SDL_GetCurrentVideoDriver());
    return isHeadlessDriver(SDL_GetHint(SDL_HINT_VIDEO_DRIVER));
}

}  // namespace

void showErrorBox(const char* text) {
    SDL_Log("ERROR: %s", text);
    if (PlatformHooks::messageBox) {
        PlatformHooks::messageBox(kTitle, text);
        return;
    }
    if (headless()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text, nullptr);
}

}  // namespace Platform
