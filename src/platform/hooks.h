#pragma once
// The hooks of platform/: what the folders above set at start-up where the
// platform must call up, each listed in PlatformHookTable().
#include <cstdint>
#include <span>

#include "platform/hook_table.h"

union SDL_Event;

namespace PlatformHooks {

// During a duel the plain input and clock queries answer from the duel, the
// duel takes its step at every frame boundary and its chat panel draws over
// the frame and takes events first. The duel lives above the platform, so
// it installs these at start-up; until then they answer as with no duel.
struct Duel {
    bool (*active)();
    bool (*keyDown)(int key);
    bool (*playerKeyDown)(int player, int key);  // on that player's own device alone
    bool (*mouseLeftDown)();
    bool (*mouseRightDown)();
    void (*mousePosition)(int& x, int& y);
    float (*takeWheel)();
    uint32_t (*now)();
    uint32_t (*clockOffset)();
    void (*frameBoundary)();
    void (*drawPanel)();
    bool (*panelEvent)(const SDL_Event& event);  // true: the panel took it
};
extern Duel duel;
// Closing the window stops the sound before the platform goes down; the
// mixer installs its shutdown here. Unset, nothing runs.
extern void (*beforeQuit)();
// The error box is modal: a headless run or a test would wait on it for
// ever, so what knows it runs unattended takes the text here instead. Unset,
// the box shows (or, without a screen to show it on, only the log line).
extern void (*messageBox)(const char* title, const char* text);

}  // namespace PlatformHooks

std::span<const HookRow> PlatformHookTable();
